/*
 * Tests the store's text search over a loaded tree. Find starts a search and FindNext continues
 * it, walking the entries in order. Each hit fills the store's found fields (key, holding dict,
 * value, type) and sets a mark for that key in its dict's searched table, and marked keys are
 * skipped. Storing a value clears its key's mark, ClearSearch clears the marks of one node and
 * below, and Dump renders the tree with a search or nosearch line before each keyed value.
 */
#include "Clipboard.h"
#include "PlistTesting.h"

namespace {

// Three string values contain xy in some case: k1 in the root, k3 in the nested dict k2 (as XY),
// and k4, so an xy search hits exactly those three, in that order.
class plistSearchTest : public StoreTest
{
protected:
    void SetUp() override
    {
        load("<dict>\n"
             "\t<key>k1</key>\n\t<string>xyz</string>\n"
             "\t<key>k2</key>\n\t<dict>\n\t\t<key>k3</key>\n\t\t<string>XY</string>\n\t</dict>\n"
             "\t<key>k4</key>\n\t<string>axy</string>\n"
             "</dict>\n</plist>\n");
    }

    // The key of each hit of Find and then FindNext, until there is none.
    QStringList hits(const QString &text)
    {
        QStringList found;
        // Stops at the first miss, so the list holds each hit once, in walk order; the same text
        // goes to both calls, because FindNext with another text starts over.
        for (bool hit = store->Find(text); hit; hit = store->FindNext(text))
            found << store->foundKey;
        return found;
    }
};

} // namespace

TEST_F(plistSearchTest, FindsEachValueOnceInWalkOrder)
{
    ASSERT_TRUE(store->Find("xy"));
    EXPECT_EQ(store->foundKey, "k1");
    EXPECT_EQ(store->foundDict, root);
    EXPECT_EQ(store->foundValue, "xyz");
    EXPECT_EQ(store->foundType, "string");
    ASSERT_TRUE(store->FindNext("xy"));
    // k3 holds XY, so matching ignores case, and the walk enters the dict under k2 before going on
    // to k4.
    EXPECT_EQ(store->foundKey, "k3");
    EXPECT_EQ(store->foundDict, root->child("k2"));
    ASSERT_TRUE(store->FindNext("xy"));
    EXPECT_EQ(store->foundKey, "k4");
    EXPECT_FALSE(store->FindNext("xy"));
    EXPECT_EQ(store->foundKey, "k4") << "a miss leaves the last hit";
    EXPECT_EQ(store->foundValue, "axy");

    // All three keys are marked here, yet Find ignores the marks and begins again from k1.
    EXPECT_TRUE(store->Find("xy"));
    EXPECT_EQ(store->foundKey, "k1") << "Find starts again";

    // Z differs from xy, so the marks are cleared and k1's xyz is hit again; z then counts as the
    // same text as Z, and no other value contains a z, so the search ends.
    ASSERT_TRUE(store->FindNext("Z"));
    EXPECT_EQ(store->foundKey, "k1") << "another text clears the marks";
    EXPECT_FALSE(store->FindNext("z"));
}

TEST_F(plistSearchTest, AStoreMakesAKeyFindableAgain)
{
    ASSERT_TRUE(store->Find("xy"));
    root->SetString("k1", "xy again");
    // The store cleared k1's mark, so the walk finds k1 again before it reaches the still unmarked
    // k3.
    ASSERT_TRUE(store->FindNext("xy"));
    EXPECT_EQ(store->foundKey, "k1");
    EXPECT_EQ(store->foundValue, "xy again");
}

