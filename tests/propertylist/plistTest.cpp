/*
 * Tests the property list store against real files in a temporary folder. The cases cover loading
 * XML and binary files with an optional fallback, keeping a file's header lines, and writing its
 * own tab-indented layout. A file with no property list is set aside under numbered unreadable
 * names, and the binary form goes through a temp working copy beside the file. Results show in
 * error and errorMessage. Helpers write and read files, render a node as lines with written, and
 * run some cases in a child process, as an ordinary user or on a small mounted disk.
 */
#include "plist.h"
#include "BinaryPlist.h"
#include "ChildChecks.h"
#include "PlistSampleFiles.h"
#include "PlistTesting.h"
#include "PropertyListConverter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <QDir>
#include <QStringEncoder>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The lines a file made from nothing begins with. A save of a new store writes them, then its
// entries, then the closing dict and plist lines.
const QStringList NewFileHeaders = {
    R"(<?xml version="1.0" encoding="UTF-8"?>)",
    R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">)",
    R"(<plist version="1.0">)",
    "<dict>",
};

// An XML property list written by another program. The cases read PopFormat as 4, AutoUpdates as
// false, and a Title from it.
const QString Fixture = QStringLiteral(BRISKO_FIXTURES "/other-tool.plist");

// file and path map a bare name into a temporary folder that each case gets anew.
class plistTest : public testing::Test
{
protected:
    FolderItem file(const QString &name) const { return FolderItem(dir.filePath(name)); }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(plistTest, WritesTheLayoutTabForTab)
{
    // Elements shared on lines, a data body on the same line as its tags, and no header or plist
    // element: the save puts each element on its own line, indented by depth.
    writeFile(path("p.plist"), "<dict>\n"
                               "<key>PopFormat</key><integer>2</integer>\n"
                               "<key>AutoUpdates</key><true/>\n"
                               "<key>Title</key><string>x</string>\n"
                               "<key>Icon</key><data>AAEC</data>\n"
                               "<key>Sizes</key><array>\n<string>50</string>\n"
                               "<dict>\n<key>w</key><integer>10</integer>\n</dict>\n</array>\n"
                               "<key>Empty</key><dict/>\n"
                               "</dict>\n");
    plist store(file("p.plist"));
    // The writer escapes the < but leaves the ampersand as it was stored, as the expected Title
    // line shows.
    store.root->SetString("Title", "a<b & c");
    store.Save();
    EXPECT_EQ(fileLines(path("p.plist")), (QStringList{"<dict>",
                                                       "\t<key>PopFormat</key>",
                                                       "\t<integer>2</integer>",
                                                       "\t<key>AutoUpdates</key>",
                                                       "\t<true/>",
                                                       "\t<key>Title</key>",
                                                       "\t<string>a&lt;b & c</string>",
                                                       "\t<key>Icon</key>",
                                                       "\t<data>",
                                                       "\tAAEC",
                                                       "\t</data>",
                                                       "\t<key>Sizes</key>",
                                                       "\t<array>",
                                                       "\t\t<string>50</string>",
                                                       "\t\t<dict>",
                                                       "\t\t\t<key>w</key>",
                                                       "\t\t\t<integer>10</integer>",
                                                       "\t\t</dict>",
                                                       "\t</array>",
                                                       "\t<key>Empty</key>",
                                                       "\t<dict/>",
                                                       // As the file had no plist element.
                                                       "</dict>"}));
}

TEST(plistWriter, ElementsByTypeName)
{
    plistDict node;
    // The type name picks the element. A boolean of any spelling gives true only for TRUE (yes and
    // empty give false), another type keeps its spelling as the tag name, and a string escapes <
    // and > but not &. A CR inside a value stays as it is.
    const struct
    {
        const char *key, *type, *value, *line;
    } cases[] = {
        {"a<b", "string", "a<b>", "<string>a&lt;b&gt;</string>"},
        {"amp", "string", "x & y", "<string>x & y</string>"},
        {"t", "boolean", "TRUE", "<true/>"},
        {"f", "boolean", "yes", "<false/>"},
        {"blank", "Boolean", "", "<false/>"},
        {"d", "double", "2.5", "<double>2.5</double>"},
        {"i", "Integer", "3", "<Integer>3</Integer>"},
        {"cr", "string", "one\rtwo\r", "<string>one\rtwo\r</string>"},
    };
    QStringList expected;
    for (const auto &c : cases) {
        node.types.Set(c.key, c.type);
        node.values.Set(c.key, c.value);
        expected << QString("\t<key>") + c.key + "</key>" << QString("\t") + c.line;
    }
    // Depth 1 puts one tab before each line.
    EXPECT_EQ(written(node, 1), expected);

    // The node read here holds no keys, so no key lines are written, and DICT comes out in lower
    // case.
    const auto array = readNode("<DICT/>\n<array/>\n<data>\nAA\n</data>\n</array>\n", true);
    EXPECT_EQ(written(*array, 2),
              (QStringList{"\t\t<dict/>", "\t\t<array/>", "\t\t<data>", "\t\tAA", "\t\t</data>"}))
        << "no key lines in an array; tags of dicts in lower case";
}

TEST(plistWriter, ManyChildrenInTheirOrder)
{
    // Enough children that the writer looks them up through an index.
    QByteArray body;
    QStringList expected;
    // Thirty keys k0 to k29, each holding an array with one integer, written as four lines each.
    for (int i = 0; i < 30; ++i) {
        body += "<key>k" + QByteArray::number(i) + "</key>\n<array>\n<integer>" + QByteArray::number(i) +
                "</integer>\n</array>\n";
        expected << QString("<key>k%1</key>").arg(i) << "<array>" << QString("\t<integer>%1</integer>").arg(i)
                 << "</array>";
    }
    // A second k3 with an array of true. The body has no opening dict line, only the closing one.
    body += "<key>k3</key>\n<array>\n<true/>\n</array>\n</dict>\n";
    // k3's integer line is at index 14, so index 16 is k4's key line. The second k3 block is
    // expected there, right after the first k3 block and not at the end.
    expected.insert(expected.indexOf("\t<integer>3</integer>") + 2,
                    QStringList({"<key>k3</key>", "<array>", "\t<true/>", "</array>"}).join("\n"));
    EXPECT_EQ(written(*readNode(body)).join("\n"), expected.join("\n"))
        << "a key read twice has each of its arrays written after a key line of its own";
}

// A key that a dictionary holds twice, each time with a dict or an array:
// each is written after a key line of its own and with its own tags, as it
// was read. So the store reads back all it held, and any reader takes the
// file, reading the last of them as it read the original.
TEST_F(plistTest, AKeyHeldTwiceIsWrittenAsItWasRead)
{
    const QByteArray array = "\t<array>\n\t\t<string>a</string>\n\t</array>\n";
    const QByteArray dict = "\t<dict>\n\t\t<key>x</key>\n\t\t<array/>\n\t</dict>\n";
    const struct
    {
        const char *what;
        QByteArray first, second;
    } cases[] = {
        {"an array, then a dict", array, dict},
        {"a dict, then an array", dict, array},
        {"two dicts", dict, "\t<dict/>\n"},
        {"an empty array, then a dict", "\t<array/>\n", dict},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The same key k twice, then a key after it, inside the shared header and closing lines.
        // The first save must write these bytes back unchanged.
        const QByteArray contents = PlistHeader + ("\t<key>k</key>\n" + c.first) + "\t<key>k</key>\n" +
                                    c.second + "\t<key>after</key>\n\t<true/>\n</dict>\n</plist>\n";
        writeFile(path("p.plist"), contents);
        plist(file("p.plist")).Save();
        EXPECT_EQ(readFile(path("p.plist")), contents);

        // Both files go to the binary form, and equal bytes show that the converter keeps only the
        // second value under k.
        ASSERT_TRUE(PropertyListConverter::ToBinary(file("p.plist"))) << "another reader takes it";
        writeFile(path("last.plist"), PlistHeader + ("\t<key>k</key>\n" + c.second) +
                                          "\t<key>after</key>\n\t<true/>\n</dict>\n</plist>\n");
        ASSERT_TRUE(PropertyListConverter::ToBinary(file("last.plist")));
        EXPECT_EQ(readFile(path("p.plist")), readFile(path("last.plist"))) << "and reads the last of them";
    }
}

TEST(plistWriter, IndentationStopsGrowingAtSixtyFourTabs)
{
    // A deep file grows in proportion to its depth, and reads back the same.
    const int depth = 1000;
    QByteArray body;
    // Each level adds a key, an array and a dict inside it, a thousand levels deep, ending in a
    // leaf boolean.
    for (int i = 0; i < depth; ++i)
        body += "<key>k</key>\n<array>\n<dict>\n";
    const auto node = readNode(body + "<key>leaf</key>\n<true/>\n");
    const QStringList lines = written(*node, 1);
    // The opening lines of level n: key and array at 1 + 2n tabs, the dict inside at 2 + 2n.
    QList<qsizetype> tabs, expected;
    // Level n is i / 3. i % 3 == 2 marks the dict line, which takes one tab more. For example,
    // level 31 gives 63 tabs for key and array and 64 for the dict, and from level 32 every line
    // stays at 64.
    for (qsizetype i = 0; i < 3 * depth; ++i) {
        tabs << std::find_if(lines[i].begin(), lines[i].end(), [](QChar c) { return c != u'\t'; }) -
                    lines[i].begin();
        expected << std::min<qsizetype>(1 + 2 * (i / 3) + (i % 3 == 2), 64);
    }
    EXPECT_EQ(tabs, expected);
    qsizetype bytes = 0;
    for (const QString &line : lines)
        bytes += line.size() + 1;
    // The bound allows about 80 bytes for each of five lines a level, 400000 bytes in all; at 64
    // tabs a line is well under that.
    EXPECT_LT(bytes, depth * 5 * 80) << "three opening and two closing lines a level";
    // Reading the written lines and writing them again gives the same lines.
    EXPECT_EQ(written(*readNode(lines.join("\n").toUtf8()), 1), lines);
}

TEST_F(plistTest, NeitherFileExists)
{
    plist store(file("p.plist"), file("fallback.plist"));
    EXPECT_TRUE(store.error);
    // The message names the fallback, the last file looked for.
    EXPECT_EQ(store.errorMessage, path("fallback.plist") + " does not exist");
    EXPECT_EQ(store.root->name, "root");
    EXPECT_EQ(store.root->count(), 0);
    EXPECT_FALSE(store.isBinary);

    // The getter clears the error, and a missing key is added with true, as the saved file shows.
    store.root->GetBoolean("AutoUpdates");
    EXPECT_FALSE(store.error) << "the root reports to its plist";
    // The save goes to the first choice; the fallback is neither created nor written.
    store.Save();
    EXPECT_EQ(fileLines(path("p.plist")),
              NewFileHeaders + QStringList({"\t<key>AutoUpdates</key>", "\t<true/>", "</dict>", "</plist>"}));
    EXPECT_FALSE(file("fallback.plist").Exists());
}

TEST_F(plistTest, AFallbackInTheXmlFormIsReadAndLeftAlone)
{
    const QByteArray fallback = readFile(Fixture);
    writeFile(path("fallback.plist"), fallback);
    plist store(file("p.plist"), file("fallback.plist"));
    EXPECT_FALSE(store.error);
    EXPECT_EQ(store.root->GetInteger("PopFormat"), 4);
    store.root->SetInteger("PopFormat", 5);
    store.Save();
    // The fallback stays byte for byte as it was; only the first choice is written.
    EXPECT_EQ(readFile(path("fallback.plist")), fallback);
    const QStringList saved = fileLines(path("p.plist"));
    // The new file starts with the fallback's four header lines.
    EXPECT_EQ(saved.mid(0, 4), fileLines(Fixture).mid(0, 4)) << "the fallback's header lines";
    EXPECT_TRUE(saved.contains("\t<integer>5</integer>"));
}

TEST_F(plistTest, HeaderLines)
{
    // Each case holds a file's bytes and the header lines a save should keep: every line up to the
    // one that opens the root dictionary.
    const QStringList added = {"\t<key>x</key>", "\t<string>s</string>"};
    const struct
    {
        const char *what;
        QByteArray bytes;
        QStringList headers;
    } cases[] = {
        {"the first line opens the dictionary", "<dict>\n<key>a</key>\n<true/>\n</dict>\n", {"<dict>"}},
        {"dictionary line in capitals", "<?xml?>\n<DICT>\n</dict>\n", {"<?xml?>", "<DICT>"}},
        {"own lines kept, lines after the end dropped",
         "<?xml version=\"1.0\"?>\n<!-- mine -->\n<!DOCTYPE x>\n<plist "
         "version=\"1.0\">\n<dict>\n</dict>\n</plist>\n"
         "<extra/>\n",
         {"<?xml version=\"1.0\"?>", "<!-- mine -->", "<!DOCTYPE x>", "<plist version=\"1.0\">", "<dict>"}},
        {"a comment over lines",
         "<!-- <array>\n<dict> -->\n<dict>\n</dict>\n",
         {"<!-- <array>", "<dict> -->", "<dict>"}},
        {"indented dictionary line", "<plist>\n\t<dict>\n<key>a</key>\n<true/>\n", {"<plist>", "\t<dict>"}},
        {"all on one line",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><true/></dict></plist>",
         {"<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"}},
        {"empty dictionary", "<plist>\n  <DICT/></plist>\n", {"<plist>", "  <dict>"}},
        {"empty file", "", NewFileHeaders},
        {"nothing but blanks", " \r\n\t\n", NewFileHeaders},
    };
    for (const auto &c : cases) {
        writeFile(path("p.plist"), c.bytes);
        plist store(file("p.plist"));
        EXPECT_FALSE(store.error) << c.what;
        EXPECT_EQ(store.root->name, "root") << c.what;
        // Storing a string and then reading it as a boolean reports the type mismatch without an
        // error about the file.
        store.root->SetString("x", "s");
        store.root->GetBoolean("x");
        EXPECT_EQ(store.errorMessage, "Type Mismatch: x is a string") << c.what;
        store.Save();
        // An existing entry a stays before the added string.
        const QStringList entries =
            c.bytes.contains("<key>a</key>") ? QStringList{"\t<key>a</key>", "\t<true/>"} + added : added;
        // A file closes the plist element it opened, and only that.
        const QStringList end = c.headers.join("").contains("<plist") ? QStringList{"</dict>", "</plist>"}
                                                                      : QStringList{"</dict>"};
        EXPECT_EQ(fileLines(path("p.plist")).join("\n"), (c.headers + entries + end).join("\n")) << c.what;
    }
}

TEST_F(plistTest, AnEmptyDictionaryOfOtherToolsSavesAsANormalFile)
{
    // Written so by python's plistlib and by libplist's plistutil alike.
    writeFile(path("p.plist"), readFile(BRISKO_FIXTURES "/empty-dict.plist"));
    // The file parses into a root with no entries.
    plist store(file("p.plist"));
    EXPECT_FALSE(store.error);
    EXPECT_TRUE(store.root->GetBoolean("AutoUpdates"));
    store.Save();
    const QStringList saved = fileLines(path("p.plist"));
    // The first three header lines come from the file. After them, the empty dictionary is written
    // as an opening and closing pair around the new entry.
    EXPECT_EQ(saved.mid(3),
              (QStringList{"<dict>", "\t<key>AutoUpdates</key>", "\t<true/>", "</dict>", "</plist>"}));
    // Read back, the value is true, even with a default of false.
    EXPECT_TRUE(plist(file("p.plist")).root->GetBoolean("AutoUpdates", false));
}

TEST_F(plistTest, AFileOnOneLineKeepsItsTree)
{
    // plistlib's output without the blanks between its elements.
    const QString compact = QStringLiteral(BRISKO_FIXTURES "/compact.plist");
    writeFile(path("p.plist"), readFile(compact));
    plist store(file("p.plist"));
    ASSERT_FALSE(store.error) << store.errorMessage.toStdString();
    EXPECT_FALSE(store.root->GetBoolean("AutoUpdates"));
    EXPECT_EQ(store.root->GetInteger("PopFormat"), 4);
    EXPECT_EQ(store.root->child("Recent")->count(), 3);
    store.Save();
    // The first line is left out of the check.
    for (const QString &line : fileLines(path("p.plist")).mid(1))
        EXPECT_FALSE(line.contains("><")) << "one element per line: " << line.toStdString();

    // Another reader sees the same tree in both.
    writeFile(path("original.plist"), readFile(compact));
    // Equal binary files from the original and from the save show that the converter reads the
    // same tree from both.
    ASSERT_TRUE(PropertyListConverter::ToBinary(file("original.plist")));
    ASSERT_TRUE(PropertyListConverter::ToBinary(file("p.plist")));
    EXPECT_EQ(readFile(path("p.plist")), readFile(path("original.plist")));
}

TEST_F(plistTest, AFileWithoutAPropertyListIsSetAsideAndANewOneStarted)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"binary junk", QByteArray("\x00\x01\xff\n\x7f<", 6)},
        {"text", "AutoUpdates = false\n"},
        {"an array at the top",
         "<plist version=\"1.0\">\n<array>\n<dict>\n<key>a</key>\n<true/>\n</dict>\n</array>\n</plist>\n"},
        {"a plist element that ends at once", "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"/>\n"},
    };
    // Each case's file goes to the next free aside name, because the names used before it are
    // still taken.
    const QStringList asides = {"p.plist.unreadable", "p.plist.unreadable-2", "p.plist.unreadable-3",
                                "p.plist.unreadable-4"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        writeFile(path("p.plist"), c.bytes);
        plist store(file("p.plist"));
        EXPECT_TRUE(store.error) << c.what;
        EXPECT_EQ(store.errorMessage, "Not a plist file") << c.what;
        // The set-aside file keeps the bytes exactly, and the file's own name is left free.
        EXPECT_EQ(readFile(path(asides[i])), c.bytes) << c.what << ": set aside as it was";
        EXPECT_FALSE(file("p.plist").Exists()) << c.what;

        // A new, empty root has replaced the one that failed to load. Reading a missing key clears
        // the error.
        EXPECT_FALSE(store.root->GetBoolean("AutoUpdates", false)) << c.what;
        EXPECT_FALSE(store.error) << c.what << ": the new root reports to its plist";
        store.Save();
        EXPECT_EQ(fileLines(path("p.plist")),
                  NewFileHeaders +
                      QStringList({"\t<key>AutoUpdates</key>", "\t<false/>", "</dict>", "</plist>"}))
            << c.what;
        // The newly written file loads without error.
        EXPECT_FALSE(plist(file("p.plist")).error) << c.what;
    }
    for (const QString &aside : asides)
        EXPECT_TRUE(file(aside).Exists())
            << "no file set aside earlier is overwritten: " << aside.toStdString();
}

