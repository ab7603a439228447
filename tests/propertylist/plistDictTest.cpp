/*
 * Tests the dictionary node of the store through a fixture that loads one file body and reads its
 * root node: typed getters and setters, the error state and messages they leave on the owning
 * store, the search mark, the bracket coding helpers and the entry storage beneath. Most checks
 * compare the node's entries, listed as "key type value" lines, or the store's error after a run
 * of calls. The order of calls inside a test matters, above all for the error state, which only
 * some calls clear.
 */
#include "MsgBox.h"
#include "plist.h"
#include "PlistTesting.h"

// A store with an owning plist, built from a file body.
class plistDictTest : public StoreTest
{
protected:
    // The body holds one key per value type in a fixed order, so entry 7 is Odd, whose element
    // name differs from integer only in letter case.
    void SetUp() override
    {
        // Shout is a boolean element with upper-case text, and Text holds the word true as a
        // string, so the getters' type rules can be told apart.
        load("<dict>\n"
             "\t<key>PopFormat</key>\n\t<integer>2</integer>\n"
             "\t<key>Flag</key>\n\t<true/>\n"
             "\t<key>Shout</key>\n\t<boolean>TRUE</boolean>\n"
             "\t<key>Text</key>\n\t<string>true</string>\n"
             "\t<key>Answer</key>\n\t<string>42</string>\n"
             "\t<key>When</key>\n\t<date>2020-01-02T03:04:05Z</date>\n"
             "\t<key>Sub</key>\n\t<dict>\n\t\t<key>x</key>\n\t\t<string>1</string>\n\t</dict>\n"
             "\t<key>Odd</key>\n\t<Integer>7</Integer>\n"
             "</dict>\n</plist>\n");
    }
};

TEST_F(plistDictTest, GettersAddAMissingKeyWithItsDefault)
{
    // The count is taken first so that exactly one addition can be checked.
    const int before = root->count();
    // A missing key is stored with the default under the getter's own type and appended after the
    // existing entries.
    EXPECT_EQ(root->GetString("CustomWidthString", "200"), "200");
    EXPECT_EQ(entries(*root).last(), "CustomWidthString string 200");
    EXPECT_TRUE(root->Exists("CustomWidthString"));
    EXPECT_EQ(root->count(), before + 1);
    expectNoError();

    // Without a default, GetBoolean gives true and records that value.
    EXPECT_TRUE(root->GetBoolean("AutoUpdates"));
    EXPECT_EQ(entries(*root).last(), "AutoUpdates boolean true");
    EXPECT_FALSE(root->GetBoolean("Off", false));
    EXPECT_EQ(entries(*root).last(), "Off boolean false");

    EXPECT_EQ(root->GetInteger("Row", 2), 2);
    EXPECT_EQ(entries(*root).last(), "Row integer 2");
    // Without a default, GetInteger gives 0.
    EXPECT_EQ(root->GetInteger("Zero"), 0);
    // Both ends of the 32-bit range pass through as defaults unchanged.
    EXPECT_EQ(root->GetInteger("Low", -2147483647 - 1), -2147483647 - 1);
    EXPECT_EQ(root->GetInteger("High", 2147483647), 2147483647);
    // GetValue on a missing key adds an empty string, so the entry line ends with a blank after
    // the type.
    EXPECT_EQ(root->GetValue("Blank"), "");
    EXPECT_EQ(entries(*root).last(), "Blank string ");
    expectNoError();
}

