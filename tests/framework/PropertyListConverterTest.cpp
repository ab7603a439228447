/*
 * Tests the converter that rewrites a property list file in place between XML and binary, and its
 * in-memory form that hands back XML text and a parsed tree. Conversions must keep every value and
 * the key order, read line ends as an XML reader does, and leave a file untouched whenever they
 * fail. Failures include broken input, texts with NUL or unpaired surrogates, nesting past
 * BinaryPropertyListCheck::MaxDepth, and references that loop or fan out. Working files are
 * written fresh, never through a link or into a folder.
 */
#include "PropertyListConverter.h"
#include "BinaryPlist.h"
#include "BinaryPropertyListCheck.h"
#include "FolderItem.h"
#include "PropertyListEntries.h"
#include "PropertyListTree.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray readBytes(const FolderItem &file)
{
    QFile f(file.AbsolutePath());
    // A file that cannot be opened reads as empty, which the comparisons below treat as its
    // content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const FolderItem &file, const QByteArray &bytes)
{
    QFile f(file.AbsolutePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One of each value type, with keys deliberately out of alphabetical order so the order check
// below means something.
const QByteArray Xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<plist version=\"1.0\">\n<dict>\n"
                       "\t<key>b</key>\n\t<string>x &amp; &lt;y&gt;</string>\n"
                       "\t<key>a</key>\n\t<array>\n\t\t<integer>-5</integer>\n\t\t<true/>\n"
                       "\t\t<real>0.1</real>\n\t\t<data>AAEC</data>\n\t\t<dict/>\n\t</array>\n"
                       "\t<key>d</key>\n\t<date>2020-02-29T12:34:56Z</date>\n"
                       "</dict>\n</plist>\n";

} // namespace

TEST(PropertyListConverter, BinaryAndBackKeepsEveryValue)
{
    QTemporaryDir dir;
    FolderItem file(dir.filePath("p.plist"));
    writeBytes(file, Xml);

    ASSERT_TRUE(PropertyListConverter::ToBinary(file));
    const QByteArray binary = readBytes(file);
    EXPECT_TRUE(binary.startsWith("bplist00"));
    // Converting a file that is already binary still reports success.
    EXPECT_TRUE(PropertyListConverter::ToBinary(file)) << "binary to binary is a conversion too";

    ASSERT_TRUE(PropertyListConverter::ToXML(file));
    const QByteArray xml = readBytes(file);
    for (const char *piece : {"<key>b</key>", "<string>x &amp; &lt;y&gt;</string>", "<integer>-5</integer>",
                              "<true/>", "<real>0.1", "AAEC", "<dict/>", "<date>2020-02-29T12:34:56Z</date>"})
        EXPECT_TRUE(xml.contains(piece)) << piece << "\n" << xml.toStdString();
    EXPECT_LT(xml.indexOf("<key>b</key>"), xml.indexOf("<key>a</key>")) << "order of keys kept";
}

TEST(PropertyListConverter, LineEndsReadAsAnXmlReaderReadsThem)
{
    // Values as the store writes them: a line break is a CR, and a CR that
    // the text holds itself stands as a character reference.
    QTemporaryDir dir;
    FolderItem file(dir.filePath("p.plist"));
    // Raw CR and CRLF line ends become LF once read, while &#13; references stay as text. The XML
    // written back holds no raw CR at all.
    writeBytes(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<plist version=\"1.0\">\r<dict>\r\n"
                     "\t<key>lf</key>\n\t<string>one\rtwo</string>\n"
                     "\t<key>crlf</key>\n\t<string>a&#13;\rb</string>\n"
                     "\t<key>cr</key>\n\t<string>x&#13;y</string>\n"
                     "\t<key>k&#10;ey</key>\n\t<string>one\r\n&#9;two</string>\n"
                     "</dict>\n</plist>\n");
    ASSERT_TRUE(PropertyListConverter::ToBinary(file));
    ASSERT_TRUE(PropertyListConverter::ToXML(file));
    const QByteArray xml = readBytes(file);
    for (const char *piece :
         {"<string>one\ntwo</string>", "<string>a&#13;\nb</string>", "<string>x&#13;y</string>",
          "<key>k&#10;ey</key>", "<string>one\n&#9;two</string>"})
        EXPECT_TRUE(xml.contains(piece)) << piece << "\n" << xml.toStdString();
    EXPECT_FALSE(xml.contains('\r'));
}

TEST(PropertyListConverter, RefusesWhatItCannotConvertAndLeavesTheFile)
{
    QTemporaryDir dir;
    // Among these are a header with no body, a header followed by junk, XML cut short and a string
    // holding a NUL. The explicit length keeps the NUL inside the array.
    const QByteArray cases[] = {
        "",
        "bplist00",
        "bplist00" + QByteArray(200, '\xff'),
        QByteArray("\x00\x01\x02\x03junk\xfe", 10),
        "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>a</key>\n",
        "just some text\n",
        QByteArray("<plist version=\"1.0\"><dict><key>a</key><string>x\0y</string></dict></plist>", 74),
    };
    for (const QByteArray &bytes : cases) {
        FolderItem file(dir.filePath("bad.plist"));
        writeBytes(file, bytes);
        EXPECT_FALSE(PropertyListConverter::ToXML(file)) << bytes.toHex().toStdString();
        EXPECT_FALSE(PropertyListConverter::ToBinary(file)) << bytes.toHex().toStdString();
        // Both directions refuse and the bytes stay exactly as written.
        EXPECT_EQ(readBytes(file), bytes);
    }
    // A missing file is refused and is not created.
    EXPECT_FALSE(PropertyListConverter::ToXML(FolderItem(dir.filePath("missing"))));
    EXPECT_FALSE(FolderItem(dir.filePath("missing")).Exists());
}

TEST(PropertyListConverter, BinaryFilesWithOddKeysAreConvertedOrRefusedWithoutACrash)
{
    QTemporaryDir dir;
    for (const char *name : {"binary-odd-key-1.plist", "binary-odd-key-2.plist", "binary-odd-key-3.plist"}) {
        FolderItem file(dir.filePath(name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRISKO_FIXTURES "/") + name, file.AbsolutePath()));
        const QByteArray before = readBytes(file);
        // Only failure is checked for an unchanged file; success needs no more than running
        // without crashing.
        if (!PropertyListConverter::ToXML(file)) {
            EXPECT_EQ(readBytes(file), before) << name;
        }
    }
}

TEST(PropertyListConverter, BinaryFilesTheLibraryWouldMisreadAreRefused)
{
    using namespace BinaryPlist;
    constexpr int limit = BinaryPropertyListCheck::MaxDepth;
    const auto text = [](const QByteArray &value) { return file({entry(1, 2), ascii("k"), value}); };
    // Each level doubles the tree that the library makes of it.
    const auto doubling = [](int levels) {
        QList<QByteArray> objects;
        for (int i = 1; i <= levels; ++i)
            objects << array({i, i});
        return file(objects << ascii("x"));
    };
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool converted;
    } cases[] = {
        {"a NUL in an ASCII text", text(ascii(QByteArray("a\0b", 3))), false},
        {"a NUL in a UTF-16 text", text(utf16({u'\u00e9', 0, u'b'})), false},
        {"half a surrogate pair", text(utf16({u'a', 0xd83d, u'b'})), false},
        {"a lone low surrogate", text(utf16({0xde00})), false},
        {"a text ending in half a pair", text(utf16({u'a', 0xd83d})), false},
        {"a whole surrogate pair", text(utf16({u'a', 0xd83d, 0xde00})), true},
        {"nested 40,000 deep", nested(40000), false},
        {"nested one level too deep", nested(limit + 1), false},
        {"nested as deep as allowed", nested(limit), true},
        {"an array holding itself", file({array({0})}), false},
        {"shared down 40 levels", doubling(40), false},
        {"shared down 10 levels", doubling(10), true},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        FolderItem file(dir.filePath("p.plist"));
        writeBytes(file, c.bytes);
        EXPECT_EQ(PropertyListConverter::ToXML(file), c.converted) << c.what;
        // Only a refused file must keep its bytes, since a converted one is rewritten.
        EXPECT_TRUE(c.converted || readBytes(file) == c.bytes) << c.what << ": the file stays as it was";
    }
}

