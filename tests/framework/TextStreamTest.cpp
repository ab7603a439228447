#include "FolderItem.h"
#include "TextInputStream.h"
#include "TextOutputStream.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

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

TEST(TextInputStream, CarriageReturnLineFeedAcrossTheReadBuffer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    const QByteArray first((1 << 16) - 1, 'x');
    writeBytes(path, first + "\r\nsecond\r\n");
    EXPECT_EQ(readAll(FolderItem(path)), (QStringList{QString::fromLatin1(first), "second"}));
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
