/*
 * Tests for the plistDict tree: finding and making children by key, typed appends to arrays,
 * removal with renumbering, the key cursor, absolute paths and very deep trees. Each test starts
 * from the tree the fixture loads, a root dict holding the string "s" and the three-string array
 * "list", and checks it through the StoreTest helpers entries, written, expectError and
 * expectNoError. The array helper builds a "made" array under root, and a test removes it before
 * building another, because AddArray refuses a key that already exists.
 */
#include "PlistTesting.h"

namespace {

class plistTreeTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // Every test starts from this tree unless it calls load again, which replaces root.
        load("<dict>\n"
             "\t<key>s</key>\n\t<string>x</string>\n"
             "\t<key>list</key>\n\t<array>\n\t\t<string>a</string>\n\t\t<string>b</string>\n"
             "\t\t<string>c</string>\n\t</array>\n"
             "</dict>\n</plist>\n");
        // Kept in a field for tests that need an array that already has elements; the assertion
        // stops the test if the lookup failed.
        list = root->child("list");
        ASSERT_NE(list, nullptr);
    }

    // A new array entry of the root holding these elements; "dict" stands
    // for an element that is a dict holding the key "was" with its index.
    plistDict *array(const QStringList &elements)
    {
        // Fails with an "Array exists" error if "made" is still present, so callers remove it
        // between uses.
        root->AddArray("made");
        plistDict *made = root->child("made");
        for (const QString &e : elements) {
            if (e == "dict") {
                made->AppendDict();
                // indexOf holds the index of the last appended element, so this is the dict just
                // appended; for {"dict","s","dict"} the two dicts get was 0 and was 2.
                made->index(made->indexOf)->SetInteger("was", made->indexOf);
            } else {
                made->AppendString(e);
            }
        }
        return made;
    }

    plistDict *list = nullptr;
};

} // namespace

TEST_F(plistTreeTest, ChildFindsOrMakesTheDictOfAKey)
{
    // Looking up a missing key makes an empty dict entry at the end of root and records the key in
    // searched with a false value.
    plistDict *a = root->child("a");
    ASSERT_NE(a, nullptr);
    expectNoError();
    EXPECT_EQ(entries(*root).last(), "a dict");
    EXPECT_TRUE(root->searched.HasKey("a"));
    EXPECT_FALSE(root->searched.Value("a"));
    EXPECT_EQ(a->name, "a");
    EXPECT_FALSE(a->isArray);
    EXPECT_EQ(a->parent, root);
    EXPECT_EQ(root->child("a"), a);
    EXPECT_EQ(root->child("A"), a) << "letter case ignored";
    // Counted so the failed lookup on a scalar below can be shown to add no entry.
    const int before = root->count();

    EXPECT_EQ(root->child("s"), nullptr) << "a scalar has no child";
    expectError("Child exists: s already exists");
    EXPECT_EQ(root->GetString("s"), "x");
    EXPECT_EQ(root->count(), before);

    root->AddChild("a");
    expectError("Child exists: a already exists");
    EXPECT_TRUE(root->AddArray("arr"));
    expectNoError();
    EXPECT_TRUE(root->child("arr")->isArray);
    EXPECT_FALSE(root->AddArray("arr"));
    expectError("Array exists: arr already exists");
    // A dict has no numbered elements, so index gives null.
    EXPECT_EQ(root->index(0), nullptr);
}

TEST_F(plistTreeTest, KeysDifferingInLetterCaseEachFindTheirOwnChild)
{
    plistDict *lower = root->child("k");
    root->AddChild("K");
    // An exact match of letter case wins over the earlier key that only matches when case is
    // ignored, while "k" still finds its own node.
    plistDict *upper = root->child("K");
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(upper, lower);
    EXPECT_EQ(root->child("k"), lower);
}

