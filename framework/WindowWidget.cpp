#include "WindowWidget.h"

#include "Window.h"

#include <QCloseEvent>
#include <QKeyEvent>

WindowWidget::WindowWidget(Window *owner) : owner_(owner)
{
}

void WindowWidget::closeEvent(QCloseEvent *event)
{
    // The close box: the window closes for good, raising its Close event.
    event->accept();
    if (!owner_->IsClosed())
        owner_->Close();
}

void WindowWidget::keyPressEvent(QKeyEvent *event)
{
    if (owner_->KeyPressed(event))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}