TEST_F(plistTest, AFallbackWithoutAPropertyListStaysWhereItIs)
{
    writeFile(path("fallback.plist"), "junk\n");
    plist store(file("p.plist"), file("fallback.plist"));
    EXPECT_EQ(store.errorMessage, "Not a plist file");
    store.Save();
    // The fallback is neither set aside nor written; only the first choice gets the new, empty
    // file.
    EXPECT_EQ(readFile(path("fallback.plist")), "junk\n");
    EXPECT_FALSE(file("fallback.plist.unreadable").Exists());
    EXPECT_EQ(fileLines(path("p.plist")), NewFileHeaders + QStringList({"</dict>", "</plist>"}));
}

TEST_F(plistTest, AFileThatCannotBeSetAsideIsNeverWrittenOver)
{
    writeFile(path("p.plist"), "junk\n");
    writeFile(path("p.plist.unreadable"), "");
    // The aside name and every numbered name from 2 to 100 are all taken.
    for (int n = 2; n <= 100; ++n)
        writeFile(path(QString("p.plist.unreadable-%1").arg(n)), "");
    plist store(file("p.plist"));
    EXPECT_EQ(store.errorMessage, "Not a plist file");
    store.root->SetBoolean("AutoUpdates", false);
    store.Save();
    EXPECT_TRUE(store.error);
    EXPECT_EQ(store.errorMessage, "Could not open file for saving");
    // The save is refused rather than written over a file that could not be moved away.
    EXPECT_EQ(readFile(path("p.plist")), "junk\n");
}