// Nodes with many children find them through an index: the same answers as
// a search through the names, also after the names change.
TEST_F(plistTreeTest, LookUpsGiveTheSameChildInNodesOfAnySize)
{
    // Two filler counts give a small node and one large enough to be searched through the index,
    // with the same checks on both.
    for (const int fillers : {2, 40}) {
        SCOPED_TRACE(fillers);
        QByteArray body = "<dict>\n";
        for (int i = 0; i < fillers; ++i)
            body += "\t<key>f" + QByteArray::number(i) + "</key>\n\t<dict/>\n";
        // Two keys differ only in case, one is held twice, and one has non-ASCII letters given as
        // UTF-8 bytes.
        for (const char *key : {"Key", "key", "dup", "dup", "\xc3\x89t\xc3\xa9"})
            body += QByteArray("\t<key>") + key + "</key>\n\t<dict/>\n";
        body += "\t<key>list</key>\n\t<array>\n";
        for (int i = 0; i < fillers; ++i)
            body += "\t\t<dict>\n\t\t\t<key>was</key>\n\t\t\t<integer>" + QByteArray::number(i) +
                    "</integer>\n\t\t</dict>\n";
        load(body + "\t</array>\n</dict>\n</plist>\n");

        // "KEY" matches no key exactly, so the first key that matches with case ignored is
        // returned.
        EXPECT_EQ(root->child("KEY")->name, "Key") << "the first that ignores letter case";
        root->child("key")->SetString("exact", "yes");
        // The exact "key" lookup above went to the second node, leaving this one empty.
        EXPECT_EQ(root->child("Key")->count(), 0);
        // Case is ignored for non-ASCII letters as well.
        EXPECT_EQ(root->child("\u00e9T\u00c9")->name, "\u00c9t\u00e9");
        root->child("dup")->SetString("first", "yes");
        EXPECT_EQ(root->child("DUP")->GetString("first"), "yes") << "a key held twice gives its first child";
        plistDict *made = root->child("new");
        EXPECT_EQ(root->child("NEW"), made);
        EXPECT_EQ(root->child("f1")->name, "f1");

        plistDict *list = root->child("list");
        for (int i = 0; i < fillers; ++i)
            EXPECT_EQ(list->index(i)->GetInteger("was"), i);
        // Removing the front shifts every later element down one index, so element i now holds was
        // = i + 1.
        list->Remove(0);
        for (int i = 0; i + 1 < fillers; ++i)
            EXPECT_EQ(list->index(i)->GetInteger("was"), i + 1);
        EXPECT_EQ(list->index(fillers - 1), nullptr);
        list->AppendDict();
        // The appended dict takes the freed last index, fillers - 1.
        EXPECT_EQ(list->index(fillers - 1)->count(), 0);
        list->Remove(QString::number(fillers - 1));
        EXPECT_EQ(list->index(fillers - 1), nullptr);
        root->Remove("Key");
        // After "Key" is gone, the case-blind lookup must see the change and find "key".
        EXPECT_EQ(root->child("KEY")->name, "key");
    }
}

TEST_F(plistTreeTest, AppendsStoreTypedElementsUnderTheirIndex)
{
    root->AddArray("new");
    plistDict *a = root->child("new");
    a->AppendInteger(7);
    EXPECT_EQ(a->indexOf, 0);
    a->AppendBoolean(false);
    a->AppendDouble(2.5);
    a->AppendString("x<y");
    a->AppendData("AAEC");
    a->AppendDate(Date(2009, 3, 4, 5, 6, 7));
    // A color is stored as a string of hex bytes, one pair for each channel.
    a->AppendColor(Color(1, 2, 255));
    a->AppendArray();
    a->AppendDict();
    EXPECT_EQ(a->indexOf, 8);
    expectNoError();
    EXPECT_EQ(entries(*a),
              (QStringList{"0 integer 7", "1 boolean false", "2 double 2.5", "3 string x<y", "4 data AAEC",
                           "5 date 2009-03-04T05:06:07Z", "6 string 0102FF", "7 array", "8 dict"}));
    EXPECT_TRUE(a->index(7)->isArray);
    EXPECT_EQ(a->index(8)->AbsolutePath(), ":root:new:8");
    EXPECT_EQ(a->index(8)->parent, a);
    EXPECT_EQ(a->searched.Count(), 0) << "appends set no search marks";

    // An entry added by key counts, so the next index skips past it.
    a->AddChild("named");
    a->AppendString("after");
    EXPECT_EQ(entries(*a).last(), "10 string after");
}

