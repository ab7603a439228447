/*
 * Implements a control that shows a picture in a framed, centred label and takes drag-and-drop of
 * pictures or of files of named types. The widget's drag-enter, drag-move and drop handlers ask
 * the owning ImageWell's accepts. On a drop, the widget passes the drag to dropped, which raises
 * DropObject. Drops stay off until AcceptFileDrop or AcceptPictureDrop turns them on for the
 * widget. CreateWidget must therefore have run before those calls and before SetImage, since all
 * of them use the widget.
 */
#include "ImageWell.h"

#include "FileType.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

// The widget of an ImageWell: a framed label that takes drops.
class ImageWellWidget : public QLabel
{
    Q_OBJECT
public:
    ImageWellWidget(ImageWell *owner, QWidget *parent);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    ImageWell *owner_;
};

ImageWellWidget::ImageWellWidget(ImageWell *owner, QWidget *parent) : QLabel(parent), owner_(owner)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
}

void ImageWellWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (owner_->accepts(DragItem(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The check is repeated on each move, so ignoring here refuses the drop where the cursor now is.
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
    // The owner hears of the drop only after the proposed action has been accepted.
    event->acceptProposedAction();
    owner_->dropped(item, int(event->dropAction()));
}

void ImageWell::SetImage(const ::Picture &picture)
{
    image_ = picture;
    // A null picture clears the label instead of converting an empty image into a pixmap.
    if (picture.IsNull())
        well_->clear();
    else
        well_->setPixmap(QPixmap::fromImage(picture.Image()));
}

void ImageWell::AcceptFileDrop(const QString &fileTypeName)
{
    // Names add up over repeated calls, and a duplicate name is simply checked twice.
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
    // Pictures come first: when picture drops are on, a drag carrying both a picture and a file is
    // accepted without looking at the file's type.
    if (pictures_ && item.PictureAvailable())
        return true;
    if (!item.FolderItemAvailable())
        return false;
    // Example: a dropped "photo.JPG" has the suffix "JPG", which matches a type listing "jpg;png"
    // because the comparison ignores letter case.
    QString suffix = QFileInfo(item.FolderItem().AbsolutePath()).suffix();
    for (const QString &name : fileTypes_) {
        const FileType *type = FileType::Lookup(name);
        // A name that is not a registered file type is passed over, not treated as a refusal.
        if (!type)
            continue;
        // A type without extensions stands for a file of any kind.
        const QStringList extensions = type->Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Empty parts are dropped, so an Extensions text of ";" yields no extensions and admits
        // every file.
        if (extensions.isEmpty() || extensions.contains(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void ImageWell::dropped(DragItem &item, int action)
{
    Raise(DropObject, item, action);
}

#include "ImageWell.moc"
