/*
 * Checks that the About window paints the application's icon and that the window manager is given
 * a 128 by 128 icon for each window. The painted check compares a grab of the About canvas with
 * the icon drawn at the top left on the canvas's window colour.
 */
#include "Canvas.h"
#include "WindowAbout.h"
#include "WindowMain.h"
#include "XDriver.h"
#include "XProgram.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QProcess>
#include <QWidget>

namespace {

using ProgramIcon = XProgram;

// How many pixels differ clearly between two pictures of one size.
int differing(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The three channel differences are summed: differences of 10, 10 and 10 give 30 and
            // count, while 8, 8 and 8 give 24 and do not.
            count += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) > 24;
        }
    }
    return count;
}

TEST_F(ProgramIcon, TheAboutWindowAndEveryWindowShowTheProgramsOwnIcon)
{
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());

    WindowAbout *about = WindowAbout::Instance();
    QWidget *canvas = about->Canvas1->Widget();
    const QRect area(canvas->mapTo(about->Widget(), QPoint(0, 0)), canvas->size());
    QImage expected(area.size(), QImage::Format_RGB32);
    expected.fill(canvas->palette().color(QPalette::Window));
    // Only the top-left 128 by 128 square holds the icon; the rest of the canvas must stay the
    // window colour.
    QPainter(&expected).drawPixmap(0, 0, icon.pixmap(128, 128));
    // On a busy machine the X server may show the window before its first paint.
    int differs = 0;
    XDriver::WaitUntil(
        [&] {
            const QImage shown = XDriver::Grab(about->Widget(), area);
            differs =
                shown.size() == expected.size() ? differing(shown, expected) : area.width() * area.height();
            // Under one percent of the icon's 16384 pixels, that is at most 163 in integer
            // division.
            return differs < 128 * 128 / 100;
        },
        5000);
    EXPECT_LT(differs, 128 * 128 / 100);

    // The window manager is given the icon of each window.
    for (QWidget *window : {WindowMain::Existing()->Widget(), about->Widget()}) {
        QProcess xprop;
        // xprop prints the _NET_WM_ICON property of the X window; the test expects an entry 128 by
        // 128 among what it prints.
        xprop.start("xprop", {"-id", XDriver::WindowId(window), "_NET_WM_ICON"});
        xprop.waitForFinished();
        EXPECT_TRUE(xprop.readAllStandardOutput().contains("Icon (128 x 128)"))
            << window->windowTitle().toStdString();
    }
}

} // namespace