TEST_F(plistTreeTest, AppendingToADictAppendsNothing)
{
    const QStringList before = entries(*root);
    // Each kind of append is tried on the root dict, which must reject every one with the same
    // error.
    const std::function<void()> appends[] = {
        [&] { root->AppendInteger(1); },     [&] { root->AppendBoolean(true); },
        [&] { root->AppendDouble(1); },      [&] { root->AppendString("x"); },
        [&] { root->AppendData("x"); },      [&] { root->AppendDate(Date(2000, 1, 1)); },
        [&] { root->AppendColor(Color()); }, [&] { root->AppendDict(); },
        [&] { root->AppendArray(); },
    };
    for (const auto &append : appends) {
        root->GetString("s");
        append();
        expectError("root is not an array");
    }
    // None of the rejected appends left an entry behind.
    EXPECT_EQ(entries(*root), before);
    EXPECT_FALSE(root->CheckArray());
    EXPECT_TRUE(list->CheckArray());
    expectNoError();
}

TEST_F(plistTreeTest, RemovingAnElementClosesTheGapInIndexOrder)
{
    // Each case lists the elements, the remove argument, the expected entries and an error or
    // null.
    const struct
    {
        QStringList elements;
        QString remove;
        QStringList expected;
        const char *error;
    } cases[] = {
        {{"a", "b", "c"}, "1", {"0 string a", "1 string c"}, nullptr},
        {{"a", "b", "c", "d", "e"}, "0", {"0 string b", "1 string c", "2 string d", "3 string e"}, nullptr},
        {{"a", "b", "c"}, "2", {"0 string a", "1 string b"}, nullptr},
        {{"a"}, "0", {}, nullptr},
        {{"a", "b", "c"}, "1.9", {"0 string a", "1 string c"}, nullptr},
        {{"a", "b", "c"}, " 2 ", {"0 string a", "1 string b"}, nullptr},
        {{"a", "b", "c"}, "3", {"0 string a", "1 string b", "2 string c"}, "Subscript out of range"},
        {{"a", "b", "c"}, "-1", {"0 string a", "1 string b", "2 string c"}, "Subscript out of range"},
        {{}, "0", {}, "Subscript out of range"},
        {{"a", "b"}, "b", {"0 string a", "1 string b"}, nullptr},
        {{"dict", "s", "dict"}, "0", {"0 string s", "1 dict"}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.elements.join(",").toStdString() + " remove " + c.remove.toStdString());
        plistDict *a = array(c.elements);
        a->Remove(c.remove);
        if (c.error)
            expectError(c.error);
        else
            expectNoError();
        EXPECT_EQ(entries(*a), c.expected);
        // Removed so the next array call can make "made" again.
        root->Remove("made");
    }

    plistDict *a = array({"x", "y"});
    // The integer overload removes the same way as a numeric string.
    a->Remove(0);
    EXPECT_EQ(entries(*a), QStringList{"0 string y"});
}

