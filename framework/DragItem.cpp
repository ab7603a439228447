/*
 * Reads the drop's QMimeData once on construction: whether it holds an image, and the first URL
 * when that is a local file. Picture decodes the image later from the same pointer, so the data
 * must outlive the item.
 */
#include "DragItem.h"

#include <QImage>
#include <QMimeData>
#include <QUrl>

DragItem::DragItem(const QMimeData *data) : data_(data)
{
    if (!data)
        return;
    pictureAvailable_ = data->hasImage();
    const QList<QUrl> urls = data->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
        file_ = ::FolderItem(urls.first().toLocalFile());
}

::Picture DragItem::Picture() const
{
    if (!pictureAvailable_)
        return {};
    return ::Picture(qvariant_cast<QImage>(data_->imageData()));
}
