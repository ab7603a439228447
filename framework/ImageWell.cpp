#include "ImageWell.h"

#include "ImageWellWidget.h"

#include <QPixmap>

void ImageWell::SetImage(const ::Picture &picture)
{
    image_ = picture;
    if (picture.IsNull())
        well_->clear();
    else
        well_->setPixmap(QPixmap::fromImage(picture.Image()));
}

void ImageWell::AcceptFileDrop(const QString &fileTypeName)
{
    fileTypes_ << fileTypeName;
    well_->setAcceptDrops(true);
}

void ImageWell::AcceptPictureDrop()
{
    pictures_ = true;
    well_->setAcceptDrops(true);
}

QWidget *ImageWell::CreateWidget(QWidget *parent)
{
    well_ = new ImageWellWidget(this, parent);
    return well_;
}

bool ImageWell::accepts(const DragItem &item) const
{
    if (pictures_ && item.PictureAvailable())
        return true;
    return !fileTypes_.isEmpty() && item.FolderItemAvailable();
}

void ImageWell::dropped(DragItem &item, int action)
{
    Raise(DropObject, item, action);
}