// A pipe or a device under the file's name is no property list. It is
// looked at without waiting or reading without end, stays where it is, and
// is never written over: saves go nowhere. As a fallback it is left alone.
TEST_F(plistTest, APipeOrADeviceIsNeitherReadNorMovedNorWritten)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.plist")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.plist")));
    // Lets go of a reader that waits on the pipe, so that the test fails
    // rather than hangs.
    std::atomic<bool> done = false, waited = false;
    // Waits up to 500 × 10 ms, five seconds in all. If the cases are still running by then, it
    // opens the pipe for writing without blocking. On a FIFO that open fails when nothing holds
    // the read end, so success means a reader was waiting, and the open lets it go.
    std::thread watchdog([&] {
        for (int i = 0; i < 500 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int fd =
            done ? -1 : ::open(QFile::encodeName(path("pipe.plist")).constData(), O_WRONLY | O_NONBLOCK);
        waited = fd >= 0;
        if (fd >= 0)
            ::close(fd);
    });
    // A FIFO and a link to a device: both are reported as no property list. Neither is set aside,
    // and saves to them fail.
    for (const char *name : {"pipe.plist", "zero.plist"}) {
        plist store(file(name));
        EXPECT_EQ(store.errorMessage, "Not a plist file") << name;
        store.root->SetBoolean("AutoUpdates", false);
        store.Save();
        EXPECT_EQ(store.errorMessage, "Could not open file for saving") << name;
        EXPECT_FALSE(file(QString(name) + ".unreadable").Exists()) << name;
    }
    // As a fallback the pipe is left alone, and the save writes an empty new file to the first
    // choice.
    plist fallback(file("p.plist"), file("pipe.plist"));
    EXPECT_EQ(fallback.errorMessage, "Not a plist file");
    fallback.Save();
    EXPECT_EQ(fileLines(path("p.plist")), NewFileHeaders + QStringList({"</dict>", "</plist>"}));
    done = true;
    watchdog.join();
    EXPECT_FALSE(waited) << "a reader waited on the pipe";
    // The pipe is still a FIFO and the link still points at the device.
    struct stat info = {};
    EXPECT_TRUE(::lstat(QFile::encodeName(path("pipe.plist")).constData(), &info) == 0 &&
                S_ISFIFO(info.st_mode));
    EXPECT_EQ(QFile::symLinkTarget(path("zero.plist")), "/dev/zero");
}

