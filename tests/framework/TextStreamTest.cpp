#include "ChildChecks.h"
#include "FolderItem.h"
#include "TextInputStream.h"
#include "TextOutputStream.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Set by a test: the error that fsync gives in place of syncing.
int fsyncFailure = 0;
// Set by a test: the error that reserving room in a file gives, as it does
// on a file system that cannot reserve room (NFS version 3: the C library's
// fallback reads through a descriptor open for writing only).
int reserveFailure = 0;

} // namespace

extern "C" int posix_fallocate(int fd, off_t offset, off_t length)
{
    if (reserveFailure != 0)
        return reserveFailure;
    static const auto real =
        reinterpret_cast<int (*)(int, off_t, off_t)>(dlsym(RTLD_NEXT, "posix_fallocate"));
    return real(fd, offset, length);
}

// Stands in for the C library's fsync in this test program.
extern "C" int fsync(int fd)
{
    if (fsyncFailure != 0) {
        errno = fsyncFailure;
        return -1;
    }
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

namespace {

QStringList readAll(const FolderItem &file)
{
    QStringList lines;
    auto in = file.OpenAsTextFile();
    if (!in)
        return lines;
    while (!in->IsEOF())
        lines << in->ReadLine();
    in->Close();
    return lines;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

ino_t inode(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

bool saveLine(const QString &path)
{
    auto out = FolderItem(path).CreateTextFile();
    if (!out)
        return false;
    out->WriteLine(u"new");
    return out->Close();
}

void setMode(const QString &path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

} // namespace

TEST(TextInputStream, EachLineEndEndsALine)
{
    QTemporaryDir dir;
    const struct
    {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"\xc3\xa9t\xc3\xa9\n", {QString::fromUtf8("\xc3\xa9t\xc3\xa9")}},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath("f.txt");
        writeBytes(path, c.bytes);
        EXPECT_EQ(readAll(FolderItem(path)), c.lines) << c.bytes.toStdString();
    }
}

// Bytes in memory read as a file of them does, line ends, encodings and all.
TEST(TextInputStream, BytesInMemoryReadAsTheirFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray cases[] = {
        "",
        "a\r\nb\rc\n\nd",
        "\xef\xbb\xbf<a>\n\xc3\xa9",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\ncaf\xe9\n",
        utf16.encode(u"<a>\r\n\U0001F4BF\nb"),
        QByteArray((1 << 16) + 5, 'x') + "\r\nlast",
    };
    for (const QByteArray &bytes : cases) {
        writeBytes(path, bytes);
        const auto file = FolderItem(path).OpenAsTextFile();
        const auto memory = TextInputStream::FromBytes(bytes);
        ASSERT_TRUE(file && memory);
        EXPECT_EQ(memory->Converted(), file->Converted()) << bytes.toHex().toStdString();
        QStringList fromFile, fromMemory;
        while (!file->IsEOF())
            fromFile << file->ReadLine();
        while (!memory->IsEOF())
            fromMemory << memory->ReadLine();
        EXPECT_EQ(fromMemory, fromFile) << bytes.toHex().toStdString();
        EXPECT_EQ(fromMemory, readAll(FolderItem(path)));
    }
}

TEST(TextInputStream, CarriageReturnLineFeedAcrossTheReadBuffer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    const QByteArray first((1 << 16) - 1, 'x');
    writeBytes(path, first + "\r\nsecond\r\n");
    EXPECT_EQ(readAll(FolderItem(path)), (QStringList{QString::fromLatin1(first), "second"}));
}

TEST(TextInputStream, ReadsTheEncodingThatTheFileNames)
{
    QTemporaryDir dir;
    const QString cafe = QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xbf");
    auto encoded = [](const char *encoding, const QString &text, bool bom) {
        QStringEncoder encoder(encoding,
                               bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
        return QByteArray(encoder.encode(text));
    };
    const QString declaration = "<?xml version=\"1.0\" encoding=\"%1\"?>";
    const struct
    {
        const char *what;
        QByteArray bytes;
        QStringList lines;
        bool converted;
    } cases[] = {
        {"UTF-16, little-endian with its mark",
         encoded("UTF-16LE", declaration.arg("UTF-16") + "\n" + cafe + "\r\nx", true),
         {declaration.arg("UTF-16"), cafe, "x"},
         true},
        {"UTF-16, big-endian with its mark",
         encoded("UTF-16BE", declaration.arg("UTF-16") + "\r" + cafe, true),
         {declaration.arg("UTF-16"), cafe},
         true},
        {"UTF-16 without a mark", encoded("UTF-16LE", "<a>\n" + cafe, false), {"<a>", cafe}, true},
        {"UTF-32 with its mark", encoded("UTF-32BE", "<a>\n" + cafe, true), {"<a>", cafe}, true},
        {"declared ISO-8859-1",
         declaration.arg("ISO-8859-1").toLatin1() + "\ncaf\xe9",
         {declaration.arg("ISO-8859-1"), QString::fromUtf8("caf\xc3\xa9")},
         true},
        {"declared windows-1252 in single quotes",
         "<?xml version='1.0' encoding = 'windows-1252' ?>\n\x80",
         {"<?xml version='1.0' encoding = 'windows-1252' ?>", QString::fromUtf8("\xe2\x82\xac")},
         true},
        {"declared UTF-8",
         (declaration.arg("utf-8") + "\n" + cafe).toUtf8(),
         {declaration.arg("utf-8"), cafe},
         false},
        {"UTF-8 with its mark, which stays",
         "\xef\xbb\xbf<a>\n" + cafe.toUtf8(),
         {QChar(0xfeff) + QString("<a>"), cafe},
         false},
        {"a Unicode name in a file of single bytes",
         (declaration.arg("UTF-16") + "\n" + cafe).toUtf8(),
         {declaration.arg("UTF-16"), cafe},
         false},
        {"a name nobody knows",
         (declaration.arg("no-such") + "\n" + cafe).toUtf8(),
         {declaration.arg("no-such"), cafe},
         false},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath("f.txt");
        writeBytes(path, c.bytes);
        EXPECT_EQ(readAll(FolderItem(path)).join("\n"), c.lines.join("\n")) << c.what;
        EXPECT_EQ(FolderItem(path).OpenAsTextFile()->Converted(), c.converted) << c.what;
    }
}

TEST(TextInputStream, ConvertedLinesAcrossTheReadBuffer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << QString::fromUtf8("\xc3\xa9\xf0\x9f\x92\xbf") + QString::number(i);
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    writeBytes(path, utf16.encode(lines.join("\r\n")));
    EXPECT_EQ(readAll(FolderItem(path)), lines);
}

// A character of two UTF-16 units cut by the edge of each of the first read
// chunks; in UTF-32 each unit is a whole character.
TEST(TextInputStream, CharactersCutByTheReadChunkComeWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    const QString disc = QString::fromUtf8("\xf0\x9f\x92\xbf");
    const struct
    {
        QStringEncoder::Encoding encoding;
        int unitBytes;
    } cases[] = {
        {QStringEncoder::Utf16LE, 2},
        {QStringEncoder::Utf16BE, 2},
        {QStringEncoder::Utf32LE, 4},
    };
    for (const auto &c : cases) {
        QStringEncoder encoder(c.encoding, QStringEncoder::Flag::WriteBom);
        QByteArray bytes = encoder.encode(u"<a>\n");
        QStringList lines{"<a>"};
        for (int chunk = 1; chunk <= 3; ++chunk) {
            // The character's first unit ends the chunk.
            const qsizetype before = (qsizetype(chunk) << 16) - c.unitBytes - bytes.size();
            const QString line = QString(before / c.unitBytes, u'x') + disc;
            bytes += encoder.encode(line + "\n");
            lines << line;
        }
        writeBytes(path, bytes);
        EXPECT_TRUE(readAll(FolderItem(path)) == lines) << int(c.encoding);
    }
}

TEST(TextOutputStream, WritesLinesAndReplacesOnClose)
{
    QTemporaryDir dir;
    FolderItem file(dir.filePath("out.txt"));
    writeBytes(file.AbsolutePath(), "old\n");

    auto out = file.CreateTextFile();
    ASSERT_TRUE(out);
    out->WriteLine("one");
    EXPECT_EQ(readAll(file), QStringList{"old"}) << "the old file stays until the stream is closed";
    out->WriteLine("two\rthree");
    EXPECT_TRUE(out->Close());
    EXPECT_EQ(readAll(file), (QStringList{"one", "two", "three"}));
}

TEST(TextOutputStream, AFailedSyncKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    writeBytes(path, "old\n");
    fsyncFailure = EIO;
    const bool saved = saveLine(path);
    fsyncFailure = 0;
    EXPECT_FALSE(saved);
    EXPECT_EQ(readAll(FolderItem(path)), QStringList{"old"});
    EXPECT_TRUE(saveLine(path));
    EXPECT_EQ(readAll(FolderItem(path)), QStringList{"new"});
}

TEST(TextOutputStream, AStreamDroppedBeforeCloseChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    writeBytes(path, "old\n");
    {
        auto out = FolderItem(path).CreateTextFile();
        ASSERT_TRUE(out);
        out->WriteLine(u"half of a file");
    }
    EXPECT_EQ(readAll(FolderItem(path)), QStringList{"old"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"}) << "nothing is left behind";
}

// Written over in place, the old file stays whole until the new content is
// down: nothing is written before Close. Then the file is cut to length. No
// room need be reserved first: a file system that cannot is written all the
// same.
TEST(TextOutputStream, InPlaceTheOldFileStaysWholeUntilTheNewOneIsDown)
{
    QTemporaryDir dir;
    setMode(dir.path(), 0755);
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    const QByteArray old = QByteArray("old line\n").repeated(1000);
    const struct
    {
        const char *what;
        int lines; // of "new"
        bool close;
        int reserveError;
        QByteArray expected;
    } cases[] = {
        {"dropped before Close", 10, false, 0, old},
        {"shorter", 10, true, 0, QByteArray("new\n").repeated(10)},
        {"longer", 5000, true, 0, QByteArray("new\n").repeated(5000)},
        {"longer where no room can be reserved", 5000, true, EBADF, QByteArray("new\n").repeated(5000)},
        {"shorter where no room can be reserved", 10, true, EOPNOTSUPP, QByteArray("new\n").repeated(10)},
        {"empty", 0, true, 0, QByteArray()},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        writeBytes(locked + "/" + QString::number(i), old);
        setMode(locked + "/" + QString::number(i), 0666);
    }
    setMode(locked, 0555);
    expectAsOrdinaryUser(dir, locked, [&] {
        int wrong = 0;
        for (size_t i = 0; i < std::size(cases); ++i) {
            const auto &c = cases[i];
            const QString path = locked + "/" + QString::number(i);
            const ino_t before = inode(path);
            bool closed = false;
            {
                auto out = FolderItem(path).CreateTextFile();
                for (int n = 0; out && n < c.lines; ++n)
                    out->WriteLine(u"new");
                reserveFailure = c.reserveError;
                closed = out && c.close && out->Close();
                reserveFailure = 0;
            }
            QFile f(path);
            const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : "unreadable";
            if (bytes != c.expected || inode(path) != before || closed != c.close) {
                std::fprintf(stderr, "wrong: %s\n", c.what);
                ++wrong;
            }
        }
        return wrong;
    });
    setMode(locked, 0755);
}

// A disk too full for the new content fails with the old content whole, on
// a file system that fills up for real; a shorter content needs no room.
TEST(TextOutputStream, InPlaceOnAFullDiskTheOldFileStaysWhole)
{
    if (!canMountSmallDisk())
        GTEST_SKIP() << "no file system of its own can be mounted here";
    QTemporaryDir dir;
    setMode(dir.path(), 0755);
    const QString disk = dir.filePath("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    const QByteArray old = QByteArray("old line\n").repeated(1000);
    const struct
    {
        const char *what;
        int lines; // of "new line"
        bool saved;
    } cases[] = {
        {"longer", 5000, false},
        {"much longer", 50000, false},
        {"shorter", 10, true},
    };
    expectInChild(dir, QString(), disk, [&] {
        const QString locked = disk + "/locked";
        if (!mountSmallDisk(disk, 1 << 20) || !QDir().mkdir(locked))
            return 100;
        for (size_t i = 0; i < std::size(cases); ++i) {
            const QString path = locked + "/" + QString::number(i);
            writeBytes(path, old);
            setMode(path, 0666);
        }
        setMode(locked, 0555);
        if (!fillDisk(disk + "/filler"))
            return 101;
        return asOrdinaryUser([&] {
            int wrong = 0;
            for (size_t i = 0; i < std::size(cases); ++i) {
                const auto &c = cases[i];
                const QString path = locked + "/" + QString::number(i);
                const ino_t before = inode(path);
                auto out = FolderItem(path).CreateTextFile();
                for (int n = 0; out && n < c.lines; ++n)
                    out->WriteLine(u"new line");
                const bool saved = out && out->Close();
                QFile f(path);
                const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : "unreadable";
                const QByteArray expected = c.saved ? QByteArray("new line\n").repeated(c.lines) : old;
                if (saved != c.saved || bytes != expected || inode(path) != before) {
                    std::fprintf(stderr, "wrong: %s (saved %d, %lld bytes)\n", c.what, int(saved),
                                 qlonglong(bytes.size()));
                    ++wrong;
                }
            }
            return wrong;
        });
    });
}

// Two saves in place of the same file at the same time, from two
// descriptions of it, follow one another: the file holds the one or the
// other, whole, never the head of one cut by the other.
TEST(TextOutputStream, InPlaceSavesFollowOneAnother)
{
    QTemporaryDir dir;
    setMode(dir.path(), 0755);
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    const QString path = locked + "/prefs";
    writeBytes(path, "old\n");
    setMode(path, 0666);
    setMode(locked, 0555);
    expectAsOrdinaryUser(dir, locked, [&] {
        const struct
        {
            QString line;
            int lines;
        } contents[] = {{"short", 100}, {"a longer line", 3000}};
        int wrong = 0, torn = 0;
        for (int round = 0; round < 100; ++round) {
            std::atomic<int> ready = 0;
            std::atomic<int> saved = 0;
            auto save = [&](int which) {
                auto out = FolderItem(path).CreateTextFile();
                for (int n = 0; out && n < contents[which].lines; ++n)
                    out->WriteLine(contents[which].line);
                ++ready;
                while (ready < 2) {
                }
                if (out && out->Close())
                    ++saved;
            };
            std::thread first(save, 0), second(save, 1);
            first.join();
            second.join();
            QFile f(path);
            const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : "unreadable";
            bool whole = false;
            for (const auto &c : contents)
                whole = whole || bytes == (c.line + "\n").toUtf8().repeated(c.lines);
            wrong += saved != 2;
            torn += !whole;
        }
        if (torn > 0 || wrong > 0)
            std::fprintf(stderr, "torn %d of 100 times, %d saves failed\n", torn, wrong);
        return torn + wrong;
    });
}

TEST(TextOutputStream, InPlaceOnlyWhereTheFolderTakesNoNewFile)
{
    QTemporaryDir dir;
    setMode(dir.path(), 0755);
    const QString locked = dir.filePath("locked"), open = dir.filePath("open");
    ASSERT_TRUE(QDir().mkdir(locked) && QDir().mkdir(open));
    const struct
    {
        QString path;
        mode_t mode; // 0: no such file
        bool saved;
        bool sameFile;
    } cases[] = {
        {locked + "/writable", 0666, true, true},
        {locked + "/read-only", 0444, false, true},
        {locked + "/missing", 0, false, true},
        {open + "/writable", 0666, true, false},
    };
    for (const auto &c : cases) {
        if (c.mode) {
            writeBytes(c.path, "old\n");
            setMode(c.path, c.mode);
        }
    }
    setMode(locked, 0555);
    setMode(open, 0777);
    expectAsOrdinaryUser(dir, locked, [&] {
        int wrong = 0;
        for (const auto &c : cases) {
            const ino_t before = inode(c.path);
            const bool saved = saveLine(c.path);
            const QStringList expected = !c.mode ? QStringList() : QStringList(c.saved ? "new" : "old");
            if (saved != c.saved || readAll(FolderItem(c.path)) != expected ||
                (inode(c.path) == before) != c.sameFile) {
                std::fprintf(stderr, "wrong: %s\n", qPrintable(c.path));
                ++wrong;
            }
        }
        return wrong;
    });
    setMode(locked, 0755);
}

// Neither a pipe nor a device is opened as a text file: nothing waits on
// the pipe, nothing reads the endless device, and neither is replaced.
TEST(FolderItem, OnlyRegularFilesAreReadOrWritten)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe"), device = dir.filePath("device");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    for (const QString &path : {pipe, device}) {
        const FolderItem item(path);
        EXPECT_TRUE(item.Exists());
        EXPECT_FALSE(item.RegularFile());
        EXPECT_FALSE(item.OpenAsTextFile());
        EXPECT_EQ(item.ReadStart(6), QByteArray());
        EXPECT_FALSE(item.CreateTextFile());
    }
    struct stat info = {};
    EXPECT_TRUE(::lstat(QFile::encodeName(pipe).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
    EXPECT_EQ(QFile::symLinkTarget(device), "/dev/zero");

    const FolderItem file(dir.filePath("file"));
    writeBytes(file.AbsolutePath(), "bplist00 and more");
    EXPECT_TRUE(file.RegularFile());
    EXPECT_EQ(file.ReadStart(6), "bplist");
    EXPECT_FALSE(FolderItem(dir.path()).RegularFile());
}

// A working file is made anew in place of whatever stands under its name but
// a folder: a link there is removed, and nothing is made or written where it
// points.
TEST(FolderItem, AWorkingFileIsMadeAnewNeverThroughALink)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.plist temp"), target = dir.filePath("target"),
                  victim = dir.filePath("victim");
    writeBytes(victim, "mine\n");
    auto isPlainFile = [&] {
        struct stat info = {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
    };
    for (const QString &pointsTo : {target, victim}) {
        for (bool stream : {false, true}) {
            QFile::remove(path);
            ASSERT_TRUE(QFile::link(pointsTo, path));
            if (stream) {
                auto out = FolderItem(path).CreateWorkingFile();
                ASSERT_TRUE(out);
                out->WriteLine(u"new");
                EXPECT_TRUE(out->Close());
            } else {
                QFile file;
                ASSERT_TRUE(FolderItem(path).CreateNewFile(file));
                EXPECT_EQ(file.write("new\n"), 4);
            }
            EXPECT_TRUE(isPlainFile());
            EXPECT_EQ(readAll(FolderItem(path)), QStringList{"new"});
            EXPECT_FALSE(QFile::exists(target));
            EXPECT_EQ(readAll(FolderItem(victim)), QStringList{"mine"});
        }
    }
    // A file there is replaced; a folder there stays, and nothing is made.
    EXPECT_TRUE(FolderItem(path).CreateWorkingFile());
    EXPECT_EQ(readAll(FolderItem(path)), QStringList());
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    QFile file;
    EXPECT_FALSE(FolderItem(path).CreateNewFile(file));
    EXPECT_FALSE(FolderItem(path).CreateWorkingFile());
    EXPECT_TRUE(FolderItem(path).Directory());
}

TEST(FolderItem, PathsNamesAndCopies)
{
    QTemporaryDir dir;
    FolderItem folder(dir.path());
    FolderItem file = folder.Child("it's a file");
    EXPECT_EQ(file.Name(), "it's a file");
    EXPECT_EQ(file.Parent(), folder);
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(file.ShellPath(), "'" + dir.path() + "/it'\\''s a file'");

    writeBytes(file.AbsolutePath(), "x\n");
    FolderItem copy = folder.Child("copy");
    EXPECT_TRUE(file.CopyFileTo(copy));
    EXPECT_EQ(readAll(copy), QStringList{"x"});
    writeBytes(file.AbsolutePath(), "y\n");
    EXPECT_TRUE(file.CopyFileTo(copy)) << "a copy replaces what the destination held";
    EXPECT_EQ(readAll(copy), QStringList{"y"});
    EXPECT_FALSE(folder.Child("missing").CopyFileTo(copy));
    EXPECT_EQ(readAll(copy), QStringList{"y"}) << "a failed copy leaves the destination alone";
    EXPECT_TRUE(copy.Delete());
    EXPECT_FALSE(copy.Exists());
    EXPECT_FALSE(folder.OpenAsTextFile());
    EXPECT_FALSE(FolderItem().Exists());
}
