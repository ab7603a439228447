#include "XDriver.h"
#include "XProgram.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The strip along the bottom of the main window: the format pop-up menu and the size it shows.
QImage formatStrip(const QString &window)
{
    const QImage shown = XDriver::Grab(window);
    return shown.copy(0, shown.height() - 90, shown.width(), 90);
}

// What a shutdown, a logout or a terminal's Ctrl+C sends the program as a person runs it: it
// quits as the Quit menu item does, with a normal exit, and saves the format chosen meanwhile.
TEST(Signals, QuitTheProgramAndSaveThePreferences)
{
    const struct
    {
        int number;
        const char *name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
    for (const auto &s : cases) {
        SCOPED_TRACE(s.name);
        QTemporaryDir dir;
        XProgram::WritePreferences(dir.path());
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", dir.path());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(environment);
        program.start(BRISKO_PROGRAM, {});
        ASSERT_TRUE(program.waitForStarted());
        const QString window = XDriver::MainWindowOf(program);
        ASSERT_FALSE(window.isEmpty());

        // A turn of the wheel over the format pop-up menu (the lower 400 pixels are the window's
        // content; the menu bar is above) picks the row below the one shown at start, DVD: DVD
        // slim, row 3. The size beside it changes with it: what the strip shows once the window
        // is active, painted and pointed at is compared.
        XDriver::Xdotool({"windowactivate", "--sync", window});
        const int menuBar = XDriver::Grab(window).height() - 400;
        XDriver::Xdotool({"mousemove", "--window", window, "200", QString::number(menuBar + 328)});
        QImage before;
        ASSERT_TRUE(XDriver::WaitUntil([&] {
            before = formatStrip(window);
            QTest::qWait(300);
            return formatStrip(window) == before;
        }));
        XDriver::Xdotool({"click", "5"});
        ASSERT_TRUE(XDriver::WaitUntil([&] { return formatStrip(window) != before; }, 5000))
            << "the format did not change";

        // Saved at start already: written again only by quitting.
        const QString prefs = QDir(dir.path()).filePath("brisko210.plist");
        ASSERT_TRUE(QFile::remove(prefs));
        ASSERT_EQ(::kill(program.processId(), s.number), 0);
        // Quitting takes a fraction of a second, with room for a busy machine.
        const bool ended = program.waitForFinished(5000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        EXPECT_TRUE(ended) << "still running 5 s after the signal";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by the signal";
        EXPECT_EQ(program.exitCode(), 0);
        QFile saved(prefs);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "the preferences were not saved";
        EXPECT_TRUE(saved.readAll().contains("<key>PopFormat</key>\n\t<integer>3</integer>"));
    }
}

} // namespace
