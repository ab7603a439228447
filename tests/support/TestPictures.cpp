/*
 * Builds test pictures in memory, turns them into file bytes with Qt's image writers and writes
 * bytes to disk; one helper forges a bitmap header that claims far more than it holds.
 */
#include "TestPictures.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

namespace TestPictures {

QImage Noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // 37 and 91 are odd, so red never repeats within 256 pixels of a row, nor green within a
    // column; x=7 gives 259 % 256 = 3.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x ^ y) % 256));
    return image;
}

QImage Photograph(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The fixed seed makes every run draw the same picture; the top four bits give a grain
            // of 0 to 15 added to each channel.
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28);
            line[x] = qRgb((x / 24 + grain) & 0xff, (y / 16 + grain) & 0xff, ((x + y) / 40 + grain) & 0xff);
        }
    }
    return image;
}

QByteArray Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray HugeBitmapHeader()
{
    QByteArray bytes(54, '\0');
    auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // File size and pixel offset both say 54 bytes, so the file ends exactly where 30000 x 30000 x
    // 3 bytes, about 2.7 GB, of pixels should begin.
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 30000);
    put32(22, 30000);
    qToLittleEndian<quint16>(1, bytes.data() + 26);
    qToLittleEndian<quint16>(24, bytes.data() + 28);
    return bytes;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure; the file closes when it leaves scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace TestPictures
