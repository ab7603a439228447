/*
 * Tests reading and writing text files through FolderItem and its streams: line ends, encoding
 * detection, lines and characters split by read chunks, replacement of a file on Close, writing in
 * place where the folder is locked, and refusal of anything but regular files. The program defines
 * its own posix_fallocate and fsync, which fail with a chosen error while a test sets
 * `reserveFailure` or `fsyncFailure`, and otherwise pass the call on to the next definition found
 * by dlsym(RTLD_NEXT). Checks that need an ordinary user run in a death-test child through
 * expectAsOrdinaryUser, whose exit code is the number of checks that went wrong.
 */
#include "FolderItem.h"
#include "OrdinaryUser.h"
#include "TextInputStream.h"
#include "TextOutputStream.h"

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
#include <unistd.h>

namespace {

// Set by a test: the error that fsync gives in place of syncing.
int fsyncFailure = 0;
// Set by a test: the error that reserving room in a file gives, as a full
// disk does.
int reserveFailure = 0;

} // namespace

// posix_fallocate reports an error by returning its number, not through errno, so the test error
// is returned as it stands.
extern "C" int posix_fallocate(int fd, off_t offset, off_t length)
{
    if (reserveFailure != 0)
        return reserveFailure;
    // Looked up once, on the first call that does not fail.
    static const auto real =
        reinterpret_cast<int (*)(int, off_t, off_t)>(dlsym(RTLD_NEXT, "posix_fallocate"));
    return real(fd, offset, length);
}

// Stands in for the C library's fsync in this test program.
extern "C" int fsync(int fd)
{
    if (fsyncFailure != 0) {
        // fsync, unlike posix_fallocate, signals failure by returning -1 with the error in errno.
        errno = fsyncFailure;
        return -1;
    }
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

namespace {

// Gives an empty list when the file cannot be opened as text, so a missing file and an empty one
// read the same.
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

// Gives 0 when stat fails; tests compare inodes before and after a save to tell a file written in
// place (same inode) from one replaced by a new file (new inode).
ino_t inode(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The stream's failures surface at Close, so its result is the save's result.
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

// Runs the checks as an ordinary user, in a child process of their own;
// they answer how many went wrong. The child ran the test from its start in
// a folder of its own, which std::exit does not remove: it tidies it up,
// the locked folder in it opened first.
void expectAsOrdinaryUser(QTemporaryDir &dir, const QString &locked, const std::function<int()> &wrongChecks)
{
    // The threadsafe style re-runs the test binary up to this death test in the child, instead of
    // forking the current state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with the count of wrong checks, so only an exit code of 0 passes.
    EXPECT_EXIT(
        {
            const int wrong = asOrdinaryUser(wrongChecks);
            ::chmod(QFile::encodeName(locked).constData(), 0755);
            dir.remove();
            std::exit(wrong);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace

// "\n", "\r\n" and "\r" each end a line; a final line end adds no empty line, an empty file gives
// none, and two ends in a row give an empty line.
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

// 65535 'x' put the "\r" at byte 65535, the last of the first 64 KiB, and its "\n" at the first
// byte after, so the pair is split; it must still end one line, not two.
TEST(TextInputStream, CarriageReturnLineFeedAcrossTheReadBuffer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    const QByteArray first((1 << 16) - 1, 'x');
    writeBytes(path, first + "\r\nsecond\r\n");
    EXPECT_EQ(readAll(FolderItem(path)), (QStringList{QString::fromLatin1(first), "second"}));
}

// Each case says whether the stream decoded the bytes (`converted`): byte-order marks for UTF-16
// and UTF-32, UTF-16 without a mark, and declared single-byte encodings are decoded; UTF-8, a
// UTF-8 mark (kept as U+FEFF), a Unicode name in a single-byte file and an unknown name are read
// as UTF-8 and count as not converted.
TEST(TextInputStream, ReadsTheEncodingThatTheFileNames)
{
    QTemporaryDir dir;
    const QString cafe = QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xbf");
    // Encodes `text` in the named encoding, with a byte-order mark at the start when `bom` is set.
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
        // A second stream is opened just to ask whether the file's bytes were converted.
        EXPECT_EQ(FolderItem(path).OpenAsTextFile()->Converted(), c.converted) << c.what;
    }
}

// 20000 lines of é, a four-byte character and a number, in UTF-16LE with a mark, make several
// hundred kilobytes, so decoding crosses many chunk edges.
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
    // Four bytes in UTF-8, two units in UTF-16, and one in UTF-32.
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
        // Compared with == so a failure prints only the encoding, not lines of tens of thousands
        // of characters.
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
    // A "\r" inside a written line ends a line when read back, giving "two" and "three".
    out->WriteLine("two\rthree");
    EXPECT_TRUE(out->Close());
    EXPECT_EQ(readAll(file), (QStringList{"one", "two", "three"}));
}

TEST(TextOutputStream, AFailedSyncKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    writeBytes(path, "old\n");
    // The failure is set only around this save and cleared before the checks, so the second save
    // shows nothing was left blocking the file.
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
    // The stream leaves no file of its own beside out.txt once dropped.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"}) << "nothing is left behind";
}

// Written over in place, the old file stays whole until the new content is
// down: nothing is written before Close, and a disk too full for the new
// content fails before anything is touched. Then the file is cut to length.
TEST(TextOutputStream, InPlaceTheOldFileStaysWholeUntilTheNewOneIsDown)
{
    QTemporaryDir dir;
    // Lets the ordinary user in the child enter the test folder.
    setMode(dir.path(), 0755);
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    // 9000 bytes, longer than the 40 bytes of "shorter" and shorter than the 20000 of "longer", so
    // the file is cut in one case and grown in the other.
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
        {"on a full disk", 5000, true, ENOSPC, old},
        {"empty", 0, true, 0, QByteArray()},
    };
    // Each case gets its own file, writable by anyone, in a folder that then becomes 0555 so no
    // new file can be made there and every save must write in place.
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
            // The inode must not change: the file is written in place, not replaced.
            const ino_t before = inode(path);
            bool closed = false;
            {
                auto out = FolderItem(path).CreateTextFile();
                for (int n = 0; out && n < c.lines; ++n)
                    out->WriteLine(u"new");
                // Set only while closing, so opening the stream and WriteLine run without it;
                // ENOSPC makes reserving room fail as a full disk does.
                reserveFailure = c.reserveError;
                // Close runs only when the stream opened and the case closes it; the dropped case
                // never calls it.
                closed = out && c.close && out->Close();
                reserveFailure = 0;
            }
            QFile f(path);
            const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : "unreadable";
            // A save counts as closed only when the case closes it and reserving room did not
            // fail.
            if (bytes != c.expected || inode(path) != before || closed != (c.close && !c.reserveError)) {
                std::fprintf(stderr, "wrong: %s\n", c.what);
                ++wrong;
            }
        }
        return wrong;
    });
    // Gives write permission back to the locked folder so the temporary folder can be removed.
    setMode(locked, 0755);
}

