#include "XDriver.h"
#include "XProgram.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

int redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(255, 0, 0);
    return count;
}

// The program as a person starts it, with a red picture whose name is not
// valid UTF-8 on its command line: the preview shows it.
TEST(CommandLine, APictureWhoseNameIsNotUtf8IsOpened)
{
    QTemporaryDir dir;
    XProgram::WritePreferences(dir.path());
    QImage red(60, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString written = dir.filePath("red.png");
    ASSERT_TRUE(red.save(written));
    const QByteArray name = QFile::encodeName(dir.path()) + "/rouge \xe9t\xe9.png";
    // The temporary folder removes no name that is not UTF-8: the test does.
    const auto removeIt = qScopeGuard([&] { ::unlink(name.constData()); });
    ASSERT_EQ(::rename(QFile::encodeName(written).constData(), name.constData()), 0);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", dir.path());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    // Through the shell: an argument of QProcess is text, and this name has none.
    program.start("sh", {"-c", "exec \"$0\" \"$1/rouge $(printf '\\351')t$(printf '\\351').png\"",
                         BRISKO_PROGRAM, dir.path()});
    ASSERT_TRUE(program.waitForStarted());

    const QString window = XDriver::MainWindowOf(program);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(XDriver::WaitUntil([&] { return redPixels(XDriver::Grab(window)) > 1000; }, 5000));

    program.kill();
    program.waitForFinished();
}

} // namespace
