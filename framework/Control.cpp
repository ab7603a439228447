/*
 * Every accessor forwards to the widget that attach creates through the subclass's CreateWidget,
 * so none may be called before attach.
 */
#include "Control.h"

#include <QApplication>
#include <QWidget>

int Control::Width() const
{
    return widget_->width();
}

int Control::Height() const
{
    return widget_->height();
}

bool Control::Enabled() const
{
    return widget_->isEnabled();
}

void Control::SetEnabled(bool enabled)
{
    widget_->setEnabled(enabled);
}

bool Control::Visible() const
{
    // isHidden is used rather than isVisible, so a control counts as visible even while its window
    // is not yet shown.
    return !widget_->isHidden();
}

void Control::SetVisible(bool visible)
{
    widget_->setVisible(visible);
}

void Control::SetFocus()
{
    widget_->setFocus(Qt::OtherFocusReason);
}

void Control::SetTextSize(int points)
{
    QFont font = widget_->font();
    // Layouts are measured at 72 dots per inch, a point a pixel, for a
    // system font narrower than most: text must keep fitting its control.
    if (points > 0) {
        // The pixel size is set equal to the points, matching the 72-dpi layout.
        font.setPixelSize(points);
        font.setStretch(QFont::SemiCondensed);
    } else {
        // A size of 0 or less goes back to the application's default font for this widget.
        font = QApplication::font(widget_);
    }
    widget_->setFont(font);
}

void Control::SetBold(bool bold)
{
    QFont font = widget_->font();
    font.setBold(bold);
    widget_->setFont(font);
}

void Control::SetUnderline(bool underline)
{
    QFont font = widget_->font();
    font.setUnderline(underline);
    widget_->setFont(font);
}

void Control::attach(Window *window, QWidget *parentWidget, const QString &name, int index, int left, int top,
                     int width, int height, int parentLeft, int parentTop)
{
    window_ = window;
    name_ = name;
    index_ = index;
    left_ = left;
    top_ = top;
    widget_ = CreateWidget(parentWidget);
    widget_->setObjectName(name);
    // left and top are window coordinates, while the geometry is relative to the parent. For
    // example, left 100 inside a parent at 40 gives x 60.
    widget_->setGeometry(left - parentLeft, top - parentTop, width, height);
    // Qt does not show a child added after its parent is shown unless show is called on it.
    widget_->show();
}
