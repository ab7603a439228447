// Files broken by a hand edit, which no XML reader reads: every entry that
// the defect does not touch is kept, and where the reading had to drop or
// guess anything, the file as it was is kept beside it before the first
// save writes over it.

#include "PlistSampleFiles.h"
#include "PlistTesting.h"

namespace {

QByteArray document(const QByteArray &body)
{
    return PlistHeader + body + "</dict>\n</plist>\n";
}

class plistBrokenFileTest : public StoreTest
{
protected:
    QString path(const QString &name = QStringLiteral("p.plist")) const { return dir.filePath(name); }
};

} // namespace

TEST_F(plistBrokenFileTest, ABrokenEndTagLosesOneValueAtMost)
{
    const QByteArray after = "\t<key>b</key>\n\t<integer>2</integer>\n\t<key>c</key>\n\t<array>\n"
                             "\t\t<string>x</string>\n\t</array>\n\t<key>d</key>\n\t<true/>\n";
    const struct
    {
        const char *name;
        QByteArray broken; // the first entry, and what the edit left after it
        QString a;         // what the first entry keeps
    } cases[] = {
        {"a stray end tag between entries", "\t<key>a</key>\n\t<string>one</string>\n\t</array>\n", "one"},
        {"stray end tags after an array's and a value's",
         "\t<key>a</key>\n\t<string>one</string>\n\t</string>\n\t<key>z</key>\n\t<array/>\n\t</array>\n",
         "one"},
        {"a stray end tag of the top dictionary", "\t<key>a</key>\n\t<string>one</string>\n</dict>\n", "one"},
        {"a tag that lost its \"<\"", "\t<key>a</key>\n\t<string>one</string>\n\tkey>z</key>\n\t<true/>\n",
         "one"},
        {"a misspelt end tag", "\t<key>a</key>\n\t<string>one</strin>\n", "one"},
        // As a value whose end tag begins a line: the line break is the value's.
        {"a misspelt end tag on a line of its own", "\t<key>a</key>\n\t<string>one\n\t</strng>\n", "one\r"},
        {"an end tag without its \">\"", "\t<key>a</key>\n\t<string>one</string\n", "one"},
        {"an end tag cut short", "\t<key>a</key>\n\t<string>one</str\n", "one</str"},
        {"no end tag", "\t<key>a</key>\n\t<string>one\n", "one"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = document(c.broken + after);
        load(file);
        EXPECT_EQ(store->errorMessage,
                  "Not all of the file could be read: it was kept as " + path() + ".unreadable");
        EXPECT_EQ(root->GetString("a"), c.a);
        EXPECT_EQ(root->GetInteger("b"), 2);
        EXPECT_EQ(root->child("c") ? root->child("c")->GetString("0") : QString(), "x");
        EXPECT_TRUE(root->GetBoolean("d", false));
        store->Save();
        EXPECT_EQ(readFile(path() + ".unreadable"), file) << "the file as it was, before the save";
        QFile::remove(path() + ".unreadable");

        // What was saved reads back as it was read, and is no broken file.
        const QByteArray saved = readFile(path());
        load(saved);
        expectNoError();
        store->Save();
        EXPECT_EQ(readFile(path()), saved);
        EXPECT_FALSE(QFile::exists(path() + ".unreadable"));
    }
}

// The store's own writer writes "&" as it stands: such a file is no XML, but
// the store reads it whole, and nothing is kept aside.
TEST_F(plistBrokenFileTest, TheWritersOwnRawAmpersandIsNoBrokenFile)
{
    for (const QByteArray &body :
         {QByteArray("\t<key>a</key>\n\t<string>Tom & Jerry</string>\n"),
          QByteArray("\t<key>a</key>\n\t<string>Tom & Jerry</string>\n\t<!-- c -->\n")}) {
        load(document(body));
        expectNoError();
        EXPECT_EQ(root->GetString("a"), "Tom & Jerry");
        store->Save();
        EXPECT_FALSE(QFile::exists(path() + ".unreadable"));
    }
}

// Where no copy can be kept, the broken file is never written over.
TEST_F(plistBrokenFileTest, ABrokenFileThatCannotBeKeptIsNeverWrittenOver)
{
    const QByteArray file = document("\t<key>a</key>\n\t<string>one</strin>\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir("p.plist.unreadable"));
    for (int n = 2; n <= 100; ++n)
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("p.plist.unreadable-%1").arg(n)));
    load(file);
    EXPECT_EQ(store->errorMessage, "Could not keep a copy of " + path());
    EXPECT_EQ(root->GetString("a"), "one");
    store->Save();
    EXPECT_EQ(readFile(path()), file);
}

// A key of a broken file holds no markup that an XML reader would read
// otherwise once the key is saved: a comment or an instruction in it is
// nothing, as to any XML reader.
TEST_F(plistBrokenFileTest, AKeyKeepsNoMarkup)
{
    load("<dict><key>N<?x?>\nt>\n");
    ASSERT_EQ(root->types.Count(), 1);
    EXPECT_EQ(root->types.Key(0), "N");
    const QString firstTree = root->DumpText(1);
    saveAndReload();
    EXPECT_EQ(root->DumpText(1), firstTree);
}

// Well-formed XML that no property list is: an element inside a key or a
// value. It is read for its text, the file is kept as it was, and what is
// saved is well-formed, CDATA and all.
TEST_F(plistBrokenFileTest, AnElementInAKeyOrAValueIsReadForItsText)
{
    const QByteArray file = document("\t<key>a</key>\n\t<string><![CDATA[x & y]]></string>\n"
                                     "\t<key>b<i>c</i></key>\n\t<string>d<b/>e</string>\n");
    load(file);
    EXPECT_EQ(store->errorMessage,
              "Not all of the file could be read: it was kept as " + path() + ".unreadable");
    EXPECT_EQ(root->GetString("a"), "x &amp; y");
    EXPECT_EQ(root->GetString("bc"), "de");
    store->Save();
    EXPECT_EQ(readFile(path() + ".unreadable"), file);
    EXPECT_EQ(readFile(path()), document("\t<key>a</key>\n\t<string>x &amp; y</string>\n"
                                         "\t<key>bc</key>\n\t<string>de</string>\n"));
}
