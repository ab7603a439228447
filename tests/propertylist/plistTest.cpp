#include "plist.h"
#include "BinaryPlist.h"
#include "PlistTesting.h"
#include "PropertyListConverter.h"

namespace {

const QStringList NewFileHeaders = {
    R"(<?xml version="1.0" encoding="UTF-8"?>)",
    R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">)",
    R"(<plist version="1.0">)",
    "<dict>",
};

const QString Fixture = QStringLiteral(BRISKO_FIXTURES "/other-tool.plist");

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
                                                       "</dict>",
                                                       "</plist>"}));
}

TEST(plistWriter, ElementsByTypeName)
{
    plistDict node;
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
    EXPECT_EQ(written(node, 1), expected);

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
    for (int i = 0; i < 30; ++i) {
        body += "<key>k" + QByteArray::number(i) + "</key>\n<array>\n<integer>" + QByteArray::number(i) +
                "</integer>\n</array>\n";
        expected << QString("<key>k%1</key>").arg(i) << "<array>" << QString("\t<integer>%1</integer>").arg(i)
                 << "</array>";
    }
    body += "<key>k3</key>\n<array>\n<true/>\n</array>\n</dict>\n";
    expected.insert(expected.indexOf("\t<integer>3</integer>") + 2,
                    QStringList({"<array>", "\t<true/>", "</array>"}).join("\n"));
    EXPECT_EQ(written(*readNode(body)).join("\n"), expected.join("\n"))
        << "a key read twice has both its arrays written after its one key line";
}

TEST_F(plistTest, NeitherFileExists)
{
    plist store(file("p.plist"), file("fallback.plist"));
    EXPECT_TRUE(store.error);
    EXPECT_EQ(store.errorMessage, path("fallback.plist") + " does not exist");
    EXPECT_EQ(store.root->name, "root");
    EXPECT_EQ(store.root->count(), 0);
    EXPECT_FALSE(store.isBinary);

    store.root->GetBoolean("AutoUpdates");
    EXPECT_FALSE(store.error) << "the root reports to its plist";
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
    EXPECT_EQ(readFile(path("fallback.plist")), fallback);
    const QStringList saved = fileLines(path("p.plist"));
    EXPECT_EQ(saved.mid(0, 4), fileLines(Fixture).mid(0, 4)) << "the fallback's header lines";
    EXPECT_TRUE(saved.contains("\t<integer>5</integer>"));
}

TEST_F(plistTest, HeaderLines)
{
    // In the cases without a top dictionary the root has no owner: its
    // failure (a boolean read of a string) is recorded nowhere.
    const QStringList added = {"\t<key>x</key>", "\t<string>s</string>"};
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool error;
        QStringList headers;
    } cases[] = {
        {"the first line opens the dictionary",
         "<dict>\n<key>a</key>\n<true/>\n</dict>\n",
         false,
         {"<dict>"}},
        {"dictionary line in capitals", "<?xml?>\n<DICT>\n</dict>\n", false, {"<?xml?>", "<DICT>"}},
        {"own lines kept, lines after the end dropped",
         "<?xml version=\"1.0\"?>\n<!-- mine -->\n<!DOCTYPE x>\n<plist "
         "version=\"1.0\">\n<dict>\n</dict>\n</plist>\n"
         "<extra/>\n",
         false,
         {"<?xml version=\"1.0\"?>", "<!-- mine -->", "<!DOCTYPE x>", "<plist version=\"1.0\">", "<dict>"}},
        {"indented dictionary line",
         "<plist>\n\t<dict>\n<key>a</key>\n<true/>\n",
         true,
         {"<plist>", "\t<dict>", "<key>a</key>", "<true/>"}},
        {"self-closing dictionary", "<plist>\n<dict/>\n", true, {"<plist>", "<dict/>"}},
        {"empty file", "", true, {}},
        {"binary junk",
         QByteArray("\x00\x01\xff\n\x7f", 5),
         true,
         {QString::fromUtf8(QByteArray("\x00\x01\xff", 3)), "\x7f"}},
    };
    for (const auto &c : cases) {
        writeFile(path("p.plist"), c.bytes);
        plist store(file("p.plist"));
        EXPECT_EQ(store.error, c.error) << c.what;
        EXPECT_EQ(store.errorMessage, c.error ? "Not a plist file" : "") << c.what;
        EXPECT_EQ(store.root->name, c.error ? "" : "root") << c.what;
        EXPECT_FALSE(store.isBinary) << c.what;
        store.root->SetString("x", "s");
        store.root->GetBoolean("x");
        EXPECT_TRUE(store.error) << c.what;
        EXPECT_EQ(store.errorMessage, c.error ? "Not a plist file" : "Type Mismatch: x is a string")
            << c.what;
        store.Save();
        const QStringList entries = c.bytes.contains("<key>a</key>") && !c.error
                                        ? QStringList{"\t<key>a</key>", "\t<true/>"} + added
                                        : added;
        EXPECT_EQ(fileLines(path("p.plist")), c.headers + entries + QStringList({"</dict>", "</plist>"}))
            << c.what;
    }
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
        EXPECT_TRUE(tree.contains("\t\t<string>Tom &amp; Jerry &lt;3</string>")) << name;
        first.Save();
        plist second(file(name));
        EXPECT_FALSE(second.error) << name;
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
        for (int run = 1; run <= 2; ++run) {
            plist store(file(name));
            ASSERT_FALSE(store.error) << name << store.errorMessage.toStdString();
            EXPECT_EQ(store.root->GetString("lf"), "one\rtwo") << "a line break reads as CR";
            store.Save();
            EXPECT_FALSE(store.error) << name << store.errorMessage.toStdString();
            EXPECT_EQ(readFile(path(name)).toHex(), expected.toHex()) << name << " after save " << run;
        }
    }
}

