/*
 * Tests picture scaling and turning, deciding whether a file is a picture, and opening it,
 * including through FolderItem paths whose bytes are not UTF-8. Small images with a marked corner
 * show where pixels go after a turn or a scale. Files of bytes are written to temporary folders
 * and checked through IsPictureFileMBS and FolderItem::OpenAsPicture, which are expected to agree.
 */
#include "Picture.h"
#include "FolderItem.h"
#include "TestPictures.h"
#include "TextOutputStream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <sys/stat.h>
#include <unistd.h>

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

// Written by its bytes: Qt has no text for a name that is not valid UTF-8.
void writeNative(const QByteArray &path, const QByteArray &bytes)
{
    // Uses POSIX calls on the byte path, so no conversion to QString can alter the name.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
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

    // Without smoothing, each of the two source pixels becomes a 3x3 block of the same colour, so
    // columns 0 to 2 are black and 3 to 5 are white.
    const Picture scaled = source.ScaleMBS(6, 3, false, 0);
    ASSERT_EQ(scaled.Width(), 6);
    ASSERT_EQ(scaled.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(scaled.Image().pixel(x, y), x < 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                << x << "," << y;

    const QImage smooth = source.ScaleMBS(6, 3, true, 0).Image();
    // With smoothing, the pixel at the boundary blends the two colours and matches neither.
    const QRgb middle = smooth.pixel(2, 1);
    EXPECT_NE(middle, qRgb(0, 0, 0));
    EXPECT_NE(middle, qRgb(255, 255, 255));

    // A zero or negative size, or a null source, gives a null Picture.
    EXPECT_TRUE(source.ScaleMBS(0, 3).IsNull());
    EXPECT_TRUE(source.ScaleMBS(3, -1).IsNull());
    EXPECT_TRUE(Picture().ScaleMBS(3, 3).IsNull());
}

TEST(Picture, Rotate270TurnsAnticlockwiseAndLeavesTheOriginal)
{
    const Picture original(markedCorner(3, 2));
    // A 3x2 image turns to 2x3, and the red pixel at (0, 0) moves to (0, 2).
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
        // The file's name extension never decides: "jpeg-named.txt" opens by its content, while
        // "huge.bmp" and a truncated PNG are refused.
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
        // IsPictureFileMBS and OpenAsPicture must agree on every case.
        EXPECT_EQ(IsPictureFileMBS(file), c.size.isValid());
        const Picture picture = file.OpenAsPicture();
        EXPECT_EQ(picture.IsNull(), !c.size.isValid());
        if (picture) {
            EXPECT_EQ(QSize(picture.Width(), picture.Height()), c.size);
        }
    }

    // A folder with a picture's extension, a missing path and an empty FolderItem are all refused.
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

    // Each OpenAsPicture reads the bytes on disk at that moment: a later, larger picture gives its
    // width of 30, and text written over it gives null.
    writeBytes(file.AbsolutePath(), Encoded(Noise(30, 20), "PNG"));
    EXPECT_EQ(file.OpenAsPicture().Width(), 30);

    writeBytes(file.AbsolutePath(), "gone");
    EXPECT_TRUE(file.OpenAsPicture().IsNull());
}

TEST(FolderItem, APathGivenInBytesThatAreNotUtf8IsReadByThem)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    // The name is built from raw bytes that are not valid UTF-8, so only the byte form reaches
    // that file.
    const QByteArray latin1 = folder + "/caf\xe9.png";
    // The temporary folder removes no name that is not UTF-8: the test does.
    const auto removeThem = qScopeGuard([&] {
        ::unlink(latin1.constData());
        ::rmdir((folder + "/d\xe9j\xe0").constData());
    });
    writeNative(latin1, Encoded(Noise(12, 9), "PNG"));
    ASSERT_EQ(::mkdir((folder + "/d\xe9j\xe0").constData(), 0755), 0);

    const FolderItem cover = FolderItem::FromNativePath(latin1);
    EXPECT_TRUE(cover.Exists());
    EXPECT_FALSE(cover.Directory());
    EXPECT_TRUE(IsPictureFileMBS(cover));
    EXPECT_EQ(cover.OpenAsPicture().Width(), 12);
    // Only the prefix is checked, because the rest of the name has no exact text form.
    EXPECT_TRUE(cover.Name().startsWith("caf"));
    // Its text names another file: nothing is written or deleted through it.
    EXPECT_FALSE(cover.Delete());
    EXPECT_EQ(cover.CreateTextFile(), nullptr);
    EXPECT_TRUE(cover.Parent().IsNull());
    EXPECT_EQ(::access(latin1.constData(), R_OK), 0);

    const FolderItem folderItem = FolderItem::FromNativePath(folder + "/d\xe9j\xe0");
    EXPECT_TRUE(folderItem.Directory());
    EXPECT_FALSE(IsPictureFileMBS(folderItem));
    EXPECT_FALSE(FolderItem::FromNativePath(folder + "/missing\xe9.png").Exists());

    // A relative path is taken from the working folder.
    const QString before = QDir::currentPath();
    // The working folder is changed only around this comparison and then restored, so later tests
    // see the one they started with.
    QDir::setCurrent(dir.path());
    EXPECT_EQ(FolderItem::FromNativePath("caf\xe9.png"), cover);
    QDir::setCurrent(before);

    // Valid UTF-8 gives the item of the same text.
    const QString utf8 = dir.filePath(QString::fromUtf8("\xc3\xa9t\xc3\xa9.png"));
    // When the bytes are valid UTF-8, the native path and the text path give equal items.
    EXPECT_EQ(FolderItem::FromNativePath(QFile::encodeName(utf8)), FolderItem(utf8));
}