// A name held by a link that leads nowhere is taken all the same: the file
// goes to the next name, and saves work again.
TEST_F(plistTest, ALinkThatLeadsNowhereTakesItsName)
{
    // A dangling link already holds the first aside name.
    writeFile(path("p.plist"), "junk\n");
    ASSERT_TRUE(QFile::link(path("gone"), path("p.plist.unreadable")));
    plist store(file("p.plist"));
    // The dangling link counts as taken, so the file goes to -2, and the link itself is not
    // touched.
    EXPECT_EQ(readFile(path("p.plist.unreadable-2")), "junk\n");
    EXPECT_EQ(QFile::symLinkTarget(path("p.plist.unreadable")), path("gone"));
    store.root->SetBoolean("AutoUpdates", false);
    store.Save();
    EXPECT_EQ(store.errorMessage, "");
    EXPECT_FALSE(plist(file("p.plist")).root->GetBoolean("AutoUpdates"));
}

// Root reads a file without read permission all the same: the case runs as
// an ordinary user, in a child process of its own, whose exit code is the
// number of checks that went wrong. The child ran the test from its start in
// a folder of its own, which std::exit does not remove: it tidies it up,
// with its rights back.
TEST_F(plistTest, AFileWithoutReadPermissionIsSetAside)
{
    writeFile(path("p.plist"), "<dict>\n<key>a</key>\n<true/>\n</dict>\n");
    // Only the owner's write bit is left, so an ordinary user cannot read the file.
    QFile::setPermissions(path("p.plist"), QFile::WriteOwner);
    // The ordinary user that root runs the case as moves and writes files in the folder.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), OrdinaryUserId, OrdinaryGroupId), 0);
    }
    expectAsOrdinaryUser(dir, QString(), [this] {
        // If the file is readable, the case would prove nothing; the 1 returned counts as one
        // failed check.
        if (QFile f(path("p.plist")); f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "this user reads the file all the same";
            return 1;
        }
        plist store(file("p.plist"));
        EXPECT_EQ(store.errorMessage, "Not a plist file");
        store.Save();
        // The file is set aside, and an empty new file takes its name.
        EXPECT_TRUE(file("p.plist.unreadable").Exists());
        EXPECT_EQ(fileLines(path("p.plist")), NewFileHeaders + QStringList({"</dict>", "</plist>"}));
        return 0;
    });
}

TEST_F(plistTest, FilesInOtherEncodingsAreReadAndSavedInUtf8)
{
    const QString cafe = QString::fromUtf8("caf\xc3\xa9");
    const QString body = "<?xml version=\"1.0\" encoding=\"%1\"?>\n<plist version=\"1.0\">\n<dict>\n"
                         "\t<key>%2</key>\n\t<string>%2</string>\n</dict>\n</plist>\n";
    // Encodes the text with a byte order mark first.
    auto encoded = [](const char *encoding, const QString &text) {
        QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
        return QByteArray(encoder.encode(text));
    };
    const struct
    {
        const char *declared;
        QByteArray bytes;
    } cases[] = {
        {"ISO-8859-1", body.arg("ISO-8859-1", cafe).toLatin1()},
        {"UTF-16", encoded("UTF-16LE", body.arg("UTF-16", cafe))},
        {"UTF-16", encoded("UTF-16BE", body.arg("UTF-16", cafe))},
    };
    for (const auto &c : cases) {
        writeFile(path("p.plist"), c.bytes);
        plist store(file("p.plist"));
        EXPECT_FALSE(store.error) << c.declared << store.errorMessage.toStdString();
        EXPECT_EQ(store.root->GetString(cafe), cafe) << c.declared;
        store.Save();
        // The save rewrites both the bytes and the declaration as UTF-8.
        EXPECT_EQ(readFile(path("p.plist")), body.arg("UTF-8", cafe).toUtf8()) << c.declared;
    }
}

