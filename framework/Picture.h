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
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage &Image() const { return image_; }

    // The whole picture stretched to exactly width x height; none when a side is below 1.
    // The scaling always runs to its end, so yieldTicks has no effect.
    Picture ScaleMBS(int width, int height, bool antiAlias = false, int yieldTicks = 0) const;
    // A new picture turned a quarter turn anticlockwise; this one stays as it is.
    Picture Rotate270MBS() const;

    // The picture in the file, or none when the file does not decode as a picture.
    static Picture Open(const FolderItem &file);

private:
    QImage image_;
};

// True only when the file decodes as a picture, not merely when its header looks like one.
bool IsPictureFileMBS(const FolderItem &file);
