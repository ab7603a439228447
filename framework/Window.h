#pragma once

#include <functional>
#include <memory>
#include <QString>
#include <typeinfo>
#include <vector>

class Control;
class MenuBar;
class PushButton;
class QKeyEvent;
class QWidget;
class WindowWidget;

// A window with controls at fixed positions. A window class derives from
// Window, applies its settings in Layout, creates its controls with
// AddControl in CreateControls (binding each handler as it goes) and is
// reached through its implicit instance (ImplicitInstance<T>::Instance()).
//
// A window object stays alive while one of its handlers runs, also when that
// handler waits in a nested event loop and the window is closed meanwhile;
// it is released once it is closed and none of its handlers runs.
class Window
{
public:
    enum class Placement { Default, Centered };

    Window();
    virtual ~Window();
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    QString Title() const;
    void SetTitle(const QString &title);
    // Position and size of the content area, in pixels.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    // False until the window is shown or given a position: until then Left
    // and Top report 0, and the window is placed when it opens.
    bool HasPosition() const { return placed_; }

    bool Visible() const { return visible_; }
    void Show();
    // Raises Close, hides the window and lets it go; the next use of the
    // implicit instance builds a new window.
    void Close();
    bool IsClosed() const { return closing_; }

    void SetMenuBar(MenuBar *bar);
    MenuBar *WindowMenuBar() const { return menuBar_; }

    // The control of that name; for a control set, the member of that index.
    Control *ControlNamed(const QString &name, int index = -1) const;
    template <class T> T *Find(const QString &name, int index = -1) const
    {
        return dynamic_cast<T *>(ControlNamed(name, index));
    }
    const std::vector<Control *> &Controls() const { return order_; }
    PushButton *DefaultButton() const;

    QWidget *Widget() const;

    // Runs one handler of this window; the window outlives the call.
    template <class F> auto Dispatch(F &&handler) -> decltype(handler())
    {
        Busy busy(this);
        return handler();
    }

    // Building, used by the implicit instance: settings, controls, then the
    // Open events (deferred until the application has opened).
    static void Build(Window *window);
    static Window *OpenWindowOfClass(const std::type_info &type);
    static std::vector<Window *> OpenWindows();
    static bool IsAlive(const Window *window);
    static void ReleaseAll();

    // The Open events of the controls in creation order, then the window's.
    void RaiseOpen();
    // A key typed in this window; true when it was handled.
    bool KeyPressed(QKeyEvent *event);

protected:
    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    virtual bool Event_KeyDown(const QString &key);

    // Layout settings.
    void SetSize(int width, int height);
    void SetResizable(bool resizable);
    void SetMinimumSize(int width, int height);
    void SetMaximumSize(int width, int height);
    void SetFrameButtons(bool closeBox, bool minimizeBox, bool maximizeBox);
    void SetPlacement(Placement placement) { placement_ = placement; }
    void SetVisible(bool visible) { visible_ = visible; }

    // Creates a control at its position in the window's content area (also
    // for a control inside another one, such as a group box).
    template <class T>
    T *AddControl(const QString &name, int left, int top, int width, int height, Control *parent = nullptr,
                  int index = -1)
    {
        T *control = new T();
        adopt(control, name, left, top, width, height, parent, index);
        return control;
    }

private:
    class Busy
    {
    public:
        explicit Busy(Window *w) : w_(w) { ++w_->busy_; }
        ~Busy() { w_->leave(); }
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        Window *w_;
    };

    void adopt(Control *control, const QString &name, int left, int top, int width, int height,
               Control *parent, int index);
    void leave();
    void applyTabOrder();
    void showWidget();
    static void releaseClosed();

    WindowWidget *widget_;
    QWidget *content_;
    MenuBar *menuBar_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control *> order_;
    Placement placement_ = Placement::Default;
    bool visible_ = true;
    bool resizable_ = false;
    bool opened_ = false;
    bool placed_ = false;
    bool closing_ = false;
    int busy_ = 0;
};