// A second Load starts from nothing: one header block, the error, the form
// and the search of the file it reads, and nothing of the one before.
TEST_F(plistTest, LoadingAgainForgetsTheFileBefore)
{
    const QByteArray xml = stringsFile(3);
    writeFile(path("p.plist"), xml);
    writeFile(path("binary.plist"), readFile(Fixture));
    ASSERT_TRUE(PropertyListConverter::ToBinary(file("binary.plist")));
    // The binary file, with a fallback that does not exist. The Find call leaves search state for
    // the next Load to clear.
    plist store(file("binary.plist"), file("missing.plist"));
    ASSERT_TRUE(store.isBinary);
    ASSERT_TRUE(store.Find("4"));
    // Neither file exists, so the binary form, the original file, the found dict and the error
    // message from before are all reset.
    store.Load(file("none.plist"), file("missing.plist"));
    EXPECT_FALSE(store.isBinary);
    EXPECT_TRUE(store.org.IsNull());
    EXPECT_EQ(store.foundDict, nullptr);
    EXPECT_EQ(store.errorMessage, path("missing.plist") + " does not exist");
    // Loading a good file clears the error left by the load before.
    store.Load(file("p.plist"), file("missing.plist"));
    EXPECT_FALSE(store.error);
    EXPECT_EQ(store.errorMessage, "");
    store.Save();
    // The save writes the loaded XML exactly, with one header block.
    EXPECT_EQ(readFile(path("p.plist")), xml);
    EXPECT_EQ(readFile(path("binary.plist")).left(6), "bplist") << "the file read first is not written";
}

TEST_F(plistTest, SavingTwiceWritesTheSameFile)
{
    writeFile(path("p.plist"), readFile(Fixture));
    plist store(file("p.plist"));
    store.Save();
    const QByteArray first = readFile(path("p.plist"));
    store.Save();
    EXPECT_EQ(readFile(path("p.plist")), first);
}

TEST_F(plistTest, FilesOfOtherToolsComeBackTheSame)
{
    // As another program wrote it, and as the conversion from the binary form writes it.
    writeFile(path("xml.plist"), readFile(Fixture));
    // The same fixture, converted to the binary form.
    writeFile(path("binary.plist"), readFile(Fixture));
    ASSERT_TRUE(PropertyListConverter::ToBinary(file("binary.plist")));
    for (const char *name : {"xml.plist", "binary.plist"}) {
        plist first(file(name));
        ASSERT_FALSE(first.error) << name << first.errorMessage.toStdString();
        // Only the conversion decodes character references.
        const bool binary = QString(name) == "binary.plist";
        EXPECT_EQ(first.root->GetString("Title"),
                  QString::fromUtf8(binary ? "Caf\xc3\xa9 / Caf\xc3\xa9" : "Caf&#233; / Caf\xc3\xa9"))
            << name;
        EXPECT_EQ(first.root->GetBoolean("AutoUpdates"), false) << name;
        const QStringList tree = written(*first.root);
        // The tree as written escapes & and < in the string, whichever form it was read from.
        EXPECT_TRUE(tree.contains("\t\t<string>Tom &amp; Jerry &lt;3</string>")) << name;
        first.Save();
        plist second(file(name));
        EXPECT_FALSE(second.error) << name;
        // Saving and reading again gives the same tree, and a binary file stays binary.
        EXPECT_EQ(written(*second.root), tree) << name;
        EXPECT_EQ(second.isBinary, binary);
    }
    EXPECT_TRUE(readFile(path("binary.plist")).startsWith("bplist00"));
}

TEST_F(plistTest, LineBreaksInTheBinaryFormComeBackExactly)
{
    // Both files hold LF, CR LF and CR in values, a key holding a LF and a
    // value whose second line begins with a tab. The library writes the same
    // tree as the second file's bytes.
    const QByteArray expected = readFile(QStringLiteral(BRISKO_FIXTURES "/line-breaks-plistutil.plist"));
    for (const char *name : {"line-breaks-plistlib.plist", "line-breaks-plistutil.plist"}) {
        writeFile(path(name), readFile(QStringLiteral(BRISKO_FIXTURES "/") + name));
        // Two runs, so a file the store has already saved once must also come back unchanged.
        for (int run = 1; run <= 2; ++run) {
            plist store(file(name));
            ASSERT_FALSE(store.error) << name << store.errorMessage.toStdString();
            EXPECT_EQ(store.root->GetString("lf"), "one\rtwo") << "a line break reads as CR";
            store.Save();
            EXPECT_FALSE(store.error) << name << store.errorMessage.toStdString();
            // Comparing in hex makes a difference in line-end bytes readable when the check fails.
            EXPECT_EQ(readFile(path(name)).toHex(), expected.toHex()) << name << " after save " << run;
        }
    }
}

TEST_F(plistTest, TheBinaryFormGoesThroughAWorkingCopy)
{
    writeFile(path("fallback.plist"), readFile(Fixture));
    ASSERT_TRUE(PropertyListConverter::ToBinary(file("fallback.plist")));
    // A stale file under the working copy's name, so the load must replace it.
    writeFile(path("fallback.plist temp"), "stale");

    // The first choice does not exist, so the binary fallback is read.
    plist store(file("brisko210.plist"), file("fallback.plist"));
    ASSERT_FALSE(store.error) << store.errorMessage.toStdString();
    EXPECT_TRUE(store.isBinary);
    EXPECT_EQ(store.org, file("fallback.plist"));
    EXPECT_EQ(store.root->GetInteger("PopFormat"), 4);
    // At load, the working copy is rewritten in the XML form.
    EXPECT_TRUE(readFile(path("fallback.plist temp")).startsWith("<?xml"));

    store.root->SetInteger("PopFormat", 7);
    // A binary fallback is saved in place, in the binary form, along with its working copy. The
    // first choice is never created.
    store.Save();
    EXPECT_FALSE(store.error);
    EXPECT_TRUE(readFile(path("fallback.plist")).startsWith("bplist00"));
    EXPECT_TRUE(readFile(path("fallback.plist temp")).startsWith("bplist00"));
    EXPECT_FALSE(file("brisko210.plist").Exists());
    EXPECT_EQ(plist(file("fallback.plist")).root->GetInteger("PopFormat"), 7);

    // Save(true) removes the working copy, and Cleanup after it leaves the binary file.
    store.Save(true);
    EXPECT_FALSE(file("fallback.plist temp").Exists());
    EXPECT_TRUE(readFile(path("fallback.plist")).startsWith("bplist00"));
    store.Cleanup();
    store.Save();
    EXPECT_TRUE(file("fallback.plist temp").Exists()) << "a later save makes the working copy again";
}

