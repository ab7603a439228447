// Files that are legal XML but not laid out as the store writes its own: each
// must read as an XML reader reads it and save as the same content in the
// store's own layout does.

#include "plist.h"
#include "plistReader.h"
#include "PlistSampleFiles.h"
#include "PlistTesting.h"
#include "PropertyListConverter.h"
#include "XmlTokens.h"

#include <cmath>
#include <QXmlStreamReader>

namespace {

// Wraps a body in the shared header, which ends with the top dict's start line, and the two
// closing tags.
QByteArray document(const QByteArray &body)
{
    return PlistHeader + body + "</dict>\n</plist>\n";
}

// As an XML reader reads the store's files: they are UTF-8.
bool wellFormed(const QByteArray &xml)
{
    // The text is decoded as UTF-8 whatever its declaration says, since saved files are UTF-8.
    const QString text = QString::fromUtf8(xml);
    XmlTokens reader(text);
    XmlTokens::Kind kind;
    // Tokens are pulled until the end or an error; every other kind just continues.
    while ((kind = reader.Next()) != XmlTokens::Kind::End && kind != XmlTokens::Kind::Error)
        ;
    return kind == XmlTokens::Kind::End;
}

class plistLayoutTest : public testing::Test
{
protected:
    // The bytes that the store saves after reading contents.
    QByteArray saved(const QByteArray &contents)
    {
        // Each call reuses the same path, so each saved() overwrites the previous file.
        const QString path = dir.filePath("p.plist");
        writeFile(path, contents);
        // Constructing the store reads the file, and Save rewrites it in place.
        plist store{FolderItem(path)};
        EXPECT_FALSE(store.error) << store.errorMessage.toStdString();
        store.Save();
        return readFile(path);
    }

    // The folder and every file saved into it go away with the fixture.
    QTemporaryDir dir;
};

} // namespace

