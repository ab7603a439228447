#pragma once

// Checks that need a process of their own: as an ordinary user (permissions
// bind no root), or with a small file system that fills up (a tmpfs mounted
// in a mount namespace that the process alone sees).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The user that root gives its rights up to: nobody.
constexpr uid_t OrdinaryUserId = 65534;
constexpr gid_t OrdinaryGroupId = 65534;

// Permissions bind an ordinary user only: root gives its rights up while the
// check runs (its effective capabilities go with its user id), and takes them
// back after it to tidy up. Answers the check's answer, 255 when the rights
// could not be given up or taken back.
template <typename Check> int asOrdinaryUser(Check check)
{
    if (::geteuid() != 0)
        return check();
    if (::setresgid(OrdinaryGroupId, OrdinaryGroupId, 0) != 0 || ::setresuid(OrdinaryUserId, OrdinaryUserId, 0) != 0)
        return 255;
    const int answer = check();
    return ::setresuid(0, 0, 0) == 0 && ::setresgid(0, 0, 0) == 0 ? answer : 255;
}

// Mounts a small, empty file system (a tmpfs of size bytes) at folder, seen
// by this process alone: the mounts of every other process stay as they
// were. False when this process may not.
inline bool mountSmallDisk(const QString &folder, qint64 size)
{
    const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0755";
    return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

// Whether a process may mount a small file system of its own: asked in a
// child process, which tries.
inline bool canMountSmallDisk()
{
    QTemporaryDir dir;
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(mountSmallDisk(dir.path(), 1 << 16) ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Fills the file system that holds path with a file there, until it takes
// not one byte more.
inline bool fillDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(1 << 12, 'x');
    for (qsizetype chunk = block.size(); chunk > 0; chunk /= 2) {
        while (::write(fd, block.constData(), size_t(chunk)) == chunk) {
        }
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// Runs the checks in a child process of their own; they answer how many went
// wrong, and each failed EXPECT in them counts as one more. What they print,
// and the failures, show with the failure of the test. The child ran the test from its start in a folder of its own, which
// std::exit does not remove: it tidies it up, the locked folder in it (when
// there is one) opened first and the small disk (when there is one) taken
// away.
inline void expectInChild(QTemporaryDir &dir, const QString &locked, const QString &disk,
                          const std::function<int()> &wrongChecks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A child reports nothing to the test's listeners.
            testing::TestPartResultArray failures;
            int wrong = 0;
            {
                testing::ScopedFakeTestPartResultReporter intercept(
                    testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
                wrong = wrongChecks();
            }
            for (int i = 0; i < failures.size(); ++i) {
                const testing::TestPartResult &failure = failures.GetTestPartResult(i);
                std::fprintf(stderr, "%s:%d: %s\n", failure.file_name() ? failure.file_name() : "",
                             failure.line_number(), failure.message());
                wrong += failure.failed();
            }
            if (!locked.isEmpty())
                ::chmod(QFile::encodeName(locked).constData(), 0755);
            if (!disk.isEmpty())
                ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
            dir.remove();
            std::exit(wrong);
        },
        testing::ExitedWithCode(0), "");
}

// The same as an ordinary user.
inline void expectAsOrdinaryUser(QTemporaryDir &dir, const QString &locked, const std::function<int()> &wrongChecks)
{
    expectInChild(dir, locked, QString(), [&] { return asOrdinaryUser(wrongChecks); });
}
