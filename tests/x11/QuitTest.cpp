#include "TestPictures.h"
#include "XDriver.h"
#include "XProgram.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The exit code of a program that could not be given a network of its own.
constexpr int kNoNetworkOfItsOwn = 97;

// Starts the program in a network of its own: only the loopback, with a name server on it that
// takes every question and never answers, as on a captive network. Its resolver settings are
// ours, so that nothing of the machine's own is asked. Needs the right to make namespaces (root).
void startWithSilentNameServer(QProcess &program, const QString &folder)
{
    const QByteArray resolver = QFile::encodeName(QDir(folder).filePath("resolv.conf"));
    const QByteArray sources = QFile::encodeName(QDir(folder).filePath("nsswitch.conf"));
    // The longest wait the resolver allows, far beyond a prompt quit; names are looked up in the
    // hosts file and at that name server only, whatever else the machine asks.
    ASSERT_TRUE(TestPictures::WriteFile(resolver, "nameserver 127.0.0.1\noptions timeout:30 attempts:1\n"));
    ASSERT_TRUE(TestPictures::WriteFile(sources, "hosts: files dns\n"));
    const bool hasSources = QFile::exists("/etc/nsswitch.conf");
    // Runs in the new process before the program replaces it: system calls only.
    program.setChildProcessModifier([resolver, sources, hasSources] {
        if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(resolver.constData(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0 ||
            (hasSources &&
             ::mount(sources.constData(), "/etc/nsswitch.conf", nullptr, MS_BIND, nullptr) != 0))
            ::_exit(kNoNetworkOfItsOwn);
        const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq loopback{};
        std::memcpy(loopback.ifr_name, "lo", 3);
        if (::ioctl(control, SIOCGIFFLAGS, &loopback) != 0)
            ::_exit(kNoNetworkOfItsOwn);
        loopback.ifr_flags |= IFF_UP;
        if (::ioctl(control, SIOCSIFFLAGS, &loopback) != 0)
            ::_exit(kNoNetworkOfItsOwn);
        // Bound and never read; the program inherits it, so it lives as long as the program.
        const int nameServer = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(53);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(nameServer, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            ::_exit(kNoNetworkOfItsOwn);
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", folder);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    program.start(BRISKO_PROGRAM, {});
}

// Whether a question waits at the silent name server, as the program's network shows it.
bool nameServerAsked(qint64 pid)
{
    QFile sockets(QString("/proc/%1/net/udp").arg(pid));
    if (!sockets.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local =
        QByteArray::number(htonl(INADDR_LOOPBACK), 16).rightJustified(8, '0').toUpper() + ":0035";
    for (const QByteArray &line : sockets.readAll().split('\n')) {
        // sl local_address rem_address st tx_queue:rx_queue ...
        const QList<QByteArray> columns = line.simplified().split(' ');
        if (columns.size() > 4 && columns[1] == local)
            return columns[4].split(':').value(1).toUInt(nullptr, 16) > 0;
    }
    return false;
}

// The program checks for updates at start; its name server never answers. Quitting, by Ctrl+Q or
// by a signal such as a shutdown's, ends the process at once, whatever the lookup is doing, and
// the preferences are saved.
TEST(Quit, EndsAtOnceWhileANameLookupHangs)
{
    const struct
    {
        const char *how;
        int signal; // 0: Ctrl+Q
    } ways[] = {{"Ctrl+Q", 0}, {"SIGTERM", SIGTERM}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        QTemporaryDir dir;
        XProgram::WritePreferences(dir.path(), true);
        QProcess program;
        startWithSilentNameServer(program, dir.path());
        ASSERT_TRUE(program.waitForStarted());

        const QString window = XDriver::MainWindowOf(program);
        ASSERT_NE(program.exitCode(), kNoNetworkOfItsOwn) << "no network namespace of its own: needs root";
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(XDriver::WaitUntil([&] { return nameServerAsked(program.processId()); }))
            << "the update check asked no name server";

        // Written again only by quitting.
        const QString prefs = QDir(dir.path()).filePath("brisko210.plist");
        ASSERT_TRUE(QFile::remove(prefs));
        if (way.signal) {
            ASSERT_EQ(::kill(program.processId(), way.signal), 0);
        } else {
            XDriver::Xdotool({"windowactivate", "--sync", window});
            XDriver::Xdotool({"key", "ctrl+q"});
        }
        // About a second, with room for a busy machine: quitting takes a tenth of that, the lookup 30 s.
        const bool ended = program.waitForFinished(2000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        EXPECT_TRUE(ended) << "still running 2 s after " << way.how;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        QFile saved(prefs);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll().contains("<key>AutoUpdates</key>\n\t<true/>"));
    }
}

} // namespace