TEST_F(plistSearchTest, WhatTheSearchLooksAt)
{
    load("<dict>\n"
         "\t<key>xy</key>\n\t<string>q</string>\n"
         "\t<key>lt</key>\n\t<string>a&lt;b</string>\n"
         "\t<key>flag</key>\n\t<true/>\n"
         "\t<key>blob</key>\n\t<data>\n\tQUJD\n\t</data>\n"
         "\t<key>list</key>\n\t<array>\n\t\t<string>in list</string>\n\t\t<dict/>\n\t</array>\n"
         "\t<key>empty</key>\n\t<dict/>\n"
         "</dict>\n</plist>\n");
    // Each text with the keys that hits returns for it. Keys and tag names are not searched, a
    // value is matched as unescaped text (<b but not &lt;), and an array element reports its index
    // as its key.
    const struct
    {
        const char *text;
        QStringList keys;
    } cases[] = {
        {"xy", {}},        {"<b", {"lt"}},  {"&lt;", {}}, {"TRUE", {"flag"}},
        {"QUJ", {"blob"}}, {"list", {"0"}}, {"dict", {}}, {"u", {"flag", "blob"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hits(c.text), c.keys) << c.text;
}

// A miss on an empty tree still resets every found field, even a key set by hand, and adds no
// entry and no mark.
TEST_F(plistSearchTest, AnEmptyTreeFindsNothingAndGainsNothing)
{
    load("<dict>\n</dict>\n</plist>\n");
    store->foundKey = "old";
    EXPECT_FALSE(store->Find("x"));
    EXPECT_EQ(store->foundDict, nullptr);
    EXPECT_EQ(store->foundKey, "");
    EXPECT_EQ(store->foundValue, "");
    EXPECT_EQ(store->foundType, "");
    EXPECT_EQ(root->count(), 0);
    EXPECT_EQ(root->searched.Count(), 0);
}

TEST_F(plistSearchTest, ClearSearchTouchesOnlyTheNodeAndBelow)
{
    // Marks k1, k3 and k4.
    ASSERT_EQ(hits("xy"), (QStringList{"k1", "k3", "k4"}));
    // Only the dict under k2 is cleared, so k1 keeps its mark and the next FindNext lands on k3
    // again.
    store->ClearSearch(root->child("k2"));
    EXPECT_TRUE(root->searched.Value("k1"));
    EXPECT_FALSE(root->child("k2")->searched.Value("k3"));
    EXPECT_FALSE(root->searched.HasKey("k2")) << "dict keys get no mark";
    ASSERT_TRUE(store->FindNext("xy"));
    EXPECT_EQ(store->foundKey, "k3");
}

TEST_F(plistSearchTest, DumpPutsTheFileWithSearchLinesOnTheClipboard)
{
    load("<?xml version=\"1.0\"?>\n<dict>\n"
         "\t<key>Title</key>\n\t<string>a&lt;b</string>\n"
         "\t<key>Sub</key>\n\t<dict>\n\t\t<key>On</key>\n\t\t<true/>\n\t</dict>\n"
         "\t<key>List</key>\n\t<array>\n\t\t<data>\n\t\tAA\n\t\t</data>\n\t\t<array/>\n\t</array>\n"
         "\t<key>Empty</key>\n\t<dict/>\n"
         "</dict>\n</plist>\n");
    // The search leaves marks on the tree. The key New, added after it, still gets a search line
    // in the dump.
    store->Find("anything");
    root->SetInteger("New", 1);
    Clipboard clipboard;
    clipboard.SetText("before");
    // Dump replaces the clipboard text with the whole file, header included, ending each line with
    // CR. A scalar under a key gets a search line, while a dict or array under a key gets
    // nosearch, and array elements get neither.
    store->Dump();
    EXPECT_EQ(clipboard.Text(), "<?xml version=\"1.0\"?>\r<dict>\r"
                                "\t<key>Title</key>\r\t<search/>\r\t<string>a&lt;b</string>\r"
                                "\t<key>Sub</key>\r\t<nosearch/>\r\t<dict>\r"
                                "\t\t<key>On</key>\r\t\t<search/>\r\t\t<true/>\r\t</dict>\r"
                                "\t<key>List</key>\r\t<nosearch/>\r\t<array>\r"
                                "\t\t<data>\r\t\tAA\r\t\t</data>\r\t\t<array/>\r\t</array>\r"
                                "\t<key>Empty</key>\r\t<nosearch/>\r\t<dict/>\r"
                                "\t<key>New</key>\r\t<search/>\r\t<integer>1</integer>\r"
                                "</dict>\r</plist>\r");

    clipboard.SetText("x");
    // Dump on a child appends to the clipboard (the x stays) and, at depth 0, writes its lines
    // without tabs and without header or closing lines.
    root->child("Sub")->Dump(0);
    EXPECT_EQ(clipboard.Text(), "x<key>On</key>\r<search/>\r<true/>\r");
}

// The marks are a table by key beside the entries: a removed key keeps its
// mark, and when array elements move down on a removal each index keeps
// its own mark, the last one's kept for an element appended later.
TEST_F(plistSearchTest, MarksStayWithTheirKeys)
{
    ASSERT_EQ(hits("xy"), (QStringList{"k1", "k3", "k4"}));
    // Removal drops the entry, but its mark stays: the table counts k1 and k4 here, while k3's
    // mark sits in the child dict.
    root->Remove("k1");
    EXPECT_TRUE(root->searched.HasKey("k1"));
    EXPECT_TRUE(root->searched.Value("k1"));
    EXPECT_EQ(root->searched.Count(), 2);
    root->SetString("k1", "xy");
    EXPECT_FALSE(root->searched.Value("k1")) << "a store clears it";

    load("<dict>\n\t<key>list</key>\n\t<array>\n\t\t<string>xa</string>\n\t\t<string>xb</string>\n"
         "\t\t<string>xc</string>\n\t</array>\n</dict>\n</plist>\n");
    plistDict *list = root->child("list");
    // The two hits mark indexes 0 and 1, that is, xa and xb.
    ASSERT_TRUE(store->Find("x"));
    ASSERT_TRUE(store->FindNext("x"));
    // xc moves down to index 1 and takes that index's mark, so it is never hit, and index 2 keeps
    // its table entry.
    list->Remove(0);
    EXPECT_EQ(list->GetString("1"), "xc");
    EXPECT_TRUE(list->searched.Value("1"));
    EXPECT_FALSE(store->FindNext("x"));
    EXPECT_TRUE(list->searched.HasKey("2"));
    // xd lands at index 2, whose mark was never set, so the search goes on to it.
    list->AppendString("xd");
    ASSERT_TRUE(store->FindNext("x"));
    EXPECT_EQ(store->foundValue, "xd");
}
