/*
 * Drives the update window and the start-up version check in-process against a loopback HTTP
 * server serving the version file, recording the addresses the program asks to show instead of
 * opening them. Plain tests pin the reply parsing; fixture tests cover layout, each kind of reply,
 * the stall limit, buttons and check box, and windows opened, reused or closed while a fetch still
 * waits, reached through single-shot timers that fire inside that wait.
 */
#include "AppBase.h"
#include "CheckBox.h"
#include "LocalVersionFile.h"
#include "LoopbackHttpServer.h"
#include "MakerAddresses.h"
#include "NumberText.h"
#include "PushButton.h"
#include "Runtime.h"
#include "ShowURL.h"
#include "StaticText.h"
#include "VersionCheck.h"
#include "WindowChecks.h"
#include "WindowMain.h"
#include "WindowUpdate.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Reply = LoopbackHttpServer::Reply;

namespace {

// The update window and the start-up check against a version file served
// by the test's own server.
class UpdateCheckTest : public ::testing::Test
{
protected:
    // Each run builds and registers a new application object with preferences in the fixture's
    // folder and a current build of 42, then routes shown addresses into `opened` and the version
    // fetch to `server`.
    void SetUp() override
    {
        auto *app = new AppBase;
        app->prefs = std::make_unique<plist>(FolderItem(dir.filePath("prefs.plist")), FolderItem());
        app->currentversion = "2.1.0 build 000042";
        Runtime::RegisterAppObject(app);
        Runtime::Start();
        SetShowURLHandler([this](const QString &address) { opened << address; });
        LocalVersionFile::UseVersionFile(server);
    }
    void TearDown() override
    {
        // SetUp's redirections go before the runtime does, so no later run reaches a handler
        // holding this fixture.
        LocalVersionFile::UseNoVersionFile();
        SetShowURLHandler({});
        Runtime::Finalize();
    }
    // A new run of the program, with empty preferences.
    void restart()
    {
        // Removing the file between the two makes the next SetUp start from empty preferences, so
        // one case's stored AutoUpdates cannot leak into the next.
        TearDown();
        QFile::remove(dir.filePath("prefs.plist"));
        SetUp();
    }

    plistDict *prefs() { return AppBase::Get()->prefs->root.get(); }
    // Every later fetch of the version file gets this reply until another is served.
    void serve(const Reply &reply) { server.Serve("/briskoversion.txt", reply); }
    void serve(const QByteArray &body) { serve(Reply::Page("HTTP/1.0 200 OK", body)); }
    static QByteArray version(int build) { return "2.1.0 build " + Format(build, "000000").toLatin1(); }
    static bool offersDownload(WindowUpdate *w)
    {
        // Download and What's New? must be enabled together; the check fails if they ever differ.
        EXPECT_EQ(w->PushButtonDownload->Enabled(), w->PushButtonNews->Enabled());
        return w->PushButtonDownload->Enabled();
    }
    static void close(Window *w)
    {
        // processEvents lets the close finish, so the next Instance() builds a new window and
        // fetches again.
        w->Close();
        QCoreApplication::processEvents();
    }