TEST_F(plistDictTest, ReadsEachTypeAsTheRulesSay)
{
    // An integer entry reads through GetString without an error, and a string of digits (Answer)
    // reads through GetInteger.
    EXPECT_EQ(root->GetString("PopFormat"), "2");
    EXPECT_EQ(root->GetInteger("Answer"), 42);
    // Odd's element is Integer, yet it reads without error: the type match ignores letter case.
    EXPECT_EQ(root->GetInteger("Odd"), 7);
    EXPECT_TRUE(root->GetBoolean("Flag"));
    EXPECT_TRUE(root->GetBoolean("Shout"));
    EXPECT_EQ(root->GetString("When"), "2020-01-02T03:04:05Z");
    expectNoError();
    // Unlike the getters, GetType on a missing key adds nothing, as Exists confirms.
    EXPECT_EQ(root->GetType("Missing"), "");
    EXPECT_FALSE(root->Exists("Missing"));

    // Each call returns whether the getter gave its failure value rather than the default passed.
    // GetInteger of a date gives -1, not 5. GetString of a dict gives an empty string and reports
    // a missing key. GetInteger of a dict gives 0 with an Illegal Type message.
    const struct
    {
        const char *what;
        std::function<bool()> call;
        const char *message;
    } failures[] = {
        {"integer of a date", [&] { return root->GetInteger("When", 5) == -1; },
         "Type Mismatch: When is a date"},
        {"boolean of a string", [&] { return !root->GetBoolean("Text"); }, "Type Mismatch: Text is a string"},
        {"string of a dict", [&] { return root->GetString("Sub", "d") == ""; }, "Key Sub does not exist"},
        {"integer of a dict", [&] { return root->GetInteger("Sub", 3) == 0; }, "Illegal Type: Sub is a dict"},
        {"boolean of a dict", [&] { return !root->GetBoolean("Sub", true); }, "Type Mismatch: Sub is a dict"},
    };
    for (const auto &f : failures) {
        // A successful GetString clears the error left by the previous case, so each expectError
        // sees only its own message.
        root->GetString("PopFormat");
        EXPECT_TRUE(f.call()) << f.what;
        expectError(f.message);
    }
    // No failing getter replaced or removed Sub.
    EXPECT_TRUE(root->Exists("Sub"));
    EXPECT_EQ(root->GetType("Sub"), "dict");
}

TEST_F(plistDictTest, SettersCheckTheStoredType)
{
    const QStringList before = entries(*root);
    // SetString on an integer key is refused, and the message names the stored type.
    root->SetString("PopFormat", "8");
    expectError("Type Mismatch: PopFormat is a integer");
    EXPECT_EQ(entries(*root), before) << "nothing stored";
    root->SetBoolean("Sub", true);
    expectError("Type Mismatch: Sub is a dict");

    // A setter whose type matches the stored one is accepted.
    root->SetInteger("PopFormat", 8);
    expectNoError();
    // Odd, stored as Integer, is overwritten, and its type is now written in lower case.
    root->SetInteger("Odd", -3);
    EXPECT_EQ(entries(*root)[7], "Odd integer -3")
        << "type name differing only in letter case is overwritten";
    root->SetBoolean("Shout", false);
    root->SetString("Text", "a<b");
    // Overwriting keeps the key at its position, so the first four entries stay in file order.
    EXPECT_EQ(entries(*root).mid(0, 4), (QStringList{"PopFormat integer 8", "Flag boolean true",
                                                     "Shout boolean false", "Text string a<b"}))
        << "an existing key keeps its place";
    // The first pass adds n as an integer, and later passes overwrite it, covering zero, ±1 and
    // both 32-bit limits.
    for (int value : {0, 1, -1, 2147483647, -2147483647 - 1}) {
        root->SetInteger("n", value);
        EXPECT_EQ(root->GetInteger("n"), value);
    }
}

TEST_F(plistDictTest, SettersClearTheSearchMark)
{
    // searched is a per-key flag on the node, set here by hand.
    root->searched.Set("Text", true);
    // A store that is accepted resets the key's mark to false.
    root->SetString("Text", "x");
    EXPECT_EQ(root->searched.Value("Text"), false);
    root->searched.Set("PopFormat", true);
    // PopFormat is an integer, so this SetString is refused.
    root->SetString("PopFormat", "x");
    EXPECT_EQ(root->searched.Value("PopFormat"), true) << "a refused store leaves the mark alone";
}

