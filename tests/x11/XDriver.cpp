/*
 * Drives the X server from the test process: xdotool runs as a child process, waits poll a
 * condition while the event loop keeps running, and grabs read the screen through the primary
 * screen. Window ids pass as decimal text so that they can go straight onto xdotool's command
 * line.
 */
#include "XDriver.h"

#include <cmath>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace XDriver {

QString Xdotool(const QStringList &arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    // After ten seconds the wait gives up and whatever xdotool printed so far is returned.
    xdotool.waitForFinished(10000);
    return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
}

bool WaitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // qWait dispatches events while it sleeps, so in-process windows keep painting and
        // answering the window manager.
        QTest::qWait(20);
    }
    return true;
}

QString WindowId(QWidget *window)
{
    // Shown and exposed first, so that the widget has a native window and its id is one the server
    // knows.
    window->show();
    (void)QTest::qWaitForWindowExposed(window);
    return QString::number(window->windowHandle()->winId());
}

QString MainWindowOf(const QProcess &program)
{
    QString window;
    WaitUntil([&] {
        window = Xdotool({"search", "--onlyvisible", "--pid", QString::number(program.processId()), "--name",
                          "^Brisko$"})
                     .section('\n', 0, 0);
        // Stops early once the program has ended, so a crash does not cost the whole wait.
        return !window.isEmpty() || program.state() == QProcess::NotRunning;
    });
    return window;
}

void Activate(QWidget *window)
{
    Xdotool({"windowactivate", "--sync", WindowId(window)});
    WaitUntil([window] { return window->isActiveWindow(); });
}

QImage Grab(const QString &windowId, const QRect &area)
{
    // Pending events are dispatched so that paints already requested reach the screen before the
    // grab.
    QCoreApplication::processEvents();
    // A width and height of -1 make grabWindow take the whole window.
    const QRect r = area.isNull() ? QRect(0, 0, -1, -1) : area;
    return QGuiApplication::primaryScreen()
        ->grabWindow(WId(windowId.toULongLong()), r.x(), r.y(), r.width(), r.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage Grab(QWidget *window, const QRect &area)
{
    return Grab(WindowId(window), area);
}

double Contrast(QRgb a, QRgb b)
{
    auto luminance = [](QRgb c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    // Relative luminance of each colour, the lighter over the darker: white and black give 1.05 /
    // 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace XDriver