TEST_F(plistTest, TheBinaryFormGoesThroughAWorkingCopy)
{
    writeFile(path("fallback.plist"), readFile(Fixture));
    ASSERT_TRUE(PropertyListConverter::ToBinary(file("fallback.plist")));
    writeFile(path("fallback.plist temp"), "stale");

    plist store(file("brisko210.plist"), file("fallback.plist"));
    ASSERT_FALSE(store.error) << store.errorMessage.toStdString();
    EXPECT_TRUE(store.isBinary);
    EXPECT_EQ(store.org, file("fallback.plist"));
    EXPECT_EQ(store.root->GetInteger("PopFormat"), 4);
    EXPECT_TRUE(readFile(path("fallback.plist temp")).startsWith("<?xml"));

    store.root->SetInteger("PopFormat", 7);
    store.Save();
    EXPECT_FALSE(store.error);
    EXPECT_TRUE(readFile(path("fallback.plist")).startsWith("bplist00"));
    EXPECT_TRUE(readFile(path("fallback.plist temp")).startsWith("bplist00"));
    EXPECT_FALSE(file("brisko210.plist").Exists());
    EXPECT_EQ(plist(file("fallback.plist")).root->GetInteger("PopFormat"), 7);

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
    for (int i : {0, 1, 12345, 19999}) {
        EXPECT_EQ(records->index(i)->GetInteger("n"), i);
        EXPECT_EQ(records->index(i)->GetString("t"), "x" + QString::number(i));
    }
}

TEST_F(plistTest, CleanupOfAnXmlFileDeletesNothing)
{
    writeFile(path("p.plist"), readFile(Fixture));
    plist store(file("p.plist"));
    store.Save(true);
    store.Cleanup();
    EXPECT_TRUE(file("p.plist").Exists());
}

TEST_F(plistTest, AFailedConversionLosesNothing)
{
    // Not a binary file after all: nothing is read, and the file stays as it was.
    const QByteArray junk = "BPLIST00 but not really\n<dict>\n<key>a</key>\n<true/>\n</dict>\n";
    writeFile(path("junk.plist"), junk);
    plist bad(file("junk.plist"));
    EXPECT_TRUE(bad.isBinary);
    EXPECT_TRUE(bad.error);
    EXPECT_EQ(bad.errorMessage, "Could not convert file to the XML form");
    EXPECT_EQ(bad.root->count(), 0);
    bad.Save();
    bad.Save(true);
    EXPECT_TRUE(bad.error);
    EXPECT_EQ(readFile(path("junk.plist")), junk);

    // A binary file whose top element is no dictionary: read as nothing, and
    // never replaced by what a save writes.
    writeFile(path("list.plist"),
              "<plist version=\"1.0\">\n<array>\n\t<string>a</string>\n</array>\n</plist>\n");
    ASSERT_TRUE(PropertyListConverter::ToBinary(file("list.plist")));
    const QByteArray list = readFile(path("list.plist"));
    plist top(file("list.plist"));
    EXPECT_TRUE(top.isBinary);
    EXPECT_EQ(top.errorMessage, "Not a plist file");
    top.Save();
    EXPECT_EQ(readFile(path("list.plist")), list);

    // A tree that the binary form cannot take (a bare ampersand is no XML):
    // the file that was read stays as it was.
    writeFile(path("p.plist"), readFile(Fixture));
    ASSERT_TRUE(PropertyListConverter::ToBinary(file("p.plist")));
    const QByteArray binary = readFile(path("p.plist"));
    plist store(file("p.plist"));
    ASSERT_FALSE(store.error);
    store.root->SetString("Title", "this & that");
    store.Save();
    EXPECT_TRUE(store.error);
    EXPECT_EQ(store.errorMessage, "Could not convert file to the binary form");
    EXPECT_EQ(readFile(path("p.plist")), binary);
}

