#include "Canvas.h"

#include "CanvasWidget.h"
#include "Graphics.h"

void Canvas::Refresh()
{
    canvas_->update();
}

QWidget *Canvas::CreateWidget(QWidget *parent)
{
    canvas_ = new CanvasWidget(this, parent);
    return canvas_;
}

void Canvas::paint(Graphics &g)
{
    Raise(Paint, g);
}