TEST_F(plistLayoutTest, LegalLayoutsSaveAsTheSameContentInTheStoresOwn)
{
    // Each case pairs a legal layout with the body the store writes for it. Blanks, comments and
    // instructions are dropped, and CDATA is re-escaped with &lt; and &amp;. Line breaks inside
    // values become CR, and a tab there becomes &#9;. Booleans with an end tag become one tag, and
    // data moves to its own indented line.
    const struct
    {
        const char *name;
        QByteArray file;
        QByteArray own; // the body of the same content in the store's layout
    } cases[] = {
        {"blank after a dict's end tag",
         document("\t<key>a</key>\n\t<dict>\n\t\t<key>b</key>\n\t\t<string>x</string>\n\t</dict> \n"
                  "\t<key>c</key>\n\t<string>y</string>\n"),
         "\t<key>a</key>\n\t<dict>\n\t\t<key>b</key>\n\t\t<string>x</string>\n\t</dict>\n"
         "\t<key>c</key>\n\t<string>y</string>\n"},
        {"tab after an array's end tag",
         document(
             "\t<key>a</key>\n\t<array>\n\t\t<string>x</string>\n\t</array>\t\n\t<key>c</key>\n\t<true/>\n"),
         "\t<key>a</key>\n\t<array>\n\t\t<string>x</string>\n\t</array>\n\t<key>c</key>\n\t<true/>\n"},
        {"blank after a key",
         document("\t<key>AutoUpdates</key> \n\t<false/>\n\t<key>PrefsSite</key>\n\t<integer>2</integer>\n"),
         "\t<key>AutoUpdates</key>\n\t<false/>\n\t<key>PrefsSite</key>\n\t<integer>2</integer>\n"},
        {"blank after the top end tag",
         QByteArray(PlistHeader) + "\t<key>a</key>\n\t<string>x</string>\n</dict> \n</plist>\n",
         "\t<key>a</key>\n\t<string>x</string>\n"},
        {"comments and a processing instruction",
         document("\t<!-- first -->\n\t<key>a</key>\n\t<string>x</string>\n\t<!-- on a line -->\n"
                  "\t<key>b</key>\n\t<string>y</string><!-- after -->\n\t<!-- over\n\ttwo lines -->\n"
                  "\t<?pi data?>\n\t<key>c</key>\n\t<string>z<!-- inside -->z</string>\n"),
         "\t<key>a</key>\n\t<string>x</string>\n\t<key>b</key>\n\t<string>y</string>\n"
         "\t<key>c</key>\n\t<string>zz</string>\n"},
        {"blanks between elements on one line",
         document("\t<key>a</key> <string>b</string>\n\t<key>c</key>\t<integer>2</integer>\n"),
         "\t<key>a</key>\n\t<string>b</string>\n\t<key>c</key>\n\t<integer>2</integer>\n"},
        {"a whole file on one line",
         R"(<?xml version="1.0" encoding="UTF-8"?> <plist version="1.0"> <dict> <key>a</key> <array> )"
         R"(<integer>1</integer> <true/> <dict/> </array> <key>b</key> <string>c</string> </dict> </plist>)",
         "\t<key>a</key>\n\t<array>\n\t\t<integer>1</integer>\n\t\t<true/>\n\t\t<dict/>\n\t</array>\n"
         "\t<key>b</key>\n\t<string>c</string>\n"},
        {"CDATA",
         document("\t<key>a</key>\n\t<string><![CDATA[a<b & c]]></string>\n"
                  "\t<key>b</key>\n\t<string>x<![CDATA[</string>]]>y</string>\n"
                  "\t<key><![CDATA[k&<>]]></key>\n\t<string>v</string>\n"),
         "\t<key>a</key>\n\t<string>a&lt;b &amp; "
         "c</string>\n\t<key>b</key>\n\t<string>x&lt;/string&gt;y</string>\n"
         "\t<key>k&amp;&lt;&gt;</key>\n\t<string>v</string>\n"},
        {"blanks and attributes inside tags",
         document(
             "\t<key>a</key>\n\t<integer >5</integer>\n\t<key>b</key>\n\t<integer>6</integer >\n"
             "\t<key>c</key>\n\t<string xml:space=\"preserve\"> s </string>\n\t<key >d</key >\n\t<true />\n"
             "\t<key>e</key>\n\t<string\n\t>split</string>\n"),
         "\t<key>a</key>\n\t<integer>5</integer>\n\t<key>b</key>\n\t<integer>6</integer>\n"
         "\t<key>c</key>\n\t<string> s "
         "</string>\n\t<key>d</key>\n\t<true/>\n\t<key>e</key>\n\t<string>split</string>\n"},
        {"booleans with an end tag",
         document("\t<key>a</key>\n\t<true></true>\n\t<key>b</key>\n\t<false></false>\n"),
         "\t<key>a</key>\n\t<true/>\n\t<key>b</key>\n\t<false/>\n"},
        {"a value's later lines indented",
         document("\t<key>a</key>\n\t<string>one\n\ttwo\n\t\tthree</string>\n"),
         // The store writes a line break inside a value as it keeps it, a CR.
         "\t<key>a</key>\n\t<string>one\r&#9;two\r&#9;\tthree</string>\n"},
        {"a value with \">\" before its line ends", document("\t<key>a</key>\n\t<string>a>\nb</string>\n"),
         "\t<key>a</key>\n\t<string>a&gt;\rb</string>\n"},
        {"a key over two lines and an empty key",
         document("\t<key>a\nb</key>\n\t<string>x</string>\n\t<key/>\n\t<string>y</string>\n"),
         "\t<key>a&#10;b</key>\n\t<string>x</string>\n\t<key></key>\n\t<string>y</string>\n"},
        {"data with a comment", document("\t<key>d</key>\n\t<data><!-- c -->AAEC\n\tAwQ=</data>\n"),
         "\t<key>d</key>\n\t<data>\n\tAAECAwQ=\n\t</data>\n"},
        {"the top dictionary's tag with a blank, an attribute, over two lines",
         "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict id=\"top\" >\n\t<key>a</key>\n\t<dict\n\t/>\n"
         "\t<key>b</key>\n\t<data>\tAAEC</data>\n</dict>\n</plist>\n",
         "\t<key>a</key>\n\t<dict/>\n\t<key>b</key>\n\t<data>\n\tAAEC\n\t</data>\n"},
        {"an empty top dictionary over two lines", "<plist version=\"1.0\">\n<dict\n/>\n</plist>\n", ""},
        {"an entity the document type may declare, opening a value",
         document("\t<key>a</key> <string>&e;x</string>\n"), "\t<key>a</key>\n\t<string>&e;x</string>\n"},
        {"the end tags of the file on one line",
         QByteArray(PlistHeader) + "\t<key>a</key>\n\t<string>x</string>\n</dict></plist>\n",
         "\t<key>a</key>\n\t<string>x</string>\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // first is what the store writes for the unusual layout; own is the expected body put
        // through the same save.
        const std::string first = saved(c.file).toStdString();
        const std::string own = saved(document(c.own)).toStdString();
        // This guards the table itself: an expected body not in the store's layout would change
        // when saved.
        EXPECT_EQ(own, document(c.own).toStdString()) << "the expected body is in the store's layout";
        // The file's own lines before its top dictionary stay as they were.
        const std::string entries = own.substr(own.find("<dict>\n") + 7);
        // Only the tail is compared, since first may keep its own lines before the top dict.
        EXPECT_TRUE(first.ends_with(entries)) << first << "\ndoes not end with\n" << entries;
        EXPECT_TRUE(wellFormed(QByteArray::fromStdString(first)));
        // Saving an already saved file must change nothing.
        EXPECT_EQ(saved(QByteArray::fromStdString(first)).toStdString(), first)
            << "a saved file saves again byte for byte";
    }
}

// The lines before the top dictionary are read as an XML reader reads them,
// whatever shares a line with its tag, and kept as they stand.
TEST_F(plistLayoutTest, TheLinesBeforeTheEntriesReadAsXmlReadsThem)
{
    // A common tail in the store's layout; every case below must save to this after its own head.
    const QByteArray entry = "\t<key>caf\xc3\xa9</key>\n\t<string>1</string>\n</dict>\n</plist>\n";
    // Files read in another encoding are saved with this declaration; one that already names UTF-8
    // keeps its own, version 1.1 included.
    const QByteArray utf8Declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
    // Builds UTF-16 bytes from the code units in the machine's byte order, two bytes per unit.
    auto utf16 = [](const QByteArray &utf8) {
        const QString text = QString::fromUtf8(utf8);
        return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    };
    // The saved head keeps what stood before the dict's start tag, and the line is cut after that
    // tag. Quoted > or /> in attributes, and > or ] inside the internal subset, must not end a tag
    // early. An empty dict on the declaration's line saves as a start and an end tag.
    const struct
    {
        const char *name;
        QByteArray file;
        QByteArray saved;
    } cases[] = {
        {"a short encoding name on the dictionary's line",
         "<?xml version=\"1.0\" encoding=\"L1\"?><plist version=\"1.0\"><dict><key>caf\xe9</key>"
         "<string>1</string></dict></plist>\n",
         utf8Declaration + "<plist version=\"1.0\"><dict>\n" + entry},
        {"a long encoding name on the dictionary's line",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><plist version=\"1.0\"><dict><key>caf\xe9</key>"
         "<string>1</string></dict></plist>\n",
         utf8Declaration + "<plist version=\"1.0\"><dict>\n" + entry},
        {"UTF-16 on one line",
         "\xff\xfe" + utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist version=\"1.0\"><dict>"
                            "<key>caf\xc3\xa9</key><string>1</string></dict></plist>\n"),
         utf8Declaration + "<plist version=\"1.0\"><dict>\n" + entry},
        {"an empty dictionary on the declaration's line",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist version=\"1.0\"><dict/></plist>\n",
         utf8Declaration + "<plist version=\"1.0\"><dict>\n</dict>\n</plist>\n"},
        {"a quoted \"/>\" in the dictionary's tag",
         "<plist version=\"1.0\"><dict "
         "note=\"x/>y\"><key>caf\xc3\xa9</key><string>1</string></dict></plist>\n",
         "<plist version=\"1.0\"><dict note=\"x/>y\">\n" + entry},
        {"a quoted \">\" in the plist element's and the dictionary's tags",
         "<plist version='1.0' note='a>b'>\n<dict note=\"x>y\"\n>\n" + entry,
         "<plist version='1.0' note='a>b'>\n<dict note=\"x>y\"\n>\n" + entry},
        {"an internal subset with \">\" and \"]\" in a comment, an instruction and a literal",
         "<!DOCTYPE plist [\n <!-- a > b ] --> <?pi x > y ]?>\n <!ATTLIST dict note CDATA \"v>]w\">\n "
         "<!NOTATION n SYSTEM \"x><dict>\"> ]>\n"
         "<plist><dict>\n" +
             entry,
         "<!DOCTYPE plist [\n <!-- a > b ] --> <?pi x > y ]?>\n <!ATTLIST dict note CDATA \"v>]w\">\n "
         "<!NOTATION n SYSTEM \"x><dict>\"> ]>\n"
         "<plist><dict>\n" +
             entry},
        {"a version 1.1 declaration, blanks between the entries",
         "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict> <key>caf\xc3\xa9</key> "
         "<string>1</string> </dict>\n</plist>\n",
         "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entry},
        {"a \"<\" in the document type's system literal, blanks between the entries",
         "<!DOCTYPE plist SYSTEM \"a<b.dtd\">\n<plist><dict> <key>caf\xc3\xa9</key> <string>1</string> "
         "</dict></plist>\n",
         "<!DOCTYPE plist SYSTEM \"a<b.dtd\">\n<plist><dict>\n" + entry},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The expected bytes are compared whole, head and tail.
        const QByteArray first = saved(c.file);
        EXPECT_EQ(first.toStdString(), c.saved.toStdString());
        EXPECT_TRUE(wellFormed(first));
        // The saved output reads back and saves again byte for byte.
        EXPECT_EQ(saved(first).toStdString(), first.toStdString())
            << "a saved file saves again byte for byte";
    }
}

// A file that may be XML, but holds what the XML reader cannot take, is not
// read by a reader that is known to read it wrong: it is set aside whole.
TEST_F(plistLayoutTest, AFileTheXmlReaderCannotTakeIsSetAsideWhole)
{
    // A 5000-character element name; the first key also shares its line with its value, a layout
    // the store does not write.
    const QByteArray name(5000, 'n');
    const QByteArray file =
        document("\t<key>a</key> <string>1</string>\n\t<key>b</key>\n\t<" + name + ">2</" + name + ">\n");
    const QString path = dir.filePath("p.plist");
    writeFile(path, file);
    plist store{FolderItem(path)};
    // The read fails as a whole: no entry is kept from the part before the long name.
    EXPECT_EQ(store.errorMessage, "Not a plist file");
    EXPECT_EQ(store.root->count(), 0);
    // The file's exact bytes are kept under the same name with ".unreadable" appended.
    EXPECT_EQ(readFile(path + ".unreadable"), file);
}

// A file is saved in UTF-8 whatever it was read in, and its declaration says
// so wherever the encoding stands.
TEST_F(plistLayoutTest, AnXmlDeclarationOverTwoLinesDeclaresUtf8OnceSaved)
{
    // The declaration runs over two lines with the encoding on the second, and the value holds a
    // byte outside ASCII.
    const QByteArray latin1 =
        "<?xml version=\"1.0\"\n encoding=\"ISO-8859-1\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>a</key>\n\t<string>caf\xe9</string>\n</dict>\n</plist>\n";
    // Only the encoding's name changes in the declaration, its line break included, and the value
    // is re-encoded.
    const QByteArray utf8 = "<?xml version=\"1.0\"\n encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                            "\t<key>a</key>\n\t<string>caf\xc3\xa9</string>\n</dict>\n</plist>\n";
    const QByteArray first = saved(latin1);
    EXPECT_EQ(first.toStdString(), utf8.toStdString());
    EXPECT_EQ(saved(first).toStdString(), utf8.toStdString());
}

// The writer's own output never sends the reader to the XML reading: files
// in the store's layout keep the fast path, raw "&" and all.
TEST(plistLayout, TheWritersOwnLayoutStaysOnTheLineReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("own.plist");
    // The helper's records are cut down to their entries, so they can join the same top dict.
    QByteArray records = recordsFile(3).sliced(qsizetype(strlen(PlistHeader)));
    records.chop(qsizetype(strlen("</dict>\n</plist>\n")));
    // Raw ampersands, a value over lines, empty strings in both forms, nested nodes, data and a
    // custom element, all in the writer's own layout.
    writeFile(path,
              document("\t<key>a &amp; b</key>\n\t<string>x & y &lt;z&gt;</string>\n"
                       "\t<key>lines</key>\n\t<string>one\n two\n</string>\n"
                       "\t<key>empty</key>\n\t<string></string>\n\t<key>e</key>\n\t<string/>\n"
                       "\t<key>n</key>\n\t<array>\n\t\t<real>1.5</real>\n\t\t<dict/>\n\t\t<array/>\n"
                       "\t\t<data>\n\t\tAAEC\n\t\t</data>\n\t\t<dict>\n\t\t\t<key>t</key>\n\t\t\t<true/>\n"
                       "\t\t</dict>\n\t</array>\n\t<key>odd</key>\n\t<Custom>kept</Custom>\n" +
                       records));
    // The reader is meant to start just after the top dict's start line, so the lines up to it are
    // skipped.
    auto stream = FolderItem(path).OpenAsTextFile();
    while (stream->ReadLine() != "<dict>")
        ;
    plistDict root;
    // Load with no stream only names the node; the reader below fills it.
    root.Load(nullptr, "root", false, nullptr, nullptr, false);
    plistReader reader(*stream);
    reader.Read(root);
    // Nothing in the file led the reader away from line-by-line reading.
    EXPECT_FALSE(reader.OutsideLayout());
    // The key text stays undecoded, while the value's bracket entities are decoded and its raw &
    // is kept.
    EXPECT_EQ(root.GetString("a &amp; b"), "x & y <z>");
}

// A file outside the layout that is no XML either is read line by line, as
// before: a comment in it is passed over and takes no entry's place.
TEST_F(plistLayoutTest, AFileThatIsNoXmlIsReadLineByLine)
{
    // The raw & keeps this from being XML, and the comment and instruction are not in the store's
    // layout.
    const QByteArray file = document("\t<key>a</key>\n\t<string>Tom & Jerry</string>\n\t<!-- note -->\n"
                                     "\t<key>b</key>\n\t<string>y</string>\n\t<?pi?>\n");
    const QByteArray body =
        "\t<key>a</key>\n\t<string>Tom & Jerry</string>\n\t<key>b</key>\n\t<string>y</string>\n";
    // The comment and instruction are dropped, and the raw & is saved as it stands.
    EXPECT_EQ(saved(file).toStdString(), document(body).toStdString());
}

// XML allows a file whose top element is the dictionary, and an empty key
// written as one tag.
TEST_F(plistLayoutTest, AFileWithoutAPlistElementSavesWithoutOne)
{
    const QByteArray file =
        "<dict>\n\t<key>a</key>\n\t<string>b</string>\n\t<key/>\n\t<integer>1</integer>\n</dict>\n";
    // An empty key in one tag saves as a start and an end tag, and no header or plist element is
    // added.
    const QByteArray own =
        "<dict>\n\t<key>a</key>\n\t<string>b</string>\n\t<key></key>\n\t<integer>1</integer>\n</dict>\n";
    const QByteArray first = saved(file);
    EXPECT_EQ(first.toStdString(), own.toStdString());
    EXPECT_TRUE(wellFormed(first));
}

// What a broken file leaves that no element can hold is not written: the
// file the store writes stays XML.
TEST(plistLayout, TheWriterWritesNoElementNameThatReadsAsSomethingElse)
{
    plistDict node;
    // No stream is given, so the node starts empty and only its name is set.
    node.Load(nullptr, "node", false, nullptr, nullptr, false);
    for (const char *type :
         {"/plist", "!-- c --", "?pi", "string a=\"1\"", "1st", "", "Key", "plist:real", "Custom", "true"}) {
        const QString key = QString("k") + type;
        // Types and values are set directly, past the setters' type checks.
        node.types.Set(key, type);
        node.values.Set(key, "v");
    }
    // Only four entries are written. A type with a blank is written as its first word, and
    // prefixed or unknown names are kept. true is written as one tag and its value ignored. Names
    // with a slash, a comment or instruction opening, a leading digit or no text are dropped, and
    // so is Key.
    EXPECT_EQ(written(node),
              QStringList({"<key>kstring a=\"1\"</key>", "<string>v</string>", "<key>kplist:real</key>",
                           "<plist:real>v</plist:real>", "<key>kCustom</key>", "<Custom>v</Custom>",
                           "<key>ktrue</key>", "<true/>"}));
}

// The XML form of libplist drops the sign of a negative zero: in a file that
// plistlib wrote, and in one that libplist converted.
TEST_F(plistLayoutTest, ANegativeZeroKeepsItsSignThroughTheBinaryForm)
{
    const FolderItem converted(dir.filePath("converted.plist"));
    // Holds a negative zero and a plain 1 as reals in XML before conversion.
    writeFile(converted.AbsolutePath(),
              document("\t<key>z</key>\n\t<real>-0.0</real>\n\t<key>one</key>\n\t<real>1</real>\n"));
    ASSERT_TRUE(PropertyListConverter::ToBinary(converted));
    const FolderItem plistlib(dir.filePath("plistlib.plist"));
    writeFile(plistlib.AbsolutePath(), readFile(BRISKO_FIXTURES "/negative-zero-plistlib.plist"));
    // Each file is read and saved twice, so the second run reads the store's own output.
    for (const FolderItem &file : {converted, plistlib}) {
        for (int run = 1; run <= 2; ++run) {
            plist store{file};
            ASSERT_FALSE(store.error) << store.errorMessage.toStdString();
            // What the store saved in the first run reads back as binary in the second.
            EXPECT_TRUE(store.isBinary);
            const double zero = store.root->GetDouble("z");
            // signbit is checked because -0.0 == 0 holds for both signs.
            EXPECT_TRUE(zero == 0 && std::signbit(zero)) << file.Name().toStdString() << ", run " << run;
            EXPECT_EQ(store.root->GetDouble("one"), 1.0);
            store.Save(true);
            EXPECT_FALSE(store.error) << store.errorMessage.toStdString();
        }
    }
}
