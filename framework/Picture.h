#pragma once

#include <QImage>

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

private:
    QImage image_;
};
