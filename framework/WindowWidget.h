#pragma once

#include <QMainWindow>

class Window;

// The top-level widget of a Window: a menu bar, when the window has one, over
// the content area that holds the controls.
class WindowWidget : public QMainWindow
{
    Q_OBJECT
public:
    explicit WindowWidget(Window *owner);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Window *owner_;
};
