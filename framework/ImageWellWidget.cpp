/*
 * Implements the label behind an ImageWell: a sunken, framed label that centres its picture and
 * leaves every drag-and-drop decision to the owning ImageWell.
 */
#include "ImageWellWidget.h"

#include "ImageWell.h"

#include <QDragEnterEvent>
#include <QDropEvent>

ImageWellWidget::ImageWellWidget(ImageWell *owner, QWidget *parent) : QLabel(parent), owner_(owner)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
}

void ImageWellWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // Each drag test builds a DragItem from the drag's MIME data and lets the owner's accepts
    // decide; ignoring the event refuses the drop.
    if (owner_->accepts(DragItem(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ImageWellWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (owner_->accepts(DragItem(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ImageWellWidget::dropEvent(QDropEvent *event)
{
    DragItem item(event->mimeData());
    if (!owner_->accepts(item)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drop action is handed to the owner as a plain integer.
    owner_->dropped(item, int(event->dropAction()));
}
