/*
 * Tests the reader that fills a node from the lines after its start tag. It covers how each layout
 * of keys and values becomes entries, and how nested dicts and arrays are read and where reading
 * stops. It also checks that Load alone reads nothing and that very deep nesting is read. Helpers
 * from the shared testing header read a body into a node named "node" and list the lines that node
 * writes.
 */
#include "PlistTesting.h"

TEST(plistReader, EntriesOfEachLayout)
{
    // The cases pin the reader's rules. Line breaks in a value become CR, and leading tabs on
    // later lines are dropped while blanks are kept. A repeated key keeps the last value and type.
    // An element before any key gets an empty key. A value cut off by an end tag or by the input's
    // end is empty. Anything after the end tag on its line is ignored. Keys inside an array are
    // skipped.
    const struct
    {
        const char *what;
        QByteArray body;
        bool isArray;
        QStringList entries;
        // For arrays, this is the index of the last entry; dicts and empty arrays give -1.
        int indexOf;
    } cases[] = {
        {"key and value on one line", "<key>a</key><string>b</string>\n</dict>\n", false, {"a string b"}, -1},
        {"several elements on one line",
         "<key>a</key><integer>1</integer><key>b</key><true/>\n",
         false,
         {"a integer 1", "b boolean true"},
         -1},
        {"brackets decoded, ampersands kept",
         "<key>s</key>\n<string>&lt;x&gt; &amp; &#38;</string>\n",
         false,
         {"s string <x> &amp; &#38;"},
         -1},
        {"booleans",
         "<key>flag</key>\n<true/>\n<key>f</key>\n<FALSE/>\n",
         false,
         {"flag boolean true", "f boolean false"},
         -1},
        {"value over lines",
         "<key>v</key>\n<string>\ntwo\n</string>\n<key>w</key>\n<string>one\n\ttwo</string>\n",
         false,
         {"v string \rtwo\r", "w string one\rtwo"},
         -1},
        {"line of tabs in a value",
         "<key>v</key>\n<string>a\n\t\t\nb</string>\n",
         false,
         {"v string a\r\rb"},
         -1},
        {"line ends of every kind",
         "<key>v</key>\r\n<string>a\r\nb\rc</string>\r</dict>\r\n",
         false,
         {"v string a\rb\rc"},
         -1},
        {"empty values",
         "<key>e</key>\n<string></string>\n<key>i</key>\n<integer></integer>\n",
         false,
         {"e string ", "i integer "},
         -1},
        {"self-closing scalar",
         "<key>s</key>\n<string/>\n<key>t</key>\n<string>x</string>\n",
         false,
         {"s string ", "t string x"},
         -1},
        {"data over three lines",
         "<key>d</key>\n\t<data>\n\tAAEC\n\tAwQF\n\t</data>\n<key>n</key>\n<real>1.5</real>\n",
         false,
         {"d data AAECAwQF", "n real 1.5"},
         -1},
        {"unknown element and letter case kept",
         "<key>x</key>\n<Double>2.5</Double>\n",
         false,
         {"x Double 2.5"},
         -1},
        {"key in capitals, key text not decoded",
         "<KEY>a&lt;b</KEY>\n<string>y</string>\n",
         false,
         {"a&lt;b string y"},
         -1},
        {"same key twice",
         "<key>a</key>\n<string>1</string>\n<key>a</key>\n<integer>2</integer>\n",
         false,
         {"a integer 2"},
         -1},
        {"element before any key", "<string>x</string>\n", false, {" string x"}, -1},
        {"value cut off by the end tag",
         "<key>v</key>\n<string>abc\n</dict>\n<key>w</key>\n",
         false,
         {"v string "},
         -1},
        {"value cut off by the end of the file", "<key>v</key>\n<string>abc", false, {"v string "}, -1},
        {"end tag followed by a field",
         "<key>a</key><true/></dict><key>b</key><true/>\n<key>c</key><true/>\n",
         false,
         {"a boolean true"},
         -1},
        {"indented with blanks",
         "  <key>a</key>\n \t <string>b</string>\n  <key>v</key>\n  <string>one\n  two</string>\n",
         false,
         {"a string b", "v string one\r  two"},
         -1},
        {"array of three",
         "<string>a</string>\n<string>b</string>\n<string>c</string>\n</array>\n",
         true,
         {"0 string a", "1 string b", "2 string c"},
         2},
        {"array with data",
         "<data>\nAA\n</data>\n<string>s</string>\n</array>\n",
         true,
         {"0 data AA", "1 string s"},
         1},
        {"key in an array", "<key>k</key>\n<string>a</string>\n</array>\n", true, {"0 string a"}, 0},
        {"empty array", "</array>\n", true, {}, -1},
        {"no input", "", false, {}, -1},
    };
    for (const auto &c : cases) {
        // The second argument makes the node an array, whose entries are keyed by their position.
        const auto node = readNode(c.body, c.isArray);
        EXPECT_EQ(entries(*node), c.entries) << c.what;
        EXPECT_EQ(node->indexOf, c.indexOf) << c.what;
        EXPECT_EQ(node->name, "node");
        EXPECT_EQ(node->isArray, c.isArray);
    }
}