// In the locked folder a writable file is written in place and keeps its inode, while a read-only
// or missing file is not saved; in the open folder the file is replaced and gets a new inode.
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
    // The open folder takes new files from anyone, so a save there replaces the file.
    setMode(open, 0777);
    expectAsOrdinaryUser(dir, locked, [&] {
        int wrong = 0;
        for (const auto &c : cases) {
            const ino_t before = inode(c.path);
            const bool saved = saveLine(c.path);
            // A missing file stays missing, so it reads as no lines.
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
    // A named pipe and a symbolic link to the endless /dev/zero device, both of which exist but
    // are not regular files.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    for (const QString &path : {pipe, device}) {
        const FolderItem item(path);
        EXPECT_TRUE(item.Exists());
        EXPECT_FALSE(item.RegularFile());
        EXPECT_FALSE(item.OpenAsTextFile());
        // Refused outright: neither item gives any bytes.
        EXPECT_EQ(item.ReadStart(6), QByteArray());
        EXPECT_FALSE(item.CreateTextFile());
    }
    struct stat info = {};
    // lstat looks at the pipe itself: it must still be a pipe, and the link must still point at
    // the device, so CreateTextFile replaced neither.
    EXPECT_TRUE(::lstat(QFile::encodeName(pipe).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
    EXPECT_EQ(QFile::symLinkTarget(device), "/dev/zero");

    const FolderItem file(dir.filePath("file"));
    writeBytes(file.AbsolutePath(), "bplist00 and more");
    EXPECT_TRUE(file.RegularFile());
    // ReadStart gives the first 6 bytes of a regular file.
    EXPECT_EQ(file.ReadStart(6), "bplist");
    EXPECT_FALSE(FolderItem(dir.path()).RegularFile());
}

TEST(FolderItem, PathsNamesAndCopies)
{
    QTemporaryDir dir;
    FolderItem folder(dir.path());
    FolderItem file = folder.Child("it's a file");
    EXPECT_EQ(file.Name(), "it's a file");
    EXPECT_EQ(file.Parent(), folder);
    EXPECT_FALSE(file.Exists());
    // The whole path is put in single quotes, and the quote in the name becomes '\'' to close,
    // escape and reopen the quoting.
    EXPECT_EQ(file.ShellPath(), "'" + dir.path() + "/it'\\''s a file'");

    writeBytes(file.AbsolutePath(), "x\n");
    FolderItem copy = folder.Child("copy");
    EXPECT_TRUE(file.CopyFileTo(copy));
    EXPECT_EQ(readAll(copy), QStringList{"x"});
    writeBytes(file.AbsolutePath(), "y\n");
    EXPECT_TRUE(file.CopyFileTo(copy)) << "a copy replaces what the destination held";
    EXPECT_EQ(readAll(copy), QStringList{"y"});
    // Copying a file that does not exist fails.
    EXPECT_FALSE(folder.Child("missing").CopyFileTo(copy));
    EXPECT_EQ(readAll(copy), QStringList{"y"}) << "a failed copy leaves the destination alone";
    EXPECT_TRUE(copy.Delete());
    EXPECT_FALSE(copy.Exists());
    // A folder is not a regular file, so it cannot be opened as text.
    EXPECT_FALSE(folder.OpenAsTextFile());
    EXPECT_FALSE(FolderItem().Exists());
}