TEST_F(plistDictTest, WhatClearsTheErrorState)
{
    // Reading a string as a boolean sets the store's error.
    root->GetBoolean("Text");
    ASSERT_TRUE(store->error);
    // A typed read that succeeds does not by itself clear an earlier error.
    root->GetBoolean("Flag");
    EXPECT_TRUE(store->error) << "reading an existing boolean clears nothing";
    // Type queries, existence checks and count leave the error set too.
    root->GetType("Text");
    root->Exists("Text");
    root->count();
    EXPECT_TRUE(store->error);
    // GetString on an existing string is the call that clears it.
    root->GetString("Text");
    expectNoError();
}

TEST_F(plistDictTest, DebugShowsEachFailureOnce)
{
    QStringList shown;
    // The hook receives each message-box text instead of showing it.
    SetMsgBoxHook([&shown](const QString &text) { shown << text; });
    // With debug off, a failure shows nothing.
    root->GetBoolean("Text");
    store->debug = true;
    // With debug on, this failure shows its message, and the next GetString clears the error
    // before the date failure shows the second one.
    root->GetBoolean("Text");
    root->GetString("Text");
    root->GetInteger("When");
    // The hook captures the local list by reference, so it is reset before the list goes out of
    // scope.
    SetMsgBoxHook({});
    EXPECT_EQ(shown, (QStringList{"Type Mismatch: Text is a string", "Type Mismatch: When is a date"}));
}

TEST(plistDict, ANodeWithoutOwnerWorksTheSameAndRecordsNothing)
{
    // A default-constructed node has no owning store, so failures leave no error anywhere.
    plistDict node;
    EXPECT_EQ(node.GetString("a", "x"), "x");
    EXPECT_EQ(node.GetInteger("b", 3), 3);
    EXPECT_TRUE(node.GetBoolean("c"));
    // Even without an owner, SetString on the integer b is refused, and b keeps its value.
    node.SetString("b", "no");
    // Reading the string a as a boolean gives false and leaves a unchanged.
    EXPECT_EQ(node.GetBoolean("a"), false);
    EXPECT_EQ(entries(node), (QStringList{"a string x", "b integer 3", "c boolean true"}));
    EXPECT_EQ(node.name, "");
    EXPECT_EQ(node.indexOf, -1);
}

TEST(plistDict, BracketsAndCodes)
{
    // BracketsToCode encodes only < and >; the ampersand stays raw.
    EXPECT_EQ(plistDict::BracketsToCode("a<b> & c"), "a&lt;b&gt; & c");
    // CodeToBrackets decodes only the two bracket entities; &amp; and numeric references stay as
    // written.
    EXPECT_EQ(plistDict::CodeToBrackets("a&lt;b&gt; &amp; &#60;"), "a<b> &amp; &#60;");
    // The existing &lt; is not re-encoded on the way in, so on the way out it decodes to a
    // bracket: "<&lt;>" becomes "&lt;&lt;&gt;" and then "<<>".
    EXPECT_EQ(plistDict::CodeToBrackets(plistDict::BracketsToCode("<&lt;>")), "<<>");
    EXPECT_EQ(plistDict::BracketsToCode(""), "");
}

