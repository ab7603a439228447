/*
 * Checks Date against QDateTime. A new Date holds the local time, and fields set out of range
 * carry into the neighbouring fields, even at the int limits. ParseDate reads month/day/year text
 * and leaves the date untouched when it fails.
 */
#include "Date.h"

#include <gtest/gtest.h>
#include <limits>
#include <QDateTime>

namespace {

// Builds a QDateTime from the six fields so Date values can be compared with Qt's clock and
// calendar.
QDateTime asDateTime(const Date &d)
{
    return QDateTime(QDate(d.Year(), d.Month(), d.Day()), QTime(d.Hour(), d.Minute(), d.Second()));
}

} // namespace

TEST(Date, NewDateHoldsTheLocalDateAndTime)
{
    // One second of slack on each side covers the clock ticking between readings and Date keeping
    // only whole seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime now = asDateTime(Date());
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTime().addSecs(1));
}

TEST(Date, FieldsSetOutOfRangeCarryOver)
{
    Date d(2009, 3, 4, 5, 6, 7);
    EXPECT_EQ(asDateTime(d), QDateTime(QDate(2009, 3, 4), QTime(5, 6, 7)));

    d.SetHour(23);
    d.SetMinute(59);
    // Second 60 after 23:59 rolls over the minute, the hour and the day, giving March 5 at
    // 00:00:00.
    d.SetSecond(60);
    EXPECT_EQ(d, Date(2009, 3, 5, 0, 0, 0));
    d.SetHour(-1);
    EXPECT_EQ(d, Date(2009, 3, 4, 23, 0, 0));
    d.SetDay(31);
    // March 31 with month 2 becomes February 31, which the 28-day February of 2009 carries over to
    // March 3.
    d.SetMonth(2);
    EXPECT_EQ(d, Date(2009, 3, 3, 23, 0, 0));
    d.SetMonth(13);
    EXPECT_EQ(d, Date(2010, 1, 3, 23, 0, 0));
    Date leap(2008, 2, 29);
    leap.SetYear(2009);
    // February 29 does not exist in 2009, so the day carries over to March 1.
    EXPECT_EQ(leap, Date(2009, 3, 1));
}

TEST(Date, ExtremeFieldsCarryOverWithoutOverflow)
{
    Date d(2009, 3, 4, 5, 6, 7);
    // 2^31 + 1 months before January 2009: 178,956,970 years and 9 months.
    d.SetMonth(std::numeric_limits<int>::min());
    EXPECT_EQ(d, Date(-178954963, 4, 4, 5, 6, 7)) << "there is no year 0";
    d = Date(2009, 3, 4, 5, 6, 7);
    // Month m means m - 1 months after January 2009. INT_MAX - 1 is 2,147,483,646 months, which is
    // 178,956,970 years and 6 months, giving July of year 178,958,979.
    d.SetMonth(std::numeric_limits<int>::max());
    EXPECT_EQ(d, Date(178958979, 7, 4, 5, 6, 7));

    const struct
    {
        int day;
        QDate expected;
    } days[] = {
        {std::numeric_limits<int>::min(),
         QDate(2009, 3, 1).addDays(qint64(std::numeric_limits<int>::min()) - 1)},
        {std::numeric_limits<int>::max(),
         QDate(2009, 3, 1).addDays(qint64(std::numeric_limits<int>::max()) - 1)},
    };
    // Day n means n - 1 days after March 1. Using qint64 keeps n - 1 from overflowing at INT_MIN,
    // and the hour must not change.
    for (const auto &c : days) {
        d = Date(2009, 3, 4, 5, 6, 7);
        d.SetDay(c.day);
        EXPECT_EQ(QDate(d.Year(), d.Month(), d.Day()), c.expected) << c.day;
        EXPECT_EQ(d.Hour(), 5);
    }

    Date early(1, 1, 1);
    early.SetMonth(0);
    // Month 0 is December of the year before year 1, which is year -1 since there is no year 0.
    // Month 13 of year -1 then returns to January of year 1.
    EXPECT_EQ(early, Date(-1, 12, 1));
    early.SetMonth(13);
    EXPECT_EQ(early, Date(1, 1, 1));
}

TEST(Date, ParseDateReadsMonthDayYear)
{
    const struct
    {
        const char *text;
        Date parsed;
    } valid[] = {
        {"03/04/2009", Date(2009, 3, 4)},     {"3/4/2009", Date(2009, 3, 4)},
        {" 12/31/1999 ", Date(1999, 12, 31)}, {"02/29/2008", Date(2008, 2, 29)},
        {"1/1/800", Date(800, 1, 1)},
    };
    for (const auto &c : valid) {
        // The time fields of d are set beforehand, so the test can see that a parse replaces the
        // whole value with Date(y, m, d).
        Date d(2001, 2, 3, 4, 5, 6);
        EXPECT_TRUE(ParseDate(c.text, d)) << c.text;
        EXPECT_EQ(d, c.parsed) << c.text;
    }

    // These must be rejected: empty or non-numeric text, missing or extra parts, month 0 or 13,
    // days the month lacks, year 0, signs, inner spaces and the year-first form.
    const char *invalid[] = {
        "",           "tomorrow",   "/04/2009",     "03//2009",
        "03/04/",     "03/04",      "03/04/2009/1", "13/04/2009",
        "0/04/2009",  "02/29/2009", "04/31/2009",   "03/04/0",
        "+3/04/2009", "03/-4/2009", "03/04/20 09",  "2009-03-04",
    };
    for (const char *text : invalid) {
        const Date before(2001, 2, 3, 4, 5, 6);
        Date d = before;
        EXPECT_FALSE(ParseDate(text, d)) << text;
        // A failed parse must leave d as it was.
        EXPECT_EQ(d, before) << text;
    }
}