// Removals from the front of a long array, whose keys are found through a
// table, and from an array that also holds a key of its own: the elements
// keep their order, types and texts, each index its key, and every key is
// found by its name.
TEST_F(plistTreeTest, RemovingKeepsEveryElementFindableInArraysOfAnyShape)
{
    QStringList elements;
    QList<int> made; // the index each element was appended at
    for (int i = 0; i < 40; ++i) {
        // Every fifth element is a dict carrying its first index in "was"; the others are strings
        // of their index.
        elements << (i % 5 == 0 ? "dict" : QString::number(i));
        made << i;
    }
    plistDict *a = array(elements);
    for (int removed = 0; removed < 30; ++removed) {
        // Every third removal takes the front, the rest take the middle, count / 2, so the shifts
        // start at different points.
        const int at = removed % 3 == 0 ? 0 : a->count() / 2;
        a->Remove(at);
        made.removeAt(at);
        for (int i = 0; i < a->count(); ++i)
            ASSERT_EQ(a->types.IndexOf(QString::number(i)), i) << removed;
    }
    for (int i = 0; i < made.size(); ++i) {
        if (made[i] % 5 == 0)
            EXPECT_EQ(a->index(i)->GetInteger("was"), made[i]);
        else
            EXPECT_EQ(a->GetString(QString::number(i)), QString::number(made[i]));
    }
    // Forty elements less thirty removals leaves ten.
    EXPECT_EQ(a->count(), 10);
    EXPECT_FALSE(a->Exists("10"));
    a->AppendString("next");
    EXPECT_EQ(entries(*a).last(), "10 string next");
    root->Remove("made");

    a = array({"a", "b"});
    // The named entry counts, so "c" is appended at 3 and "d" at 4; after the front goes, c
    // becomes 2 and d becomes 3, the named entry keeps its name, and the entries list d's before
    // c's.
    a->AddChild("named");
    a->AppendString("c");
    a->AppendString("d");
    a->Remove(0);
    EXPECT_EQ(entries(*a), (QStringList{"0 string b", "named dict", "3 string d", "2 string c"}));
}

TEST_F(plistTreeTest, RemovedDictElementsTakeTheirNodesAlong)
{
    plistDict *a = array({"dict", "s", "dict", "dict"});
    // The node at index 2 is kept to show that a shift moves the node itself rather than a copy.
    plistDict *second = a->index(2);
    a->Remove(0);
    EXPECT_EQ(a->index(1), second);
    // The moved node takes its new index as its name, and its path follows.
    EXPECT_EQ(second->name, "1");
    EXPECT_EQ(second->AbsolutePath(), ":root:made:1");
    EXPECT_EQ(a->index(1)->GetInteger("was"), 2);
    EXPECT_EQ(a->index(2)->GetInteger("was"), 3);
    EXPECT_EQ(a->index(3), nullptr);
    a->Remove(1);
    EXPECT_EQ(a->index(1)->GetInteger("was"), 3);
    EXPECT_EQ(entries(*a), (QStringList{"0 string s", "1 dict"}));
}

TEST_F(plistTreeTest, ArraysKeepIndexOrderThroughAppendsRemovalsAndASave)
{
    // Trace: removing 1 then "0" leaves dict,3,4,5; "6" is appended at 4 and then removed; 7 is
    // appended at 4, which gives the expected list.
    plistDict *a = array({"0", "1", "dict", "3", "4", "5"});
    a->Remove(1);
    a->Remove("0");
    a->AppendString("6");
    a->Remove(4);
    a->AppendInteger(7);
    a->index(0)->SetString("inner", "kept");
    // Saving and reloading must keep the index order and the nested dict's contents.
    saveAndReload();
    plistDict *made = root->child("made");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(entries(*made),
              (QStringList{"0 dict", "1 string 3", "2 string 4", "3 string 5", "4 integer 7"}));
    EXPECT_EQ(made->index(0)->GetString("inner"), "kept");
    EXPECT_EQ(made->index(0)->GetInteger("was"), 2);
}

TEST_F(plistTreeTest, RemovingByKey)
{
    root->child("d")->SetString("in", "x");
    // A numeric key on a dict is taken as an array index and rejected.
    root->Remove("1");
    expectError("root is not an array");
    root->Remove("s");
    EXPECT_FALSE(root->Exists("s"));
    root->Remove("d");
    EXPECT_FALSE(root->Exists("d"));
    // The child made here is new and empty; nothing of the removed one survives.
    EXPECT_EQ(root->child("d")->count(), 0) << "the old child went with its key";
    const QStringList before = entries(*root);
    root->Remove("missing");
    EXPECT_EQ(entries(*root), before);

    // A non-numeric key leaves an array without renumbering.
    list->AddChild("x");
    list->Remove("x");
    EXPECT_EQ(entries(*list), (QStringList{"0 string a", "1 string b", "2 string c"}));
}

