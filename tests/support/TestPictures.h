#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Picture files and data for tests, good and bad.
namespace TestPictures {

// A picture with a different colour at each pixel, so that turning or
// stretching shows.
QImage Noise(int width, int height);
// A picture with the fine, irregular detail of a photograph, which compresses about as badly
// as one.
QImage Photograph(int width, int height);
// The picture in the file format given ("PNG", "JPG", ...).
QByteArray Encoded(const QImage &image, const char *format);
// A bitmap header claiming 30000 x 30000 pixels, with no pixel data behind it.
QByteArray HugeBitmapHeader();
// Writes the bytes to the file; false when it cannot.
bool WriteFile(const QString &path, const QByteArray &bytes);

} // namespace TestPictures
