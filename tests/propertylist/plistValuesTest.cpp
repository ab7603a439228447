/*
 * Tests how the store reads, writes and converts reals, dates, data and colours, and which error
 * each wrong type reports. The fixture loads one dictionary, and every test then calls setters and
 * getters on root. Each result is checked in two ways: through an entry's text of the form "key
 * type value", and through the store's error, via expectError or expectNoError.
 */
#include "PlistTesting.h"

#include <cmath>
#include <limits>

namespace {

class plistValuesTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // Five keys load in this order: r, i, s, when and d. Later checks depend on that order:
        // entries(*root).mid(5) skips exactly these five.
        load("<dict>\n"
             "\t<key>r</key>\n\t<real>1.25</real>\n"
             "\t<key>i</key>\n\t<integer>4</integer>\n"
             "\t<key>s</key>\n\t<string>12.5</string>\n"
             "\t<key>when</key>\n\t<date>2009-03-04T05:06:07Z</date>\n"
             "\t<key>d</key>\n\t<dict>\n\t\t<key>x</key>\n\t\t<string>1</string>\n\t</dict>\n"
             "</dict>\n</plist>\n");
    }

    // Takes the first entry whose text starts with the key and a space, so "r" does not match an
    // entry for a key such as "r2". It answers an empty QString when none matches.
    QString entry(const QString &key)
    {
        for (const QString &e : entries(*root))
            if (e.startsWith(key + " "))
                return e;
        return QString();
    }
};

// An empty optional fails the ASSERT, which ends only this helper; the calling test goes on.
void expectDate(const std::optional<Date> &d, int y, int mo, int day, int h, int mi, int s)
{
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(*d, Date(y, mo, day, h, mi, s));
}

} // namespace

TEST_F(plistValuesTest, RealsAreStoredAsTheirShortestText)
{
    root->SetReal("r", 2.5);
    // The second write replaces the first, and 0.1 is kept as the text "0.1", not a long decimal
    // expansion.
    root->SetReal("r", 0.1);
    EXPECT_EQ(entry("r"), "r real 0.1");
    root->SetDouble("r", -1e300);
    EXPECT_EQ(root->GetReal("r"), -1e300);
    expectNoError();
    // A real written over an integer key is refused with a mismatch, and the stored 4 stays.
    root->SetDouble("i", 3);
    expectError("Type Mismatch: i is a integer");
    EXPECT_EQ(entry("i"), "i integer 4");

    // Reading a missing key with a default creates it as a real holding that default, appended
    // last; without a default it is created as 0.
    EXPECT_EQ(root->GetDouble("new", 2.5), 2.5);
    EXPECT_EQ(entries(*root).last(), "new real 2.5");
    EXPECT_EQ(root->GetReal("zero"), 0.0);
    EXPECT_EQ(entries(*root).last(), "zero real 0");

    // A string holding a number is parsed and an integer is converted. A date gives -1 with a
    // mismatch and a dict gives 0 with an illegal-type error. The default 9 is never returned for
    // these existing keys.
    const struct
    {
        const char *key;
        double expected;
        const char *error;
    } reads[] = {
        {"s", 12.5, nullptr},
        {"i", 4, nullptr},
        {"when", -1, "Type Mismatch: when is a date"},
        {"d", 0, "Illegal Type: d is a dict"},
    };
    for (const auto &r : reads) {
        EXPECT_EQ(root->GetDouble(r.key, 9), r.expected) << r.key;
        EXPECT_EQ(root->GetReal(r.key), r.expected) << r.key;
        if (r.error)
            expectError(r.error);
        else
            expectNoError();
    }
}

TEST_F(plistValuesTest, InfinitiesAndNaNReadBackAsWritten)
{
    const double inf = std::numeric_limits<double>::infinity();
    root->SetReal("up", inf);
    root->SetDouble("down", -inf);
    root->SetReal("none", std::nan(""));
    // The written infinities and NaN appear as "inf", "-inf" and "nan".
    EXPECT_EQ(entries(*root).mid(5), (QStringList{"up real inf", "down real -inf", "none real nan"}));
    // Saving and loading again checks that these words survive the file round trip.
    saveAndReload();
    EXPECT_EQ(root->GetReal("up"), inf);
    EXPECT_EQ(root->GetDouble("down"), -inf);
    EXPECT_TRUE(std::isnan(root->GetReal("none")));
    expectNoError();

    // As plistlib and libplist write them, and as both read them.
    const struct
    {
        const char *text;
        double expected;
    } words[] = {
        {"+infinity", inf}, {"-infinity", -inf}, {"Infinity", inf}, {" -Inf ", -inf},
        {"+inf", inf},      {"infinite", 0},     {"in", 0},
    };
    // SetData stores the text with no type check, and GetDouble then parses it. Sign, case and
    // surrounding spaces are accepted, but "infinite" and "in" are not whole words and read as 0.
    for (const auto &w : words) {
        root->SetData("w", w.text);
        EXPECT_EQ(root->GetDouble("w"), w.expected) << w.text;
    }
    root->SetData("w", "NaN");
    EXPECT_TRUE(std::isnan(root->GetReal("w")));
}

