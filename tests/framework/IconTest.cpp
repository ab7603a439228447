/*
 * Draws IconMBS icons for files into a 32 x 32 rectangle on a white canvas, then counts pixels to
 * check what was drawn and where. An existing file gets some icon, a missing file gets none, and
 * the running program's own file shows the application's window icon.
 */
#include "FolderItem.h"
#include "Graphics.h"
#include "IconMBS.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

namespace {

// The icon drawn at (16, 16) as 32 x 32 on a white 64 x 64 canvas.
QImage drawn(const IconMBS &icon)
{
    QImage canvas(64, 64, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    Graphics g(painter);
    icon.DrawIcon(g, 16, 16, 32, 32);
    return canvas;
}

// Counts the pixels in the inclusive rectangle that equal colour when equal is true, or that
// differ from it when equal is false.
int countPixels(const QImage &image, const QRect &area, QRgb colour, bool equal)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (image.pixel(x, y) == colour) == equal;
    return count;
}

const QRect kInside(16, 16, 32, 32);

} // namespace

TEST(IconMBS, AFileHasTheDesktopsIconAndAMissingFileNone)
{
    QTemporaryDir dir;
    const FolderItem file(dir.filePath("notes.txt"));
    // Opening the file for writing creates it, empty, so that it exists on disk.
    QFile(file.AbsolutePath()).open(QIODevice::WriteOnly);

    const IconMBS icon(file);
    ASSERT_TRUE(icon.Valid());
    const QImage canvas = drawn(icon);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_GT(countPixels(canvas, kInside, white, false), 0);
    // Every non-white pixel lies inside the drawing rectangle.
    EXPECT_EQ(countPixels(canvas, canvas.rect(), white, false), countPixels(canvas, kInside, white, false));

    const IconMBS missing(FolderItem(dir.filePath("Brisko.app")));
    EXPECT_FALSE(missing.Valid());
    // An invalid icon draws nothing at all.
    EXPECT_EQ(countPixels(drawn(missing), QRect(0, 0, 64, 64), white, false), 0);
}

TEST(IconMBS, TheProgramsOwnFileShowsTheProgramsIconFillingTheRectangle)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(red));

    const IconMBS icon{FolderItem(QCoreApplication::applicationFilePath())};
    // The window icon is cleared before drawing, yet the drawing is still expected to be red, so
    // the icon is taken when IconMBS is built.
    QApplication::setWindowIcon(QIcon());
    ASSERT_TRUE(icon.Valid());
    const QImage canvas = drawn(icon);
    // The 16 x 16 red image is scaled to cover all 1,024 pixels of the rectangle, and no red falls
    // outside it.
    EXPECT_EQ(countPixels(canvas, kInside, qRgb(255, 0, 0), true), 32 * 32);
    EXPECT_EQ(countPixels(canvas, canvas.rect(), qRgb(255, 0, 0), true), 32 * 32);
}