TEST_F(plistTest, ALargeBinaryArrayLoadsWhole)
{
    QByteArray xml = "<plist version=\"1.0\">\n<dict>\n\t<key>records</key>\n\t<array>\n";
    // 20000 dicts, each with an integer n and a string t, inside one array.
    for (int i = 0; i < 20000; ++i)
        xml += "\t\t<dict>\n\t\t\t<key>n</key>\n\t\t\t<integer>" + QByteArray::number(i) +
               "</integer>\n\t\t\t<key>t</key>\n\t\t\t<string>x" + QByteArray::number(i) +
               "</string>\n\t\t</dict>\n";
    writeFile(path("big.plist"), xml + "\t</array>\n</dict>\n</plist>\n");
    ASSERT_TRUE(PropertyListConverter::ToBinary(file("big.plist")));

    plist store(file("big.plist"));
    ASSERT_FALSE(store.error) << store.errorMessage.toStdString();
    plistDict *records = store.root->child("records");
    ASSERT_TRUE(records);
    ASSERT_EQ(records->count(), 20000);
    // The first, second, a middle and the last element each hold their own values.
    for (int i : {0, 1, 12345, 19999}) {
        EXPECT_EQ(records->index(i)->GetInteger("n"), i);
        EXPECT_EQ(records->index(i)->GetString("t"), "x" + QString::number(i));
    }
}

TEST_F(plistTest, CleanupOfAnXmlFileDeletesNothing)
{
    writeFile(path("p.plist"), readFile(Fixture));
    plist store(file("p.plist"));
    // An XML file has no working copy, so neither Save(true) nor Cleanup removes anything.
    store.Save(true);
    store.Cleanup();
    EXPECT_TRUE(file("p.plist").Exists());
}

TEST_F(plistTest, AFailedConversionLosesNothing)
{
    // A tree that the binary form cannot take (a bare ampersand is no XML):
    // the file that was read stays as it was.
    writeFile(path("p.plist"), readFile(Fixture));
    ASSERT_TRUE(PropertyListConverter::ToBinary(file("p.plist")));
    const QByteArray binary = readFile(path("p.plist"));
    plist store(file("p.plist"));
    ASSERT_FALSE(store.error);
    // A bare ampersand, which the writer keeps as it was stored.
    store.root->SetString("Title", "this & that");
    store.Save();
    EXPECT_TRUE(store.error);
    EXPECT_EQ(store.errorMessage, "Could not convert file to the binary form");
    // The failed conversion leaves the binary file's bytes untouched.
    EXPECT_EQ(readFile(path("p.plist")), binary);
}

// A file that looks binary but that the store cannot take is set aside as
// it is, as a file without a property list is, and a new file in the XML
// form keeps the choices made from then on. A fallback stays where it is.
TEST_F(plistTest, ABinaryFileTheStoreCannotTakeIsSetAside)
{
    using namespace BinaryPlist;
    // The binary form of an array at the top. The bytes are empty if conversion fails, which the
    // check in the loop below catches.
    const QByteArray list = [this] {
        writeFile(path("list.plist"),
                  "<plist version=\"1.0\">\n<array>\n\t<string>a</string>\n</array>\n</plist>\n");
        return PropertyListConverter::ToBinary(file("list.plist")) ? readFile(path("list.plist"))
                                                                   : QByteArray();
    }();
    // Reported for input the converter fails on. An array at the top converts, but then is
    // reported as no property list.
    const QString unconverted = "Could not convert file to the XML form";
    const struct
    {
        const char *what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"not binary after all", "BPLIST00 but not really\n<dict>\n<key>a</key>\n<true/>\n</dict>\n",
         unconverted},
        {"an array at the top", list, "Not a plist file"},
        {"a text the library cuts at its NUL",
         readFile(QStringLiteral(BRISKO_FIXTURES "/binary-nul-plistlib.plist")), unconverted},
        {"nesting that would overflow the library's stack", nested(40000), unconverted},
        {"a text of bytes that are no UTF-8", BinaryPlist::file({entry(1, 2), ascii("a"), ascii("caf\xe9")}),
         unconverted},
        {"a key of bytes that are no UTF-8", BinaryPlist::file({entry(1, 2), ascii("k\xff"), ascii("x")}),
         unconverted},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.isEmpty());
        // Frees the first aside name, so each case's file goes to that name.
        QFile::remove(path("p.plist.unreadable"));
        writeFile(path("p.plist"), c.bytes);
        plist store(file("p.plist"));
        EXPECT_FALSE(store.isBinary);
        EXPECT_EQ(store.errorMessage, c.message);
        EXPECT_EQ(readFile(path("p.plist.unreadable")), c.bytes);
        EXPECT_FALSE(file("p.plist").Exists());
        // No working copy is left behind.
        EXPECT_FALSE(file("p.plist temp").Exists());
        EXPECT_EQ(store.root->count(), 0);
        store.root->SetBoolean("AutoUpdates", false);
        store.Save();
        // The save writes a new XML file with the entry stored after the failed load.
        EXPECT_FALSE(store.error) << store.errorMessage.toStdString();
        EXPECT_EQ(fileLines(path("p.plist")),
                  NewFileHeaders +
                      QStringList({"\t<key>AutoUpdates</key>", "\t<false/>", "</dict>", "</plist>"}));
    }

    // The deep nesting, this time as a fallback with no first choice.
    writeFile(path("fallback.plist"), nested(40000));
    QFile::remove(path("p.plist"));
    plist store(file("p.plist"), file("fallback.plist"));
    EXPECT_EQ(store.errorMessage, unconverted);
    store.Save();
    // The fallback stays as it was, is not set aside, and the save writes an empty new file to the
    // first choice.
    EXPECT_EQ(readFile(path("fallback.plist")), nested(40000));
    EXPECT_FALSE(file("fallback.plist.unreadable").Exists());
    EXPECT_EQ(fileLines(path("p.plist")), NewFileHeaders + QStringList({"</dict>", "</plist>"}));
}

// A working copy that cannot be written is no reason to set the file aside:
// the file is read all the same and stays as it is, and a save replaces it
// once one can write the working copy again.
TEST_F(plistTest, AFolderUnderTheWorkingCopysNameLeavesTheFileWhereItIs)
{
    writeFile(path("p.plist"), readFile(Fixture));
    ASSERT_TRUE(PropertyListConverter::ToBinary(file("p.plist")));
    const QByteArray binary = readFile(path("p.plist"));
    // A folder, with a file inside, under the working copy's name.
    ASSERT_TRUE(QDir().mkpath(path("p.plist temp/inside")));

    plist store(file("p.plist"));
    EXPECT_TRUE(store.isBinary);
    // The error concerns only the working copy: the tree is read all the same, the file remains
    // where it was, and nothing is set aside.
    EXPECT_TRUE(store.error);
    EXPECT_EQ(store.errorMessage, "Could not write " + path("p.plist temp"));
    EXPECT_EQ(store.root->GetInteger("PopFormat"), 4);
    EXPECT_EQ(readFile(path("p.plist")), binary);
    EXPECT_FALSE(file("p.plist.unreadable").Exists());

    store.root->SetInteger("PopFormat", 7);
    // Even Save(true) fails while the folder is there, and the binary file is left as it was.
    store.Save(true);
    EXPECT_EQ(store.errorMessage, "Could not open file for saving");
    EXPECT_EQ(readFile(path("p.plist")), binary) << "the file read stays as it was";
    EXPECT_TRUE(file("p.plist temp/inside").Directory()) << "the folder is not the store's";

    ASSERT_TRUE(QDir(path("p.plist temp")).removeRecursively());
    // With the folder gone, the save writes the binary form in place.
    store.Save();
    EXPECT_TRUE(readFile(path("p.plist")).startsWith("bplist00"));
    plist again(file("p.plist"));
    EXPECT_FALSE(again.error) << again.errorMessage.toStdString();
    EXPECT_TRUE(again.isBinary);
    EXPECT_EQ(again.root->GetInteger("PopFormat"), 7);
}

