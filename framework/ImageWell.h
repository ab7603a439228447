#pragma once

#include "Control.h"
#include "DragItem.h"
#include "Picture.h"

#include <QStringList>

class ImageWellWidget;

// Shows a picture, centred, and takes drops of the kinds it accepts.
class ImageWell : public Control
{
public:
    ::Picture Image() const { return image_; }
    // No picture leaves the well empty.
    void SetImage(const ::Picture &picture);

    // Files of the registered file type of that name (letter case ignored).
    // A type without extensions admits every file.
    void AcceptFileDrop(const QString &fileTypeName);
    void AcceptPictureDrop();

    // Given the drag and the drop action (unused here).
    std::function<void(DragItem &item, int action)> DropObject;

protected:
    QWidget *CreateWidget(QWidget *parent) override;

private:
    friend class ImageWellWidget;
    bool accepts(const DragItem &item) const;
    void dropped(DragItem &item, int action);

    ImageWellWidget *well_ = nullptr;
    ::Picture image_;
    QStringList fileTypes_;
    bool pictures_ = false;
};
