#include "Picture.h"
#include "FolderItem.h"
#include "TestPictures.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// White, with the top-left pixel red: shows where a corner goes.
QImage markedCorner(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixelColor(0, 0, Qt::red);
    return image;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

using TestPictures::Encoded;
using TestPictures::HugeBitmapHeader;
using TestPictures::Noise;

} // namespace

TEST(Picture, ScaleMBSStretchesToExactlyTheSizeWithoutSmoothing)
{
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, qRgb(0, 0, 0));
    halves.setPixel(1, 0, qRgb(255, 255, 255));
    const Picture source(halves);

    const Picture scaled = source.ScaleMBS(6, 3, false, 0);
    ASSERT_EQ(scaled.Width(), 6);
    ASSERT_EQ(scaled.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(scaled.Image().pixel(x, y), x < 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                << x << "," << y;

    const QImage smooth = source.ScaleMBS(6, 3, true, 0).Image();
    const QRgb middle = smooth.pixel(2, 1);
    EXPECT_NE(middle, qRgb(0, 0, 0));
    EXPECT_NE(middle, qRgb(255, 255, 255));

    EXPECT_TRUE(source.ScaleMBS(0, 3).IsNull());
    EXPECT_TRUE(source.ScaleMBS(3, -1).IsNull());
    EXPECT_TRUE(Picture().ScaleMBS(3, 3).IsNull());
}

TEST(Picture, Rotate270TurnsAnticlockwiseAndLeavesTheOriginal)
{
    const Picture original(markedCorner(3, 2));
    const Picture turned = original.Rotate270MBS();

    ASSERT_EQ(turned.Width(), 2);
    ASSERT_EQ(turned.Height(), 3);
    // The top-left corner comes down to the bottom-left.
    EXPECT_EQ(turned.Image().pixelColor(0, 2), QColor(Qt::red));
    EXPECT_EQ(turned.Image().pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(original.Width(), 3);
    EXPECT_EQ(original.Image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(Picture().Rotate270MBS().IsNull());

    // Scaled after the turn, the corner stays where the turn put it.
    const QImage scaled = turned.ScaleMBS(4, 6).Image();
    ASSERT_EQ(scaled.size(), QSize(4, 6));
    EXPECT_EQ(scaled.pixelColor(0, 5), QColor(Qt::red));
    EXPECT_EQ(scaled.pixelColor(3, 0), QColor(Qt::white));
    // Four turns come back to the start.
    EXPECT_EQ(turned.Rotate270MBS().Rotate270MBS().Rotate270MBS().Image(), original.Image());
}

TEST(Picture, OnlyFilesThatDecodeArePictures)
{
    QTemporaryDir dir;
    const QByteArray png = Encoded(Noise(64, 64), "PNG");
    const struct
    {
        const char *name;
        QByteArray bytes;
        QSize size; // empty when the file is no picture
    } cases[] = {
        {"empty.png", "", {}},
        {"truncated.png", png.left(png.size() / 2), {}},
        {"text.png", "this is not a picture\n", {}},
        {"huge.bmp", HugeBitmapHeader(), {}},
        {"real.png", png, {64, 64}},
        {"real.jpg", Encoded(Noise(20, 10), "JPEG"), {20, 10}},
        {"jpeg-named.txt", Encoded(Noise(7, 5), "JPEG"), {7, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItem file(dir.filePath(c.name));
        writeBytes(file.AbsolutePath(), c.bytes);
        EXPECT_EQ(IsPictureFileMBS(file), c.size.isValid());
        const Picture picture = file.OpenAsPicture();
        EXPECT_EQ(picture.IsNull(), !c.size.isValid());
        if (picture) {
            EXPECT_EQ(QSize(picture.Width(), picture.Height()), c.size);
        }
    }

    QDir(dir.path()).mkdir("folder.png");
    EXPECT_FALSE(IsPictureFileMBS(FolderItem(dir.filePath("folder.png"))));
    EXPECT_TRUE(FolderItem(dir.filePath("folder.png")).OpenAsPicture().IsNull());
    EXPECT_FALSE(IsPictureFileMBS(FolderItem(dir.filePath("missing.png"))));
    EXPECT_FALSE(IsPictureFileMBS(FolderItem()));
}

TEST(Picture, OpeningAfterTheTestReadsTheFileAsItIsNow)
{
    QTemporaryDir dir;
    const FolderItem file(dir.filePath("cover.png"));
    writeBytes(file.AbsolutePath(), Encoded(Noise(8, 8), "PNG"));
    ASSERT_TRUE(IsPictureFileMBS(file));

    writeBytes(file.AbsolutePath(), Encoded(Noise(30, 20), "PNG"));
    EXPECT_EQ(file.OpenAsPicture().Width(), 30);

    writeBytes(file.AbsolutePath(), "gone");
    EXPECT_TRUE(file.OpenAsPicture().IsNull());
}
