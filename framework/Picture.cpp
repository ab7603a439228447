#include "Picture.h"

#include "FolderItem.h"

#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QTransform>

namespace {

// Large enough for a 64-megapixel photograph; a file that claims more is not taken.
constexpr int kDecodeLimitMegabytes = 256;

// Taking a file tests it and then opens it, which would decode a large picture twice.
// The picture decoded by the test is kept until the open that follows takes it.
struct DecodedFile
{
    FolderItem file;
    qint64 size = -1;
    QDateTime modified;
    QImage image;

    bool Holds(const FolderItem &item, const QFile &opened) const
    {
        return !image.isNull() && file == item && size == opened.size() &&
               modified == opened.fileTime(QFileDevice::FileModificationTime);
    }
};

DecodedFile &lastDecoded()
{
    static DecodedFile decoded;
    return decoded;
}

QImage decode(QFile &file)
{
    QImageReader::setAllocationLimit(kDecodeLimitMegabytes);
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > qint64(kDecodeLimitMegabytes) << 20)
        return {};
    return reader.read();
}

} // namespace

const QImage &Picture::Image() const
{
    if (turns_ == 0)
        return image_;
    if (turned_.isNull())
        turned_ = image_.transformed(QTransform().rotate((270 * turns_) % 360));
    return turned_;
}

Picture Picture::ScaleMBS(int width, int height, bool antiAlias, int /*yieldTicks*/) const
{
    if (IsNull() || width < 1 || height < 1)
        return {};
    const auto mode = antiAlias ? Qt::SmoothTransformation : Qt::FastTransformation;
    if (turns_ == 0)
        return Picture(image_.scaled(width, height, Qt::IgnoreAspectRatio, mode));
    // Scaling before turning turns only the few pixels of the result.
    const QSize unturned = turns_ % 2 ? QSize(height, width) : QSize(width, height);
    Picture scaled(image_.scaled(unturned, Qt::IgnoreAspectRatio, mode));
    scaled.turns_ = turns_;
    return scaled;
}

Picture Picture::Rotate270MBS() const
{
    if (IsNull())
        return {};
    Picture turned(image_);
    turned.turns_ = (turns_ + 1) % 4;
    return turned;
}

Picture Picture::Open(const FolderItem &file)
{
    QFile opened;
    if (!file.OpenForReading(opened))
        return {};
    DecodedFile &last = lastDecoded();
    if (last.Holds(file, opened))
        return Picture(std::exchange(last, {}).image);
    return Picture(decode(opened));
}

bool IsPictureFileMBS(const FolderItem &file)
{
    QFile opened;
    if (!file.OpenForReading(opened))
        return false;
    DecodedFile &last = lastDecoded();
    if (last.Holds(file, opened))
        return true;
    QImage image = decode(opened);
    if (image.isNull())
        return false;
    last = {file, opened.size(), opened.fileTime(QFileDevice::FileModificationTime), std::move(image)};
    return true;
}
