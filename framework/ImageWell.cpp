#include "ImageWell.h"

#include "FileType.h"
#include "ImageWellWidget.h"

#include <QFileInfo>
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
    if (!item.FolderItemAvailable())
        return false;
    QString suffix = QFileInfo(item.FolderItem().AbsolutePath()).suffix();
    for (const QString &name : fileTypes_) {
        const FileType *type = FileType::Lookup(name);
        if (!type)
            continue;
        // A type without extensions stands for a file of any kind.
        const QStringList extensions = type->Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (extensions.isEmpty() || extensions.contains(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void ImageWell::dropped(DragItem &item, int action)
{
    Raise(DropObject, item, action);
}
