#pragma once

#include <QWidget>

class Canvas;

// The widget of a Canvas: hands its paint events to the canvas.
class CanvasWidget : public QWidget
{
    Q_OBJECT
public:
    CanvasWidget(Canvas *owner, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Canvas *owner_;
};
