/*
 * Implements the label behind a StaticText, which hands each mouse press to its owner with the
 * position in widget coordinates.
 */
#include "LabelWidget.h"

#include "StaticText.h"

#include <QMouseEvent>

LabelWidget::LabelWidget(StaticText *owner, QWidget *parent) : QLabel(parent), owner_(owner)
{
}

void LabelWidget::mousePressEvent(QMouseEvent *event)
{
    QPoint at = event->position().toPoint();
    if (owner_->mouseDown(at.x(), at.y()))
        event->accept();
    else
        QLabel::mousePressEvent(event);
}