// Read from memory, the working copy is read as it is from its file, also
// where the store reads it again as XML (an empty key sends it there).
TEST_F(plistTest, AWorkingCopyInMemoryReadsAsItsFile)
{
    using namespace BinaryPlist;
    // A binary file whose one entry has an empty key.
    const QByteArray bytes = BinaryPlist::file({entry(1, 2), ascii(""), ascii("empty key")});
    writeFile(path("p.plist"), bytes);
    QStringList expected;
    {
        plist store(file("p.plist"));
        ASSERT_FALSE(store.error) << store.errorMessage.toStdString();
        expected = written(*store.root);
        store.Cleanup();
    }
    ASSERT_TRUE(expected.join("\n").contains("empty key"));
    ASSERT_TRUE(QDir().mkpath(path("p.plist temp/inside")));
    plist store(file("p.plist"));
    EXPECT_EQ(store.errorMessage, "Could not write " + path("p.plist temp"));
    EXPECT_TRUE(store.isBinary);
    // The second load, read from memory, gives the same tree, and the file stays unchanged.
    EXPECT_EQ(written(*store.root), expected);
    EXPECT_EQ(readFile(path("p.plist")), bytes);
}

// With the disk full at start, the binary file is read from memory and kept;
// saves fail while the disk is full and leave it alone, and replace it once
// there is room again.
TEST_F(plistTest, OnAFullDiskTheBinaryFileIsReadAndKept)
{
    if (!canMountSmallDisk())
        GTEST_SKIP() << "no file system of its own can be mounted here";
    const QByteArray binary = [this] {
        writeFile(path("binary.plist"), readFile(Fixture));
        return PropertyListConverter::ToBinary(file("binary.plist")) ? readFile(path("binary.plist"))
                                                                     : QByteArray();
    }();
    ASSERT_FALSE(binary.isEmpty());
    const QString disk = path("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    // Runs in a child process with its own mount. Exit codes 100 and 101 stand apart from
    // failed-check counts for setup that did not work.
    expectInChild(dir, QString(), disk, [&] {
        // A disk of 1 << 20 bytes, 1 MiB, filled with a filler file.
        if (!mountSmallDisk(disk, 1 << 20))
            return 100;
        const FolderItem prefs(disk + "/p.plist"), working(disk + "/p.plist temp");
        writeFile(prefs.AbsolutePath(), binary);
        if (!fillDisk(disk + "/filler"))
            return 101;
        {
            plist store(prefs);
            EXPECT_TRUE(store.isBinary);
            EXPECT_EQ(store.errorMessage, "Could not write " + working.AbsolutePath());
            EXPECT_EQ(store.root->GetInteger("PopFormat"), 4);
            EXPECT_EQ(readFile(prefs.AbsolutePath()), binary);
            EXPECT_FALSE(FolderItem(prefs.AbsolutePath() + ".unreadable").Exists());
            EXPECT_FALSE(working.Exists()) << "what could not be written whole is removed";

            store.root->SetInteger("PopFormat", 7);
            store.Save();
            // The save fails while the disk is full and leaves the binary file alone.
            EXPECT_EQ(store.errorMessage, "Could not write file");
            EXPECT_EQ(readFile(prefs.AbsolutePath()), binary);

            EXPECT_TRUE(QFile::remove(disk + "/filler"));
            // Once the filler is gone, the save writes the binary file and, with true, removes the
            // working copy.
            store.Save(true);
            EXPECT_FALSE(working.Exists());
        }
        plist again(prefs);
        EXPECT_FALSE(again.error) << again.errorMessage.toStdString();
        EXPECT_TRUE(again.isBinary);
        EXPECT_EQ(again.root->GetInteger("PopFormat"), 7);
        return 0;
    });
}

// Where the folder takes no new file, the binary file is read all the same
// and left as it is; a fallback there is read, and saves go to the first
// choice as they do for a fallback in the XML form.
TEST_F(plistTest, InAFolderThatTakesNoNewFileTheBinaryFileIsRead)
{
    writeFile(path("binary.plist"), readFile(Fixture));
    ASSERT_TRUE(PropertyListConverter::ToBinary(file("binary.plist")));
    const QByteArray binary = readFile(path("binary.plist"));
    const QString locked = path("locked"), open = path("open");
    ASSERT_TRUE(QDir().mkdir(locked) && QDir().mkdir(open));
    // The files are writable by anyone, but the folder is set read-only below, so no working copy
    // can be created beside them.
    for (const QString name : {"p.plist", "fallback.plist"}) {
        writeFile(locked + "/" + name, binary);
        ASSERT_EQ(::chmod(QFile::encodeName(locked + "/" + name).constData(), 0666), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    // The temporary folder must be traversable by the ordinary user.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    expectAsOrdinaryUser(dir, locked, [&] {
        {
            plist store(FolderItem(locked + "/p.plist"));
            EXPECT_TRUE(store.isBinary);
            EXPECT_EQ(store.errorMessage, "Could not write " + locked + "/p.plist temp");
            EXPECT_EQ(store.root->GetInteger("PopFormat"), 4);
            store.root->SetInteger("PopFormat", 7);
            // The save fails even though the file itself is writable, and the file stays
            // unchanged.
            store.Save();
            EXPECT_EQ(store.errorMessage, "Could not open file for saving");
            EXPECT_EQ(readFile(locked + "/p.plist"), binary);
        }
        {
            // The first choice is in the open folder, with the binary fallback in the locked one.
            plist store(FolderItem(open + "/p.plist"), FolderItem(locked + "/fallback.plist"));
            EXPECT_FALSE(store.isBinary);
            EXPECT_EQ(store.errorMessage, "Could not write " + locked + "/fallback.plist temp");
            EXPECT_EQ(store.root->GetInteger("PopFormat"), 4);
            store.root->SetInteger("PopFormat", 7);
            // Saved as XML to the first choice in the open folder; the fallback keeps its bytes.
            store.Save();
            EXPECT_EQ(readFile(locked + "/fallback.plist"), binary);
            plist again(FolderItem(open + "/p.plist"), FolderItem(locked + "/fallback.plist"));
            EXPECT_FALSE(again.error) << again.errorMessage.toStdString();
            EXPECT_EQ(again.root->GetInteger("PopFormat"), 7);
            // Loaded again, the first choice now exists, so it is read instead of the fallback.
            EXPECT_EQ(again.root->GetString("Title"), store.root->GetString("Title"));
        }
        return 0;
    });
}

// The working copy is made anew where a link stands under its name, at load
// and at each save: nothing is made or written where the link points. The
// file read may itself be a link, which its replacement follows.
TEST_F(plistTest, TheWorkingCopyIsNeverWrittenThroughALink)
{
    ASSERT_TRUE(QDir().mkdir(path("real")));
    writeFile(path("real/p.plist"), readFile(Fixture));
    ASSERT_TRUE(PropertyListConverter::ToBinary(file("real/p.plist")));
    ASSERT_TRUE(QFile::link(path("real/p.plist"), path("p.plist")));
    writeFile(path("victim"), "mine\n");
    // True only when the working copy's name holds a regular file, not a link.
    auto plainFile = [this] {
        struct stat info = {};
        return ::lstat(QFile::encodeName(path("p.plist temp")).constData(), &info) == 0 &&
               S_ISREG(info.st_mode);
    };

    // A dangling link under the working copy's name.
    ASSERT_TRUE(QFile::link(path("nowhere"), path("p.plist temp")));
    plist store(file("p.plist"));
    EXPECT_FALSE(store.error) << store.errorMessage.toStdString();
    EXPECT_EQ(store.root->GetInteger("PopFormat"), 4);
    EXPECT_FALSE(QFile::exists(path("nowhere")));
    // The load put a regular file in the link's place, and created nothing at the link's target.
    EXPECT_TRUE(plainFile());

    // At each save, the link is made again, once dangling and once pointing at an existing file.
    for (const char *target : {"nowhere", "victim"}) {
        QFile::remove(path("p.plist temp"));
        ASSERT_TRUE(QFile::link(path(target), path("p.plist temp")));
        store.root->SetString("Title", target);
        store.Save();
        EXPECT_FALSE(store.error) << target << store.errorMessage.toStdString();
        EXPECT_FALSE(QFile::exists(path("nowhere"))) << target;
        EXPECT_EQ(readFile(path("victim")), "mine\n") << target;
        EXPECT_TRUE(plainFile()) << target;
        // The file read is still a link to real/p.plist, and the save went into its target, as the
        // Title read from real/p.plist shows.
        EXPECT_EQ(QFile::symLinkTarget(path("p.plist")), path("real/p.plist")) << target;
        EXPECT_EQ(plist(file("real/p.plist")).root->GetString("Title"), target);
    }
}

TEST_F(plistTest, ASaveThatCannotCreateItsFile)
{
    writeFile(path("p.plist"), "<dict>\n<key>a</key>\n<true/>\n</dict>\n");
    plist store(file("p.plist"), file("fallback.plist"));
    ASSERT_TRUE(QDir().mkdir(path("p.plist.dir")));
    QFile::remove(path("p.plist"));
    // A folder now stands where the loaded file was.
    ASSERT_TRUE(QDir().rename(path("p.plist.dir"), path("p.plist")));
    store.Save();
    EXPECT_TRUE(store.error);
    EXPECT_EQ(store.errorMessage, "Could not open file for saving");
    // The failed save keeps the tree in memory.
    EXPECT_TRUE(store.root->GetBoolean("a", false));
}

namespace {

// Writes before, a line of size "x" characters and after, a megabyte at a
// time: the test holds no copy of its own of the long line.
void writeLongLine(const QString &path, QByteArrayView before, qsizetype size, QByteArrayView after)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(before.data(), before.size()), before.size());
    const QByteArray piece(1024 * 1024, 'x');
    // Writes full pieces and then the remainder: 100 MiB takes exactly 100 writes of 1 MiB each.
    for (qsizetype left = size; left > 0; left -= piece.size()) {
        const qsizetype n = std::min(left, piece.size());
        ASSERT_EQ(f.write(piece.constData(), n), n);
    }
    ASSERT_EQ(f.write(after.data(), after.size()), after.size());
}

} // namespace

