/*
 * Starts the whole program in-process for each test, on preferences in a temporary folder, with
 * addresses captured rather than opened. SetUp must run before any window is used, and TearDown
 * finalizes the runtime after clearing the handler.
 */
#include "XProgram.h"

#include "LocalVersionFile.h"
#include "Runtime.h"
#include "ShowURL.h"
#include "Startup.h"

#include <QDir>
#include <QFile>

void XProgram::WritePreferences(const QString &folder, bool checkForUpdates)
{
    QFile prefs(QDir(folder).filePath("brisko210.plist"));
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                "\t<key>AutoUpdates</key>\n\t" +
                QByteArray(checkForUpdates ? "<true/>" : "<false/>") + "\n</dict>\n</plist>\n");
}

void XProgram::SetUp()
{
    // Set before the runtime starts, so the program reads and writes its preferences in the
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // A preferences file of its own, so that no copy beside the test program is read.
    WritePreferences(config.path());
    // Every address the program shows is appended to opened instead of being opened.
    SetShowURLHandler([this](const QString &address) { opened << address; });
    Runtime::RunFrameworkInitialization(Startup);
    Runtime::Start();
}

void XProgram::TearDown()
{
    // Cleared first, so that nothing the runtime does while finishing reaches this fixture.
    SetShowURLHandler({});
    Runtime::Finalize();
}