TEST_F(plistValuesTest, DatesKeepTheirCalendarFields)
{
    expectDate(root->GetDate("when"), 2009, 3, 4, 5, 6, 7);
    root->SetDate("later", Date(2024, 12, 31, 23, 0, 9));
    EXPECT_EQ(entry("later"), "later date 2024-12-31T23:00:09Z");
    expectDate(root->GetDate("later"), 2024, 12, 31, 23, 0, 9);
    // A date written over a string key is refused with a mismatch.
    root->SetDate("s", Date(2000, 1, 1));
    expectError("Type Mismatch: s is a string");

    // A missing key read with a default is created as a date in the same Z-suffixed text form.
    expectDate(root->GetDate("missing", Date(1999, 2, 3, 4, 5, 6)), 1999, 2, 3, 4, 5, 6);
    EXPECT_EQ(entry("missing"), "missing date 1999-02-03T04:05:06Z");

    // A date with no time reads as midnight, and the lower-case t and z separators are accepted.
    root->SetString("day", "2009-03-04");
    expectDate(root->GetDate("day"), 2009, 3, 4, 0, 0, 0);
    root->SetString("lower", "2009-03-04t01:02:03z");
    expectDate(root->GetDate("lower"), 2009, 3, 4, 1, 2, 3);
    expectNoError();

    // Unparseable text still yields a value, but it sets an error naming the key and the text.
    root->SetString("when2", "tomorrow");
    EXPECT_TRUE(root->GetDate("when2").has_value());
    expectError("Could not create date object from when2(tomorrow)");
    // Every listed string is expected to set store->error, except "2009-03-04T", which is read
    // without error.
    for (const char *bad : {"2009-13-01", "2009-02-30", "", "-", "99999999999-1-1", "2009-03-04T"}) {
        root->SetString("bad", bad);
        root->GetDate("bad");
        EXPECT_EQ(store->error, QString(bad) != "2009-03-04T") << bad;
    }
    // A dict yields no date at all, unlike an unparseable string.
    EXPECT_FALSE(root->GetDate("d").has_value());
    expectError("Illegal Type: d is a dict");
}

TEST_F(plistValuesTest, DataIsStoredAsGivenWithoutATypeCheck)
{
    // The mismatch raised here by GetBoolean is the error that is checked after SetData.
    root->GetBoolean("s");
    root->SetData("s", "AAEC");
    EXPECT_EQ(entry("s"), "s data AAEC");
    expectError("Type Mismatch: s is a string"); // SetData clears nothing
    EXPECT_EQ(root->GetData("s"), "AAEC");
    // A missing key read with a default is created as a string, not as data.
    EXPECT_EQ(root->GetData("fresh", "abc"), "abc");
    EXPECT_EQ(entries(*root).last(), "fresh string abc");
    // Reading data from a dict answers empty and reports the key as absent rather than as a wrong
    // type.
    EXPECT_EQ(root->GetData("d"), "");
    expectError("Key d does not exist");

    // A dict turned into data leaves no child behind.
    root->SetData("d", "Zm9v");
    EXPECT_EQ(root->child("d"), nullptr);
    // After a reload the dict key is still data, so the replacement reached the file.
    saveAndReload();
    EXPECT_EQ(entry("d"), "d data Zm9v");
}

TEST_F(plistValuesTest, ColoursAreSixHexDigits)
{
    // Colours are written as upper-case hex pairs for red, green and blue: (255, 171, 0) becomes
    // FF AB 00.
    root->SetColor("c", Color(1, 2, 3));
    EXPECT_EQ(entry("c"), "c string 010203");
    EXPECT_EQ(root->GetColor("c"), Color(1, 2, 3));
    root->SetColor("c", Color(255, 171, 0));
    EXPECT_EQ(entry("c"), "c string FFAB00");
    EXPECT_EQ(root->GetColor("c"), Color(255, 171, 0));

    // Lower-case hex reads too, while empty or non-hex text gives Color(). Two digits "12" read as
    // red 18, green 0, blue 18.
    const struct
    {
        const char *text;
        Color expected;
    } reads[] = {{"102030", Color(16, 32, 48)},
                 {"0a0b0c", Color(10, 11, 12)},
                 {"", Color()},
                 {"zz", Color()},
                 {"12", Color(18, 0, 18)}};
    for (const auto &r : reads) {
        root->SetString("t", r.text);
        EXPECT_EQ(root->GetColor("t"), r.expected) << r.text;
    }
    expectNoError();

    // The default is stored as a string of six hex digits, here "090807".
    EXPECT_EQ(root->GetColor("new", Color(9, 8, 7)), Color(9, 8, 7));
    EXPECT_EQ(entries(*root).last(), "new string 090807");
    EXPECT_EQ(root->GetColor("black"), Color());
    // A wrong type answers Color() rather than the given default. Unlike the real getters, a dict
    // reports a mismatch here, not an illegal type.
    EXPECT_EQ(root->GetColor("i", Color(1, 1, 1)), Color());
    expectError("Type Mismatch: i is a integer");
    EXPECT_EQ(root->GetColor("d"), Color());
    expectError("Type Mismatch: d is a dict");
    // Writing a colour over an integer key is refused in the same way as reading it.
    root->SetColor("i", Color());
    expectError("Type Mismatch: i is a integer");
}