// Changed and removed values leave their old text behind until the node
// rewrites its storage: every value must come through that as it was set.
TEST_F(plistDictTest, ValuesSurviveManyChangesAndRemovals)
{
    // This is a fresh node with no owner, separate from the fixture's store.
    plistDict node;
    QMap<QString, QString> expected;
    for (int round = 0; round < 40; ++round) {
        for (int k = 0; k < 12; ++k) {
            // Keys 0 to 11 end with zero, one or two non-ASCII characters, so their byte and
            // character lengths differ.
            const QString key = "key" + QString::number(k) + QString(k % 3, u'é');
            // Values alternate between 1 and 300 letters plus the round number. For example, key 2
            // in round 3 gets 300 'c' followed by "3", so each round replaces every value with one
            // of very different size.
            const QString value = QString(round % 2 ? 300 : 1, QChar(u'a' + k)) + QString::number(round);
            node.SetString(key, value);
            expected[key] = value;
        }
        // The removed key cycles with the round and is added again the next round; after round 39,
        // only key 3 stays removed, leaving 11 keys.
        const QString gone = "key" + QString::number(round % 12) + QString(round % 12 % 3, u'é');
        node.Remove(gone);
        expected.remove(gone);
    }
    EXPECT_EQ(node.count(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(node.GetString(it.key()), it.value()) << it.key().toStdString();
}

// Keys of any characters, in nodes with and without a table of keys, are
// found by their own names: read from a file, stored, saved and read again.
TEST_F(plistDictTest, EveryKeyIsFoundByItsOwnName)
{
    // Each key mixes a run of one repeated character with non-ASCII characters before or after it,
    // at lengths between 17 and 41 characters.
    const QString keys[] = {
        QString::fromUtf8("\xc3\x83") + QString(16, u'a'),
        QString::fromUtf8("\xc3\x83") + QString(40, u'b'),
        QString(20, u'é') + "x",
        "x" + QString(30, QChar(0x65e5)),
        QString::fromUtf8("\xf0\x9f\x92\xbf") + QString(17, u'c'),
        QString(17, u'c') + QString::fromUtf8("\xf0\x9f\x92\xbf"),
    };
    // Each key is tried alone and after 12 filler entries, which covers both kinds of node named
    // in the comment above.
    for (const int fillers : {0, 12}) {
        for (const QString &key : keys) {
            SCOPED_TRACE(key.toStdString() + " after " + std::to_string(fillers));
            QByteArray body = "<dict>\n";
            for (int i = 0; i < fillers; ++i)
                body += "\t<key>f" + QByteArray::number(i) + "</key>\n\t<string>-</string>\n";
            // load replaces the fixture's store with this body.
            load(body + "\t<key>" + key.toUtf8() + "</key>\n\t<string>read</string>\n</dict>\n</plist>\n");
            EXPECT_EQ(root->GetString(key), "read");
            // Overwriting must reach the same entry, so the count stays at fillers + 1.
            root->SetString(key, "stored");
            ASSERT_EQ(root->count(), fillers + 1);
            // The store's search must report the key by its own name and find no second match.
            ASSERT_TRUE(store->Find("stored"));
            EXPECT_EQ(store->foundKey, key);
            EXPECT_FALSE(store->FindNext("stored"));
            saveAndReload();
            EXPECT_EQ(entries(*root).last(), key + " string stored");
            EXPECT_EQ(root->count(), fillers + 1);
        }
    }
}

// A text taken from the node's own storage: letting the old text go may
// compact that storage, so the new one is copied first. The first text is
// large enough to stand in a mapping of its own, which compacting gives back.
TEST(plistEntries, ATextFromTheNodesOwnStorageIsCopiedFirst)
{
    plistEntries entries;
    // 300 << 10 is 307200 bytes of a repeating alphabet, all ASCII, so fromLatin1 below reproduces
    // it.
    QByteArray text(300 << 10, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = char('a' + i % 26);
    const plistEntries::TypeId string = plistEntries::Type("string");
    const qsizetype a = entries.PutUtf8("a", string);
    const qsizetype b = entries.PutUtf8("b", string);
    entries.SetTextUtf8(a, text);
    // A scratch buffer that TextUtf8 may fill; the returned text can also point into the node's
    // own storage.
    QByteArray storage;
    // b is set from a prefix of a's text while a still holds it.
    entries.SetTextUtf8(b, entries.TextUtf8(a, storage).first(1000));
    // a is replaced by a slice of its own current text, which this very call lets go of.
    entries.SetTextUtf8(a, entries.TextUtf8(a, storage).sliced(1, 500));
    EXPECT_EQ(entries.Text(a), QString::fromLatin1(text.sliced(1, 500)));
    EXPECT_EQ(entries.Text(b), QString::fromLatin1(text.first(1000)));
}