TEST_F(plistTreeTest, RemovingAKeyHeldTwiceDropsBothItsNodes)
{
    load("<dict>\n\t<key>d</key>\n\t<dict>\n\t\t<key>a</key>\n\t\t<string>1</string>\n\t</dict>\n"
         "\t<key>d</key>\n\t<dict>\n\t\t<key>b</key>\n\t\t<string>2</string>\n\t</dict>\n</dict>\n");
    // Both nodes under the duplicated key go, and the lookup afterwards writes a single empty
    // dict.
    root->Remove("d");
    EXPECT_EQ(root->child("d")->count(), 0);
    EXPECT_EQ(written(*root), (QStringList{"<key>d</key>", "<dict/>"}));
}

TEST_F(plistTreeTest, CursorWalksTheKeysInOrder)
{
    plistDict node;
    node.SetString("a", "1");
    node.SetString("b", "2");
    node.MoveFirst();
    EXPECT_EQ(node.CurrentKey(), "a");
    node.MoveNext();
    EXPECT_EQ(node.CurrentKey(), "b");
    EXPECT_FALSE(node.eof);
    // Stepping past the last key sets eof and resets currentIndex to 0.
    node.MoveNext();
    EXPECT_TRUE(node.eof);
    EXPECT_EQ(node.currentIndex, 0);
    node.MoveLast();
    EXPECT_TRUE(node.eof) << "MoveLast leaves eof";
    // MoveLast points at the last key while eof stays set.
    EXPECT_EQ(node.CurrentKey(), "b");
    // An index past the end makes CurrentKey return empty, set eof and reset the index to 0.
    node.currentIndex = 5;
    node.eof = false;
    EXPECT_EQ(node.CurrentKey(), "");
    EXPECT_TRUE(node.eof);
    EXPECT_EQ(node.currentIndex, 0);

    // On an empty dict every move leaves no current key, with eof set and the index at 0.
    plistDict empty;
    empty.MoveFirst();
    EXPECT_EQ(empty.CurrentKey(), "");
    EXPECT_TRUE(empty.eof);
    empty.MoveFirst();
    empty.MoveLast();
    EXPECT_EQ(empty.CurrentKey(), "");
    EXPECT_TRUE(empty.eof);
    EXPECT_EQ(empty.currentIndex, 0);
}

TEST_F(plistTreeTest, AbsolutePaths)
{
    EXPECT_EQ(root->AbsolutePath(), ":root");
    EXPECT_EQ(root->child("a")->child("b")->AbsolutePath(), ":root:a:b");
    list->AppendDict();
    EXPECT_EQ(list->index(3)->AbsolutePath(), ":root:list:3");
    // The node named "root" ends the walk, so the path starts there and drops "a" and the real
    // root.
    EXPECT_EQ(root->child("a")->child("root")->child("c")->AbsolutePath(), ":root:c")
        << "the walk stops at the first node named root";
    plistDict alone;
    // A node with no parent adds an empty segment, giving "::x".
    EXPECT_EQ(alone.child("x")->AbsolutePath(), "::x");
}

TEST_F(plistTreeTest, ADeepTreeIsWalkedWithoutRecursion)
{
    plistDict *node = root;
    for (int i = 0; i < 100000; ++i)
        node = node->child("n");
    node->SetString("deep", "found");
    // Each of the 100000 levels adds ":n", two characters, to the path of root.
    EXPECT_EQ(node->AbsolutePath().size(), QString(":root").size() + 100000 * 2);
    // Find must reach the deepest value and report its node in foundDict.
    ASSERT_TRUE(store->Find("found"));
    EXPECT_EQ(store->foundDict, node);
    // Removing "n" takes down the whole 100000-level chain.
    root->Remove("n");
}