    // The build the program compares replies with; the cases go one above and one below it.
    const int build = Application::NonReleaseVersion();
    QTemporaryDir dir;
    LoopbackHttpServer server;
    QStringList opened;
};

TEST(VersionCheck, ComparesTheBuildWithTheLastSixBytes)
{
    const struct
    {
        QString reply;
        bool newer;
    } cases[] = {
        {"2.1.0 build 000124", true},
        {"2.1.0 build 000123", false},
        {"2.1.0 build 000122", false},
        {"124", true},
        {"12", false},
        {"", false},
        // A line end inside the six bytes takes the place of a digit; the fetch
        // removes those at the end before the comparison.
        {"2.1.0 build 100124\n", true},
        {"2.1.0 build 200123\r\n", false},
        // Bytes, not characters: the last six bytes are three letters.
        {"2.1.0 build 9\u00e9\u00e9\u00e9", false},
        {"not a version", false},
    };
    // "124" beats 123 and "12" does not; each é is two UTF-8 bytes, so three of them fill the last
    // six with no digit at all.
    for (const auto &c : cases)
        EXPECT_EQ(VersionCheck::NamesNewerBuild(c.reply, 123), c.newer) << c.reply.toStdString();
    EXPECT_EQ(VersionCheck::TimeoutSeconds, 4);
}

TEST(VersionCheck, ReplyLosesOnlyTheLineEndsAtItsEnd)
{
    const struct
    {
        QString reply, kept;
    } cases[] = {
        {"2.1.0 build 000124\n", "2.1.0 build 000124"},
        {"2.1.0 build 000124\r\n", "2.1.0 build 000124"},
        {"2.1.0 build 000124\r\n\r\n\n", "2.1.0 build 000124"},
        {"2.1.0 build 000124\r", "2.1.0 build 000124"},
        {"first\r\nsecond \n", "first\r\nsecond "},
        {"\r\n", ""},
        {"", ""},
    };
    // Only CR and LF at the very end go: the inner CR LF of "first\r\nsecond \n" and the space
    // before its final LF stay.
    for (const auto &c : cases)
        EXPECT_EQ(VersionCheck::WithoutLineEnds(c.reply), c.kept) << c.reply.toStdString();
}

TEST_F(UpdateCheckTest, LayoutMatchesItsTable)
{
    // An empty reply lets the window's fetch end at once.
    serve("");
    WindowUpdate *w = WindowUpdate::Instance();
    ExpectLayout(*w, "Untitled", {300, 200},
                 {
                     {"PushButtonClose", -1, {180, 120, 100, 20}},
                     {"StaticText1", -1, {20, 20, 80, 20}},
                     {"StaticTextCurrent", -1, {110, 19, 165, 20}},
                     {"StaticText3", -1, {20, 50, 80, 20}},
                     {"StaticTextLatest", -1, {110, 49, 165, 20}},
                     {"PushButtonDownload", -1, {20, 120, 100, 20}},
                     {"PushButtonNews", -1, {20, 90, 100, 20}},
                     {"PushButtonVisit", -1, {180, 90, 100, 20}},
                     {"CheckBox1", -1, {60, 160, 180, 20}},
                 });
    EXPECT_EQ(w->StaticText1->Text(), "your version");
    EXPECT_EQ(w->StaticText3->Text(), "latest version");
    EXPECT_EQ(w->StaticTextCurrent->Text(), "2.1.0 build 000042");
    EXPECT_EQ(w->PushButtonDownload->Caption(), "Download ");
    EXPECT_EQ(w->PushButtonNews->Caption(), "What's New?");
    EXPECT_EQ(w->PushButtonVisit->Caption(), "Visit our Site");
    EXPECT_EQ(w->CheckBox1->Caption(), "Check for updates at startup");
    // Close is the default button, which is why Return closes this window later on.
    EXPECT_TRUE(w->PushButtonClose->Default());
    EXPECT_TRUE(w->Widget()->isVisible());
}

TEST_F(UpdateCheckTest, ShowsTheWholeReplyAndOffersOnlyANewerBuild)
{
    // Keeps build + 100000 a 1 followed by build in five digits: for build 42 that is 100042, and
    // with CR LF still on, its last six bytes would be 0042 and the line end, naming build 42
    // itself, so the newer offer shows the line ends went first.
    ASSERT_LT(build, 10000);
    const QByteArray newer = version(build + 1);
    const struct
    {
        const char *what;
        Reply reply;
        QString latest;
        bool newer;
    } cases[] = {
        {"newer", Reply::Page("HTTP/1.0 200 OK", newer), newer, true},
        {"equal", Reply::Page("HTTP/1.0 200 OK", version(build)), version(build), false},
        {"older", Reply::Page("HTTP/1.0 200 OK", version(build - 1)), version(build - 1), false},
        {"short", Reply::Page("HTTP/1.0 200 OK", QByteArray::number(build + 1)), QString::number(build + 1),
         true},
        // A version file saved with a line end: shown on one line, its whole number read.
        {"CR LF at the end", Reply::Page("HTTP/1.0 200 OK", version(build + 100000) + "\r\n"),
         version(build + 100000), true},
        {"LF at the end", Reply::Page("HTTP/1.0 200 OK", version(build) + "\n"), version(build), false},
        {"only line ends", Reply::Page("HTTP/1.0 200 OK", "\r\n"), "searching…", false},
        {"reset part-way", Reply::Reset(newer.left(14), 100), "searching…", false},
        {"multi-byte end", Reply::Page("HTTP/1.0 200 OK", "build 9\xc3\xa9\xc3\xa9\xc3\xa9"),
         QString::fromUtf8("build 9\xc3\xa9\xc3\xa9\xc3\xa9"), false},
        {"empty", Reply::Page("HTTP/1.0 200 OK", ""), "searching…", false},
        {"error page", Reply::Page("HTTP/1.0 404 Not Found", "<html>\r\n<h1>Not Found</h1>\r\n</html>\r\n"),
         "<html>\r\n<h1>Not Found</h1>\r\n</html>", false},
        {"redirect", Reply::Redirect(server.Url("/moved.txt").toLatin1(), "moved: " + newer),
         "moved: " + newer, true},
    };
    // Serving the redirect's target means a followed redirect would show up in the request count
    // and in the paths.
    server.Serve("/moved.txt", Reply::Page("HTTP/1.0 200 OK", "never fetched"));
    for (const auto &c : cases) {
        // Each case opens a new window whose Instance() has finished its fetch by the time it
        // returns.
        serve(c.reply);
        WindowUpdate *w = WindowUpdate::Instance();
        EXPECT_EQ(w->StaticTextLatest->Text(), c.latest) << c.what;
        EXPECT_EQ(offersDownload(w), c.newer) << c.what;
        close(w);
    }
    // One request each: the redirect was not followed.
    EXPECT_EQ(server.RequestCount(), int(std::size(cases)));
    EXPECT_FALSE(server.Paths().contains("/moved.txt"));
}

TEST_F(UpdateCheckTest, SilentServerGivesUpAfterFourSeconds)
{
    serve(Reply::Silent());
    QElapsedTimer clock;
    clock.start();
    WindowUpdate *w = WindowUpdate::Instance();
    // Instance() returns only when the stalled fetch gives up; the upper bound leaves slack for a
    // busy machine.
    EXPECT_GE(clock.elapsed(), 4000);
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_EQ(w->StaticTextLatest->Text(), "searching…");
    EXPECT_FALSE(offersDownload(w));
}

TEST_F(UpdateCheckTest, SlowButSteadyServerIsReadToTheEnd)
{
    // Two pauses of 2.5 s: longer in all than the limit, never without progress as long.
    serve(Reply::Slow(version(build + 1), 2, 2500));
    QElapsedTimer clock;
    clock.start();
    WindowUpdate *w = WindowUpdate::Instance();
    // The fetch as a whole outlasts the four-second limit, yet the reply is read, so the limit
    // applies to a stall and not to the whole fetch.
    EXPECT_GE(clock.elapsed(), 4500);
    EXPECT_EQ(w->StaticTextLatest->Text(), version(build + 1));
    EXPECT_TRUE(offersDownload(w));
}

TEST_F(UpdateCheckTest, ButtonsOpenTheMakersPages)
{
    serve(version(build + 1));
    WindowUpdate *w = WindowUpdate::Instance();
    // Only Download closes the window; the handler records each address in click order.
    QTest::mouseClick(w->PushButtonNews->Widget(), Qt::LeftButton);
    QTest::mouseClick(w->PushButtonVisit->Widget(), Qt::LeftButton);
    EXPECT_FALSE(w->IsClosed());
    QTest::mouseClick(w->PushButtonDownload->Widget(), Qt::LeftButton);
    EXPECT_TRUE(w->IsClosed());
    EXPECT_EQ(opened, QStringList({MakerAddresses::Site() + "/news/news.html", MakerAddresses::Site(),
                                   MakerAddresses::DiskImage()}));
    // The disk image lies beside the version file.
    EXPECT_EQ(MakerAddresses::DiskImage().section('/', 0, -2),
              MakerAddresses::VersionFile().section('/', 0, -2));
    EXPECT_TRUE(MakerAddresses::DiskImage().startsWith("http://"));
    EXPECT_TRUE(MakerAddresses::DiskImage().endsWith("/brisko.dmg"));
    EXPECT_TRUE(MakerAddresses::VersionFile().endsWith("/briskoversion.txt"));
    // Lets the closed window go before Instance() builds the next one.
    QCoreApplication::processEvents();

    w = WindowUpdate::Instance();
    QTest::mouseClick(w->PushButtonClose->Widget(), Qt::LeftButton);
    EXPECT_TRUE(w->IsClosed());
    QCoreApplication::processEvents();
    // Return presses Close; Command+W does nothing here.
    w = WindowUpdate::Instance();
    // Qt's ControlModifier is Command on macOS; unlike the windows ExpectCommandWCloses checks,
    // this one ignores it.
    QTest::keyClick(w->Widget(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(w->IsClosed());
    QTest::keyClick(w->Widget(), Qt::Key_Return);
    EXPECT_TRUE(w->IsClosed());
}

TEST_F(UpdateCheckTest, CheckBoxShowsAndStoresTheStartUpCheck)
{
    serve("");
    WindowUpdate *w = WindowUpdate::Instance();
    // The box starts ticked, and opening the window has already stored AutoUpdates as a boolean.
    EXPECT_TRUE(w->CheckBox1->Value());
    EXPECT_EQ(prefs()->GetType("AutoUpdates"), "boolean");
    // A click stores the new value at once, before the window closes, and the next window reads it
    // back.
    QTest::mouseClick(w->CheckBox1->Widget(), Qt::LeftButton);
    EXPECT_FALSE(prefs()->GetBoolean("AutoUpdates", true));
    close(w);
    w = WindowUpdate::Instance();
    EXPECT_FALSE(w->CheckBox1->Value());
    QTest::mouseClick(w->CheckBox1->Widget(), Qt::LeftButton);
    EXPECT_TRUE(prefs()->GetBoolean("AutoUpdates", false));
}

TEST_F(UpdateCheckTest, OpenWindowIsReusedWithoutANewFetch)
{
    serve(version(build + 1));
    WindowUpdate *w = WindowUpdate::Instance();
    // Hidden rather than closed, the window stays the instance: Show() brings the same one back
    // without a second request.
    w->Widget()->hide();
    WindowUpdate::Instance()->Show();
    EXPECT_EQ(WindowUpdate::Instance(), w);
    EXPECT_TRUE(w->Widget()->isVisible());
    EXPECT_EQ(server.RequestCount(), 1);
    close(w);
    // After a close, Instance() builds a new window that fetches again, hence two requests.
    EXPECT_NE(WindowUpdate::Instance(), nullptr);
    EXPECT_EQ(server.RequestCount(), 2);
}

TEST_F(UpdateCheckTest, WindowClosedDuringTheWaitDropsTheReply)
{
    // Two 300 ms pauses keep the fetch waiting while the 100 ms timer fires inside Instance().
    serve(Reply::Slow(version(build + 1), 2, 300));
    // Existing() already returns the window still being built, so the close lands mid-fetch.
    QTimer::singleShot(100, [] { WindowUpdate::Existing()->Close(); });
    WindowUpdate *w = WindowUpdate::Instance();
    // Show() on a closed window leaves it hidden; the late reply is dropped, so the label keeps
    // its placeholder.
    w->Show();
    EXPECT_TRUE(w->IsClosed());
    EXPECT_FALSE(w->Widget()->isVisible());
    EXPECT_EQ(w->StaticTextLatest->Text(), "searching…");
    EXPECT_FALSE(offersDownload(w));
    QCoreApplication::processEvents();
    EXPECT_FALSE(Window::IsAlive(w));
}

TEST_F(UpdateCheckTest, RequestDuringTheWaitReusesTheWindowBeingBuilt)
{
    serve(Reply::Slow(version(build + 1), 2, 300));
    WindowUpdate *inner = nullptr;
    QTimer::singleShot(100, [&] {
        // The inner request gets the window being built rather than a second one, and starts no
        // fetch of its own.
        inner = WindowUpdate::Instance();
        inner->Show();
    });
    WindowUpdate *w = WindowUpdate::Instance();
    EXPECT_EQ(inner, w);
    EXPECT_EQ(server.RequestCount(), 1);
    EXPECT_TRUE(offersDownload(w));
}

TEST_F(UpdateCheckTest, AnotherWindowOpenedDuringTheWaitFetchesForItself)
{
    serve(Reply::Slow(version(build + 1), 2, 300));
    WindowUpdate *second = nullptr;
    QTimer::singleShot(100, [&] {
        // Closing first leaves no window to reuse, so this Instance() builds a second window that
        // fetches for itself while the first fetch still waits.
        WindowUpdate::Existing()->Close();
        second = WindowUpdate::Instance();
        second->Show();
    });
    WindowUpdate *first = WindowUpdate::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(server.RequestCount(), 2);
    EXPECT_EQ(first->StaticTextLatest->Text(), "searching…");
    EXPECT_EQ(second->StaticTextLatest->Text(), version(build + 1));
    EXPECT_TRUE(offersDownload(second));
    EXPECT_TRUE(second->Widget()->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(WindowUpdate::Existing(), second);
}

TEST_F(UpdateCheckTest, StartUpCheckOpensTheWindowOnlyForANewerBuild)
{
    const struct
    {
        const char *what;
        int autoUpdates; // -1: not stored
        QByteArray reply;
        // Requests made by WindowMain::Instance(): the start-up fetch, plus the update window's
        // own when a newer build opens it; "off" makes neither.
        int requests;
        bool window;
    } cases[] = {
        {"off", 0, version(build + 1), 0, false},
        {"newer", 1, version(build + 1), 2, true},
        {"not stored, newer", -1, version(build + 1), 2, true},
        {"equal", 1, version(build), 1, false},
        {"newer, line end", 1, version(build + 100000) + "\n", 2, true},
        {"empty", 1, "", 1, false},
    };
    for (const auto &c : cases) {
        restart();
        // Only stored when the case asks; with -1 the key stays absent after restart(), and the
        // check still runs.
        if (c.autoUpdates >= 0)
            prefs()->SetBoolean("AutoUpdates", c.autoUpdates == 1);
        serve(c.reply);
        // The server's count runs on across restarts, so each case measures from here.
        int before = server.RequestCount();
        WindowMain::Instance();
        EXPECT_EQ(server.RequestCount() - before, c.requests) << c.what;
        EXPECT_EQ(WindowUpdate::Existing() != nullptr, c.window) << c.what;
        // Stored or not beforehand, AutoUpdates is a boolean once the start-up has run.
        EXPECT_EQ(prefs()->GetType("AutoUpdates"), "boolean") << c.what;
        if (c.window) {
            EXPECT_TRUE(WindowUpdate::Existing()->Widget()->isVisible());
            EXPECT_TRUE(offersDownload(WindowUpdate::Existing()));
        } else if (c.autoUpdates == 0) {
            // Off only at start: the window still fetches.
            EXPECT_TRUE(offersDownload(WindowUpdate::Instance()));
            // A single request: the start-up made none and the window one.
            EXPECT_EQ(server.RequestCount() - before, 1);
        }
    }
}

TEST_F(UpdateCheckTest, StartUpCheckShowsTheWindowOpenedDuringItsWait)
{
    // The 100 ms timer fires inside the start-up check's wait.
    serve(Reply::Slow(version(build + 1), 2, 300));
    WindowUpdate *opened = nullptr;
    QTimer::singleShot(100, [&] {
        opened = WindowUpdate::Instance();
        // Hidden on purpose: the check must show this existing window rather than build another.
        opened->Widget()->hide();
    });
    WindowMain::Instance();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(WindowUpdate::Existing(), opened);
    EXPECT_TRUE(opened->Widget()->isVisible());
    // One request for the check and one for the window opened during its wait.
    EXPECT_EQ(server.RequestCount(), 2);
}

TEST_F(UpdateCheckTest, QuittingDuringTheStartUpCheckShowsNoWindow)
{
    serve(Reply::Slow(version(build + 1), 2, 300));
    // Quit() runs inside the start-up check's wait.
    QTimer::singleShot(100, [] { Quit(); });
    WindowMain *w = WindowMain::Instance();
    EXPECT_TRUE(Runtime::Quitting());
    EXPECT_TRUE(w->IsClosed());
    // Having quit, the check opens no update window even though the reply names a newer build.
    EXPECT_EQ(WindowUpdate::Existing(), nullptr);
}

} // namespace
