#pragma once

#include <functional>
#include <QString>

class QWidget;
class Window;

// What every control has: name, index in its control set (-1 when in none),
// position in the window's content area, enabled and visible state, text
// style, and the Open event, raised once when its window opens.
class Control
{
public:
    virtual ~Control() = default;
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    QString Name() const { return name_; }
    int Index() const { return index_; }
    Window *ParentWindow() const { return window_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const;
    int Height() const;

    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    // Gives the control the keyboard focus.
    void SetFocus();

    // Text size in points of a 72-dpi layout; 0 is the system's default size.
    void SetTextSize(int points);
    void SetBold(bool bold);
    void SetUnderline(bool underline);

    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index) { tabIndex_ = index; }

    QWidget *Widget() const { return widget_; }

    std::function<void()> Open;

protected:
    Control() = default;
    virtual QWidget *CreateWidget(QWidget *parent) = 0;

    // Raises an event of this control: the handler runs as one of its window's.
    template <class F, class... Args> auto Raise(const std::function<F> &handler, Args &&...args) const
    {
        using Result = typename std::function<F>::result_type;
        if (!handler)
            return Result();
        return dispatch<Result>([&] { return handler(std::forward<Args>(args)...); });
    }

private:
    friend class Window;
    template <class Result, class F> Result dispatch(F &&f) const;
    void attach(Window *window, QWidget *parentWidget, const QString &name, int index, int left, int top,
                int width, int height, int parentLeft, int parentTop);

    Window *window_ = nullptr;
    QWidget *widget_ = nullptr;
    QString name_;
    int index_ = -1;
    int left_ = 0;
    int top_ = 0;
    int tabIndex_ = 0;
};

#include "Window.h"

template <class Result, class F> Result Control::dispatch(F &&f) const
{
    return window_->Dispatch(std::forward<F>(f));
}