TEST(PropertyListConverter, InMemoryHandsOverTheTreeItRead)
{
    QTemporaryDir dir;
    const FolderItem file(dir.filePath("p.plist"));
    writeBytes(file, Xml);
    ASSERT_TRUE(PropertyListConverter::ToBinary(file));
    const QByteArray binary = readBytes(file);

    PropertyListTree read;
    QByteArray xml;
    // The in-memory form fills xml and the tree but leaves the file on disk as binary.
    ASSERT_TRUE(PropertyListConverter::ToXML(file, xml, read));
    EXPECT_EQ(readBytes(file), binary) << "the file read stays as it was";
    EXPECT_TRUE(xml.contains("<string>x &amp; &lt;y&gt;</string>"));

    using Type = PropertyListNode::Type;
    ASSERT_EQ(read.Root().GetType(), Type::Dict);
    PropertyListEntries top(read.Root());
    // Each Next returns the following value, and KeyIs then tests that entry's key exactly, so
    // "bb" and "" do not match "b".
    EXPECT_EQ(top.Next().Text(), "x & <y>");
    EXPECT_TRUE(top.KeyIs("b"));
    EXPECT_FALSE(top.KeyIs("bb"));
    EXPECT_FALSE(top.KeyIs(""));
    const PropertyListNode array = top.Next();
    EXPECT_TRUE(top.KeyIs("a"));
    ASSERT_EQ(array.Count(), 5u);
    PropertyListEntries elements(array);
    // IntegerValue gives a quint64, so -5 is compared as its unsigned form.
    EXPECT_EQ(elements.Next().IntegerValue(), quint64(-5));
    EXPECT_TRUE(elements.Next().BooleanValue());
    EXPECT_EQ(elements.Next().GetType(), Type::Real);
    EXPECT_EQ(elements.Next().Bytes(), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(elements.Next().Count(), 0u);
    // After the last element Next gives a null node, which ends the walk.
    EXPECT_TRUE(elements.Next().IsNull());
    EXPECT_EQ(top.Next().GetType(), Type::Date);
    EXPECT_TRUE(top.Next().IsNull());

    // What cannot be converted leaves the file alone and hands over nothing.
    const QByteArray nested = BinaryPlist::nested(40000);
    writeBytes(file, nested);
    PropertyListTree none;
    QByteArray nothing;
    // On failure both outputs stay empty: no XML and a null root.
    EXPECT_FALSE(PropertyListConverter::ToXML(file, nothing, none));
    EXPECT_EQ(readBytes(file), nested);
    EXPECT_TRUE(nothing.isEmpty());
    EXPECT_TRUE(none.Root().IsNull());
}

// The working file is made anew where a link stood under its name: nothing is
// made where the link points.
TEST(PropertyListConverter, AWorkingFileIsNeverWrittenThroughALink)
{
    QTemporaryDir dir;
    const FolderItem file(dir.filePath("p.plist")), working(dir.filePath("p.plist temp"));
    writeBytes(file, Xml);
    ASSERT_TRUE(PropertyListConverter::ToBinary(file));
    // The link points at a name that does not exist yet, so any write through it would create
    // "target".
    ASSERT_TRUE(QFile::link(dir.filePath("target"), working.AbsolutePath()));

    QByteArray xml;
    PropertyListTree tree;
    ASSERT_TRUE(PropertyListConverter::ToXML(file, xml, tree));
    ASSERT_TRUE(PropertyListConverter::WriteWorkingFile(working, xml));
    EXPECT_FALSE(QFile::exists(dir.filePath("target")));
    // The link is replaced by a regular file that holds exactly the XML.
    EXPECT_TRUE(QFile::symLinkTarget(working.AbsolutePath()).isEmpty());
    EXPECT_EQ(readBytes(working), xml);
    EXPECT_TRUE(xml.contains("<string>x &amp; &lt;y&gt;</string>"));

    // A folder under the name is neither removed nor written into.
    const FolderItem folder(dir.filePath("folder"));
    ASSERT_TRUE(QDir().mkpath(folder.Child("inside").AbsolutePath()));
    // Refused, and the folder's contents are still there.
    EXPECT_FALSE(PropertyListConverter::WriteWorkingFile(folder, xml));
    EXPECT_TRUE(folder.Child("inside").Directory());
}