TEST_F(plistTest, AHundredMegabyteLine)
{
    constexpr qsizetype size = 100 * 1024 * 1024;
    // The 100 MiB line holds a single string value.
    writeLongLine(path("value.plist"), "<dict>\n<key>big</key><string>", size, "</string>\n</dict>\n");
    {
        // Each store in turn: the second is not read beside the first.
        plist store(file("value.plist"));
        EXPECT_FALSE(store.error);
        // The value as the node holds it, not widened to a string of twice its size.
        const plistEntries &entries = store.root->types;
        // The value's index in the root's entries, or a negative number if the key is missing.
        const qsizetype at = entries.IndexOf("big");
        ASSERT_GE(at, 0);
        QByteArray storage;
        // Takes the text through a view. storage is there if the text needs a buffer of its own.
        const QByteArrayView value = entries.TextUtf8(at, storage);
        EXPECT_EQ(value.size(), size);
        EXPECT_EQ(std::count(value.begin(), value.end(), 'x'), size);
    }

    // The same size of line, but with no markup at all.
    writeLongLine(path("line.plist"), "", size, "");
    plist junk(file("line.plist"));
    EXPECT_TRUE(junk.error);
    EXPECT_EQ(junk.errorMessage, "Not a plist file");
}

// A file in the layout the store writes comes back byte for byte: what it
// holds in memory is exactly what it read.
TEST_F(plistTest, ItsOwnLayoutSavesByteForByte)
{
    // Non-ASCII text, escaped markup including a double escape, an empty string, a key spelled
    // like a boolean and an element name the writer does not know.
    const QByteArray unicode =
        QByteArray(PlistHeader) +
        "\t<key>café</key>\n\t<string>日本 &lt;b&gt; &amp;lt; \xF0\x9F\x93\x80</string>\n"
        "\t<key>empty</key>\n\t<string></string>\n"
        "\t<key>FALSE</key>\n\t<false/>\n"
        "\t<key>odd</key>\n\t<Custom>kept as spelled</Custom>\n"
        "</dict>\n</plist>\n";
    // Helper-made files of 300 strings and of 300 records, and the file above. Each must come back
    // byte for byte after one save.
    for (const QByteArray &contents : {stringsFile(300), recordsFile(300), unicode}) {
        writeFile(path("own.plist"), contents);
        plist store(file("own.plist"));
        ASSERT_FALSE(store.error) << store.errorMessage.toStdString();
        store.Save();
        EXPECT_EQ(readFile(path("own.plist")), contents);
    }
}
