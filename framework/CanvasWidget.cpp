/*
 * Forwards each paint event to the owning Canvas through a Graphics that wraps a painter.
 */
#include "CanvasWidget.h"

#include "Canvas.h"
#include "Graphics.h"

#include <QPainter>

CanvasWidget::CanvasWidget(Canvas *owner, QWidget *parent) : QWidget(parent), owner_(owner)
{
    setFocusPolicy(Qt::NoFocus);
}

void CanvasWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Graphics g(painter);
    owner_->paint(g);
}
