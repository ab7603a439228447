#pragma once

#include <QImage>

class FolderItem;

// An in-memory picture. A default-constructed Picture holds none (IsNull).
class Picture
{
public:
    Picture() = default;
    explicit Picture(QImage image) : image_(std::move(image)) {}

    bool IsNull() const { return image_.isNull(); }
    explicit operator bool() const { return !IsNull(); }
    int Width() const { return turns_ % 2 ? image_.height() : image_.width(); }
    int Height() const { return turns_ % 2 ? image_.width() : image_.height(); }
    // The picture as it is shown, turned if it was turned.
    const QImage &Image() const;

    // A turned picture keeps its pixels as they were and turns them only when they are asked
    // for, so that printing can turn while it draws and a large picture is never copied.
    const QImage &Unturned() const { return image_; }
    // Quarter turns anticlockwise, 0 to 3.
    int QuarterTurns() const { return turns_; }

    // The whole picture stretched to exactly width x height; none when a side is below 1.
    // The scaling always runs to its end, so yieldTicks has no effect.
    Picture ScaleMBS(int width, int height, bool antiAlias = false, int yieldTicks = 0) const;
    // A new picture turned a quarter turn anticlockwise; this one stays as it is.
    Picture Rotate270MBS() const;

    // The picture in the file, or none when the file does not decode as a picture.
    static Picture Open(const FolderItem &file);

private:
    QImage image_;
    int turns_ = 0;
    mutable QImage turned_;
};

// True only when the file decodes as a picture, not merely when its header looks like one.
bool IsPictureFileMBS(const FolderItem &file);
