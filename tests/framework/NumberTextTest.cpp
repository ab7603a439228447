/*
 * Checks the number and text conversions through fixed tables of inputs and expected outputs.
 * ToInteger truncates and saturates, Format writes whole numbers against a pattern, and Str gives
 * the shortest text that Val reads back exactly. Val reads only a leading decimal number, CDbl
 * also reads the &h hexadecimal form, RightB counts UTF-8 bytes, and IsNumeric accepts a text only
 * when all of it is one number.
 */
#include "NumberText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(NumberText, ToIntegerDropsTheFractionAndSaturates)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double value;
        int expected;
    } cases[] = {
        {0, 0},
        {2.9, 2},
        {-2.9, -2},
        {2147483647.0, 2147483647},
        {2147483648.0, 2147483647},
        {1e300, 2147483647},
        {-2147483648.0, -2147483647 - 1},
        {-1e300, -2147483647 - 1},
        {inf, 2147483647},
        {-inf, -2147483647 - 1},
        {nan, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToInteger(c.value), c.expected) << c.value;
}

TEST(NumberText, FormatWritesWholeNumbers)
{
    const struct
    {
        double value;
        const char *pattern;
        const char *expected;
    } cases[] = {
        {0, "-#", "0"},
        {42, "-#", "42"},
        {-42, "-#", "-42"},
        {2147483647, "-#", "2147483647"},
        {-2147483648.0, "-#", "-2147483648"},
        {1234567, "-#", "1234567"},
        {2.5, "-#", "3"},
        {-2.5, "-#", "-3"},
        {-0.4, "-#", "0"},
        {7, "000000", "000007"},
        {1234567, "000000", "1234567"},
        {std::nan(""), "-#", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(NumberText, StrIsShortestAndReadsBack)
{
    EXPECT_EQ(Str(2), "2");
    EXPECT_EQ(Str(0.1), "0.1");
    EXPECT_EQ(Str(-1.5), "-1.5");
    EXPECT_EQ(Str(1e20), "1e+20");
    EXPECT_EQ(Str(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(Str(std::nan("")), "nan");
    // Each value must survive Str then Val unchanged, including the largest double and the
    // smallest subnormal.
    for (double v : {0.1, 1.0 / 3, -123456.789e-200, 1.7976931348623157e308, 5e-324, 2147483647.0})
        EXPECT_EQ(Val(Str(v)), v) << Str(v).toStdString();
}

TEST(NumberText, ValReadsTheLeadingNumber)
{
    const struct
    {
        const char *text;
        double expected;
    } cases[] = {
        {"", 0},       {"000124", 124}, {"  12", 12}, {"\t-7", -7},        {"+3", 3},
        {"12abc", 12}, {"1.5", 1.5},    {".5", 0.5},  {"5.", 5},           {"-.25x", -0.25},
        {"1e3", 1000}, {"1E-2", 0.01},  {"2e", 2},    {"2e+", 2},          {"1,5", 1},
        {"abc", 0},    {"-", 0},        {".", 0},     {"- 5", 0},          {"0x1F", 0},
        {"inf", 0},    {"nan", 0},      {"&h1F", 0},  {"1e400", INFINITY}, {"1e-400", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Val(c.text), c.expected) << c.text;
}

TEST(NumberText, CDblReadsDecimalAndHexadecimal)
{
    const struct
    {
        const char *text;
        double expected;
    } cases[] = {
        {"42", 42},
        {"-42", -42},
        {"2.5", 2.5},
        {"&h1F", 31},
        {"&H1f", 31},
        {" &hff", 255},
        {"&hFFFFFFFF", 4294967295.0},
        {"&h", 0},
        {"&hG", 0},
        {"&h1G", 1},
        {"abc", 0},
        {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CDbl(c.text), c.expected) << c.text;
}

TEST(NumberText, RightBTakesBytesOfTheUtf8Form)
{
    // Negative and zero counts give an empty text, and a count past the length gives the whole
    // text.
    EXPECT_EQ(RightB("version 000123", 6), "000123");
    EXPECT_EQ(RightB("abc", 10), "abc");
    EXPECT_EQ(RightB("abc", 0), "");
    EXPECT_EQ(RightB("abc", -1), "");
    // The last character takes two bytes, so 2 bytes give just that character and 3 bytes reach
    // back to the "x".
    EXPECT_EQ(RightB(QString::fromUtf8("x\xc3\xa9"), 2), QString::fromUtf8("\xc3\xa9"));
    EXPECT_EQ(RightB(QString::fromUtf8("x\xc3\xa9"), 3), QString::fromUtf8("x\xc3\xa9"));
}

TEST(NumberText, IsNumericWantsTheWholeTextToBeOneNumber)
{
    // Blanks may surround the number, but nothing else may, and an exponent needs its digits. So
    // "1e" is refused here even though Val reads it as 1.
    for (const char *yes : {"0", "12", "-1", "+3", " 2 ", "\t1.5", "1e3", "-.5", "5."})
        EXPECT_TRUE(IsNumeric(yes)) << yes;
    for (const char *no : {"", " ", "-", ".", "1a", "a1", "1 2", "&h1F", "e3", "1e"})
        EXPECT_FALSE(IsNumeric(no)) << no;
}
