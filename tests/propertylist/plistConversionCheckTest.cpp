/*
 * Tests plistConversionCheck::Same, which tells whether what the store read matches what
 * PropertyListConverter read from the same data. The helper same writes one body into a temporary
 * plist file and converts it into a PropertyListTree. It reads the other body with readNode as the
 * store would, then compares the two. Each row of the table pairs a library body with a store body
 * and says whether they should count as the same.
 */
#include "plistConversionCheck.h"
#include "PlistTesting.h"
#include "PropertyListConverter.h"
#include "PropertyListTree.h"

namespace {

// Whether the store, reading storeBody, holds what libplist read from
// libraryBody: both are the lines of a top dictionary.
bool same(const QByteArray &libraryBody, const QByteArray &storeBody)
{
    // The temporary folder and the file in it are removed when same returns.
    QTemporaryDir dir;
    const FolderItem file(dir.filePath("p.plist"));
    // Only the library body gets the plist and dict opening tags; the store body gets just the
    // closing dict tag below, because readNode reads lines as a child does after its own opening
    // tag.
    writeFile(file.AbsolutePath(), "<plist version=\"1.0\">\n<dict>\n" + libraryBody + "</dict>\n</plist>\n");
    PropertyListTree read;
    QByteArray xml;
    // EXPECT_TRUE rather than ASSERT, so a failed conversion is reported and the comparison still
    // runs, with the library body printed.
    EXPECT_TRUE(PropertyListConverter::ToXML(file, xml, read)) << libraryBody.toStdString();
    // The node from readNode is a temporary that lives until Same returns.
    return plistConversionCheck::Same(*readNode(storeBody + "</dict>\n"), read);
}

} // namespace

TEST(plistConversionCheck, ComparesWhatAnXmlReaderReads)
{
    const struct
    {
        const char *library;
        const char *store;
        bool same;
    } cases[] = {
        {"<key>a</key><string>x</string>\n", "<key>a</key>\n<string>x</string>\n", true},
        {"<key>a</key><string>x</string>\n", "<key>a</key>\n<string>y</string>\n", false},
        {"<key>a</key><string>x</string>\n", "<key>b</key>\n<string>x</string>\n", false},
        {"<key>a</key><string>x</string>\n", "<key>a</key>\n<string>x</string>\n<key>b</key>\n<true/>\n",
         false},
        {"<key>a</key><true/><key>b</key><true/>\n", "<key>b</key>\n<true/>\n<key>a</key>\n<true/>\n", false},
        // The store keeps a key's text and a value's references as they stand.
        {"<key>a&amp;&lt;b</key><string>&lt;&amp;&#233;&#x1F600;</string>\n",
         "<key>a&amp;&lt;b</key>\n<string>&lt;&amp;&#233;&#x1F600;</string>\n", true},
        {"<key>a&amp;b</key><true/>\n", "<key>a&b</key>\n<true/>\n", false},
        {"<key>a</key><string>&amp;</string>\n", "<key>a</key>\n<string>&amp</string>\n", false},
        {"<key>a</key><string>&amp;</string>\n", "<key>a</key>\n<string>&#0;</string>\n", false},
        // A line break read as CR, a CR kept as a reference.
        {"<key>a</key><string>one\ntwo&#13;</string>\n", "<key>a</key>\n<string>one\ntwo&#13;</string>\n",
         true},
        {"<key>a</key><string>one&#13;</string>\n", "<key>a</key>\n<string>one\n</string>\n", false},
        {"<key>a</key><integer>-5</integer><key>b</key><integer>18446744073709551615</integer>\n",
         "<key>a</key>\n<integer>-5</integer>\n<key>b</key>\n<integer>18446744073709551615</integer>\n",
         true},
        {"<key>a</key><integer>-5</integer>\n", "<key>a</key>\n<integer>5</integer>\n", false},
        {"<key>a</key><integer>5</integer>\n", "<key>a</key>\n<integer>5 </integer>\n", false},
        {"<key>a</key><integer>5</integer>\n", "<key>a</key>\n<string>5</string>\n", false},
        {"<key>a</key><true/>\n", "<key>a</key>\n<false/>\n", false},
        {"<key>a</key><data>AAEC</data>\n", "<key>a</key>\n<data>\nAA\nEC\n</data>\n", true},
        {"<key>a</key><data>AAE=</data><key>b</key><data></data>\n",
         "<key>a</key>\n<data>\nAAE=\n</data>\n<key>b</key>\n<data>\n</data>\n", true},
        {"<key>a</key><data>AAEC</data>\n", "<key>a</key>\n<data>\nAAED\n</data>\n", false},
        {"<key>a</key><data>AAE=</data>\n", "<key>a</key>\n<data>\nAAE\n</data>\n", false},
        {"<key>a</key><data>AAEC</data>\n", "<key>a</key>\n<data>\nAA*C\n</data>\n", false},
        // The XML form keeps dates to the second only; reals it keeps exactly,
        // down to the sign of a zero.
        {"<key>d</key><date>2020-01-01T00:00:00Z</date>\n",
         "<key>d</key>\n<date>2021-01-01T00:00:00Z</date>\n", true},
        {"<key>a</key><real>0.1</real>\n", "<key>a</key>\n<real>0.2</real>\n", false},
        {"<key>a</key><real>0.1</real><key>b</key><real>-1e300</real><key>c</key><real>-infinity</real>"
         "<key>d</key><real>nan</real><key>e</key><real>-0.0</real>\n",
         "<key>a</key>\n<real>0.10000000000000001</real>\n<key>b</key>\n<real>-1e+300</real>\n"
         "<key>c</key>\n<real>-Infinity</real>\n<key>d</key>\n<real>NaN</real>\n<key>e</key>\n<real>-0.0</"
         "real>\n",
         true},
        {"<key>a</key><real>-0.0</real>\n", "<key>a</key>\n<real>0.0</real>\n", false},
        {"<key>a</key><real>1</real>\n", "<key>a</key>\n<real>1x</real>\n", false},
        {"<key>a</key><real>0.1</real>\n", "<key>a</key>\n<string>0.1</string>\n", false},
        {"<key>a</key><array><dict><key>b</key><true/></dict><array/></array>\n",
         "<key>a</key>\n<array>\n<dict>\n<key>b</key>\n<true/>\n</dict>\n<array/>\n</array>\n", true},
        {"<key>a</key><array><dict><key>b</key><true/></dict></array>\n",
         "<key>a</key>\n<array>\n<dict>\n<key>b</key>\n<false/>\n</dict>\n</array>\n", false},
        {"<key>a</key><array><string>x</string></array>\n",
         "<key>a</key>\n<dict>\n<key>0</key>\n<string>x</string>\n</dict>\n", false},
        {"<key>a</key><array><string>x</string></array>\n",
         "<key>a</key>\n<array>\n<string>x</string>\n<string>y</string>\n</array>\n", false},
        // A second child under one key is more than the library read.
        {"<key>a</key><dict/>\n", "<key>a</key>\n<dict/>\n<key>a</key>\n<dict/>\n", false},
    };
    // Each failing row prints both bodies, so the row can be found in the table.
    for (const auto &c : cases)
        EXPECT_EQ(same(c.library, c.store), c.same) << c.library << " / " << c.store;
}
