/*
 * Checks that Dictionary keeps keys in the order they were first set, and that positions and
 * look-up stay in step after removals. It also checks that keys are case-sensitive and that the
 * empty string is a valid key.
 */
#include "Dictionary.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Lists the keys by position, from 0 to Count() - 1, so tests can compare their order.
QStringList keys(const Dictionary<int> &d)
{
    QStringList result;
    for (qsizetype i = 0; i < d.Count(); ++i)
        result << d.Key(i);
    return result;
}

} // namespace

TEST(Dictionary, KeepsTheOrderOfFirstAddition)
{
    // Small tables search directly, large ones through their index: both the same.
    for (int size : {3, 40}) {
        Dictionary<int> d;
        QStringList expected;
        for (int i = 0; i < size; ++i) {
            // Keys count down from size ("3", "2", "1" for size 3), so insertion order differs
            // from sorted order.
            d.Set(QString::number(size - i), i);
            expected << QString::number(size - i);
        }
        d.Set("2", 100);
        EXPECT_EQ(keys(d), expected) << "setting an existing key keeps its place";
        EXPECT_EQ(d.Value("2"), 100);
        EXPECT_EQ(d.Count(), size);

        d.Remove("2");
        expected.removeOne("2");
        EXPECT_EQ(keys(d), expected) << "removing closes the gap";
        EXPECT_FALSE(d.HasKey("2"));
        // A missing key reads as 0, the int default, and Lookup gives null.
        EXPECT_EQ(d.Value("2"), 0);
        EXPECT_EQ(d.Lookup("2"), nullptr);
        for (qsizetype i = 0; i < d.Count(); ++i)
            ASSERT_EQ(d.Value(d.Key(i)), d.ValueAt(i)) << "positions and look-up agree after a removal";

        d.Set("2", 7);
        EXPECT_EQ(d.Key(d.Count() - 1), "2") << "a key added again goes to the end";
        // Removing a key that is not present changes nothing; Count is back at size because "2"
        // was added again.
        d.Remove("missing");
        EXPECT_EQ(d.Count(), size);
    }
}

TEST(Dictionary, KeysDifferingInLetterCaseAreDifferentKeys)
{
    Dictionary<int> d;
    d.Set("Key", 1);
    d.Set("key", 2);
    d.Set("", 3);
    EXPECT_EQ(keys(d), (QStringList{"Key", "key", ""}));
    EXPECT_EQ(d.Value("Key"), 1);
    EXPECT_TRUE(d.HasKey(""));
}