TEST(plistReader, NestedNodes)
{
    const struct
    {
        const char *what;
        QByteArray body;
        QStringList written;
    } cases[] = {
        {"empty dict and array go on reading",
         "<key>e</key>\n<dict/>\n<key>a</key>\n<array/>\n<key>n</key>\n<true/>\n",
         {"<key>e</key>", "<dict/>", "<key>a</key>", "<array/>", "<key>n</key>", "<true/>"}},
        {"a child reads on from its opening tag, its parent from its end tag",
         "<key>k</key><dict><key>in</key><array><integer>1</integer></array></dict><key>outer</key>"
         "<string>2</string>\n",
         {"<key>k</key>", "<dict>", "\t<key>in</key>", "\t<array>", "\t\t<integer>1</integer>", "\t</array>",
          "</dict>", "<key>outer</key>", "<string>2</string>"}},
        {"an array of one-line dicts",
         "<key>list</key>\n<array>\n<dict><key>a</key><integer>1</integer></dict>\n"
         "<dict><key>a</key><integer>2</integer></dict>\n</array>\n<key>n</key>\n<true/>\n",
         {"<key>list</key>", "<array>", "\t<dict>", "\t\t<key>a</key>", "\t\t<integer>1</integer>",
          "\t</dict>", "\t<dict>", "\t\t<key>a</key>", "\t\t<integer>2</integer>", "\t</dict>", "</array>",
          "<key>n</key>", "<true/>"}},
        {"a nested array on one line, and the keys after it",
         "<key>l</key><array><string>a</string><array><string>b</string></array></array>"
         "<key>x</key><true/><key>y</key><false/>\n",
         {"<key>l</key>", "<array>", "\t<string>a</string>", "\t<array>", "\t\t<string>b</string>",
          "\t</array>", "</array>", "<key>x</key>", "<true/>", "<key>y</key>", "<false/>"}},
        {"a nested dict on one line, and the key after it",
         "<key>d</key><dict><key>k</key><string>v</string></dict><key>AutoUpdates</key><false/>\n",
         {"<key>d</key>", "<dict>", "\t<key>k</key>", "\t<string>v</string>", "</dict>",
          "<key>AutoUpdates</key>", "<false/>"}},
        {"a second dict under one key",
         "<key>d</key>\n<dict>\n<key>x</key>\n<true/>\n</dict>\n<key>d</key>\n<dict>\n<key>y</key>\n<false/"
         ">\n</dict>\n",
         {"<key>d</key>", "<dict>", "\t<key>x</key>", "\t<true/>", "</dict>", "<key>d</key>", "<dict>",
          "\t<key>y</key>", "\t<false/>", "</dict>"}},
        {"end tags in capitals",
         "<key>d</key>\n<DICT>\n<key>x</key>\n<true/>\n</DICT>\n<key>y</key>\n<true/>\n",
         {"<key>d</key>", "<dict>", "\t<key>x</key>", "\t<true/>", "</dict>", "<key>y</key>", "<true/>"}},
    };
    for (const auto &c : cases) {
        QStringList rest;
        // The line after the node's end tag must stay unread, and rest collects the lines left in
        // the stream.
        const auto node = readNode(c.body + "</dict>\nafter\n", false, &rest);
        // The lines are joined, so a mismatch shows the whole written node.
        EXPECT_EQ(written(*node).join("\n"), c.written.join("\n")) << c.what;
        EXPECT_EQ(rest, QStringList{"after"}) << c.what << ": the node ends at its own end tag";
    }
}

TEST(plistReader, WithoutReadingTheNodeStaysEmpty)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("body"), "<key>a</key>\n<true/>\n");
    auto stream = FolderItem(dir.filePath("body")).OpenAsTextFile();
    plistDict node;
    // Given a stream, Load sets the node's name and kind but does not read from it.
    node.Load(stream.get(), "k", true, nullptr, nullptr, false);
    EXPECT_EQ(node.count(), 0);
    EXPECT_EQ(node.name, "k");
    EXPECT_TRUE(node.isArray);
    // The stream is still at its first line.
    EXPECT_EQ(stream->ReadLine(), "<key>a</key>");
}

TEST(plistReader, DeepNestingNeedsNoStack)
{
    // The 200000 dicts are each opened under key k and never closed, so reading ends at the
    // input's end; reading them by recursion would take one frame per level.
    const int depth = 200000;
    QByteArray body;
    for (int i = 0; i < depth; ++i)
        body += "<key>k</key>\n<dict>\n";
    body += "<key>leaf</key>\n<true/>\n";
    const auto node = readNode(body);
    ASSERT_EQ(node->count(), 1);
    // The root keeps one entry, k, whose type is dict.
    EXPECT_EQ(node->GetType("k"), "dict");
}
