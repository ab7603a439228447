#include "QuitSignals.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTest>
#include <set>
#include <unistd.h>

namespace {

struct Signal
{
    int number;
    const char *name;
};
const Signal quitSignals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};

using Handler = void (*)(int);

Handler actionOf(int number)
{
    struct sigaction now = {};
    sigaction(number, nullptr, &now);
    return now.sa_handler;
}

// The pipes open in this process, by descriptor.
std::set<int> openPipes()
{
    std::set<int> fds;
    for (const QString &name : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System)) {
        char target[64] = {};
        const QByteArray link = QFile::encodeName("/proc/self/fd/" + name);
        if (::readlink(link.constData(), target, sizeof target - 1) > 0 &&
            QByteArray(target).startsWith("pipe:"))
            fds.insert(name.toInt());
    }
    return fds;
}

// The handler only notes the signal; the quit comes from the event loop, once per signal (the
// runtime's quit does nothing when it is under way).
TEST(QuitSignals, EachSignalQuitsFromTheEventLoop)
{
    for (const Signal &s : quitSignals) {
        SCOPED_TRACE(s.name);
        int quits = 0;
        {
            QuitSignals handled;
            handled.Listen([&] { ++quits; });
            ASSERT_EQ(raise(s.number), 0);
            EXPECT_EQ(quits, 0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 5000));
        }
        EXPECT_EQ(actionOf(s.number), SIG_DFL);
    }
}

// As while the toolkit starts: the signal waits until the event loop reads it.
TEST(QuitSignals, ASignalBeforeListeningWaitsForTheEventLoop)
{
    int quits = 0;
    QuitSignals handled;
    ASSERT_EQ(raise(SIGTERM), 0);
    QTest::qWait(50);
    handled.Listen([&] { ++quits; });
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 5000));
}

TEST(QuitSignals, ASecondSigtermOrSighupIsTakenAsTheFirst)
{
    int quits = 0;
    QuitSignals handled;
    handled.Listen([&] { ++quits; });
    ASSERT_EQ(raise(SIGTERM), 0);
    ASSERT_EQ(raise(SIGHUP), 0);
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits >= 1; }, 5000));
}

TEST(QuitSignals, ASecondSigintEndsTheProgramAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QuitSignals handled;
            raise(SIGINT);
            raise(SIGINT);
            ::_exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
    // The first SIGTERM or SIGHUP counts as the first Ctrl+C.
    EXPECT_EXIT(
        {
            QuitSignals handled;
            raise(SIGTERM);
            raise(SIGINT);
            ::_exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
}

TEST(QuitSignals, ASigintWhileQuittingEndsTheProgramAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QuitSignals handled;
            QuitSignals::QuitUnderWay();
            raise(SIGINT);
            ::_exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
}

// As nohup leaves SIGHUP: the program does not take it over.
TEST(QuitSignals, ASignalIgnoredAtStartStaysIgnored)
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before = {};
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
    int quits = 0;
    {
        QuitSignals handled;
        handled.Listen([&] { ++quits; });
        EXPECT_EQ(actionOf(SIGHUP), SIG_IGN);
        EXPECT_NE(actionOf(SIGTERM), SIG_DFL);
        ASSERT_EQ(raise(SIGHUP), 0);
        QTest::qWait(100);
        EXPECT_EQ(quits, 0);
    }
    EXPECT_EQ(actionOf(SIGHUP), SIG_IGN);
    sigaction(SIGHUP, &before, nullptr);
}

// Nothing the program starts inherits the pipe, and nothing of it is left once done with.
TEST(QuitSignals, ItsPipeIsClosedOnExecAndAtTheEnd)
{
    const std::set<int> before = openPipes();
    {
        QuitSignals handled;
        std::set<int> added = openPipes();
        for (int fd : before)
            added.erase(fd);
        EXPECT_EQ(added.size(), 2u);
        for (int fd : added) {
            const int flags = ::fcntl(fd, F_GETFD);
            EXPECT_TRUE(flags >= 0 && (flags & FD_CLOEXEC)) << "descriptor " << fd;
        }
    }
    EXPECT_EQ(openPipes(), before);
}

} // namespace
