#pragma once

#include "FolderItem.h"
#include "Picture.h"

class QMimeData;

// What a drop carries, as seen through its first item.
class DragItem
{
public:
    explicit DragItem(const QMimeData *data);

    bool PictureAvailable() const { return pictureAvailable_; }
    // No picture when the data does not decode.
    ::Picture Picture() const;
    bool FolderItemAvailable() const { return !file_.IsNull(); }
    ::FolderItem FolderItem() const { return file_; }

private:
    const QMimeData *data_;
    bool pictureAvailable_ = false;
    ::FolderItem file_;
};