TEST_F(plistTest, ABinaryFileThatCannotBeConvertedIsKept)
{
    // A text cut at its NUL character by the library, and nesting that would
    // overflow the library's stack: neither is read, and no save replaces them.
    const QByteArray cases[] = {readFile(QStringLiteral(BRISKO_FIXTURES "/binary-nul-plistlib.plist")),
                                BinaryPlist::nested(40000)};
    for (const QByteArray &bytes : cases) {
        writeFile(path("p.plist"), bytes);
        plist store(file("p.plist"));
        EXPECT_TRUE(store.isBinary);
        EXPECT_EQ(store.errorMessage, "Could not convert file to the XML form");
        EXPECT_EQ(store.root->count(), 0);
        store.root->GetBoolean("AutoUpdates");
        store.Save();
        EXPECT_TRUE(store.error);
        EXPECT_EQ(store.errorMessage, "Could not convert file to the binary form");
        EXPECT_EQ(readFile(path("p.plist")), bytes);
    }
}

TEST_F(plistTest, ABinaryFileTheStoreWouldReadOtherwiseIsKept)
{
    // Texts of bytes that are no UTF-8: the working copy holds them as they
    // are, and the store would read them as other characters. Neither is
    // read; the working copy is left as a failed conversion leaves it, and no
    // save replaces the file.
    using namespace BinaryPlist;
    const QByteArray cases[] = {BinaryPlist::file({entry(1, 2), ascii("a"), ascii("caf\xe9")}),
                                BinaryPlist::file({entry(1, 2), ascii("k\xff"), ascii("x")})};
    for (const QByteArray &bytes : cases) {
        writeFile(path("p.plist"), bytes);
        plist store(file("p.plist"));
        EXPECT_TRUE(store.isBinary);
        EXPECT_TRUE(store.error);
        EXPECT_EQ(store.errorMessage, "Could not convert file to the XML form");
        EXPECT_EQ(store.root->count(), 0);
        EXPECT_EQ(readFile(path("p.plist temp")), bytes);
        store.Save();
        EXPECT_EQ(store.errorMessage, "Could not convert file to the binary form");
        EXPECT_EQ(readFile(path("p.plist")), bytes);
    }
}

TEST_F(plistTest, ASaveThatCannotCreateItsFile)
{
    writeFile(path("p.plist"), "<dict>\n<key>a</key>\n<true/>\n</dict>\n");
    plist store(file("p.plist"), file("fallback.plist"));
    ASSERT_TRUE(QDir().mkdir(path("p.plist.dir")));
    QFile::remove(path("p.plist"));
    ASSERT_TRUE(QDir().rename(path("p.plist.dir"), path("p.plist")));
    store.Save();
    EXPECT_TRUE(store.error);
    EXPECT_EQ(store.errorMessage, "Could not open file for saving");
    EXPECT_TRUE(store.root->GetBoolean("a", false));
}

TEST_F(plistTest, AHundredMegabyteLine)
{
    const QByteArray big(100 * 1024 * 1024, 'x');
    writeFile(path("value.plist"), "<dict>\n<key>big</key><string>" + big + "</string>\n</dict>\n");
    plist store(file("value.plist"));
    EXPECT_FALSE(store.error);
    EXPECT_EQ(store.root->GetString("big").size(), big.size());

    writeFile(path("line.plist"), big);
    plist junk(file("line.plist"));
    EXPECT_TRUE(junk.error);
    EXPECT_EQ(junk.errorMessage, "Not a plist file");
}
