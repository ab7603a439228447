/*
 * Keeps a date and time as a QDate plus whole seconds since midnight. Every setter reads the other
 * fields back and passes all six to Set, which carries any field out of range into the larger
 * ones. ParseDate takes only plain month/day/year digits that already form a real date.
 */
#include "Date.h"

#include <limits>
#include <QDateTime>
#include <QStringList>

namespace {

constexpr qint64 secondsPerDay = 24 * 60 * 60;

// A field of ParseDate: decimal digits only, no sign or blanks; -1 otherwise.
int field(const QString &text)
{
    // More than 9 digits could overflow an int; 999999999 still fits.
    if (text.isEmpty() || text.size() > 9)
        return -1;
    for (QChar c : text) {
        // Only ASCII digits pass, so a sign, a blank or any other character makes the field -1.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    return text.toInt();
}

// The first day of the month that lies month - 1 months after January of
// year, counted in 64 bits so that no month overflows, and without a year 0,
// as QDate counts. An invalid date beyond the years QDate holds.
QDate firstOfMonth(int year, int month)
{
    if (year == 0)
        return QDate();
    // Counts months from January of year 1. For example, year 2009 and month 14 give 2008*12+13 =
    // 24109 months, which is year 2010, month 24109-2009*12+1 = 2.
    const qint64 months = (year > 0 ? qint64(year) - 1 : qint64(year)) * 12 + month - 1;
    // This rounds down for negative counts. For example, year 1 and month 0 give months -1,
    // sinceYearOne -1, and so December of year -1.
    const qint64 sinceYearOne = months >= 0 ? months / 12 : -((11 - months) / 12);
    const qint64 calendarYear = sinceYearOne >= 0 ? sinceYearOne + 1 : sinceYearOne;
    if (calendarYear < std::numeric_limits<int>::min() || calendarYear > std::numeric_limits<int>::max())
        return QDate();
    return QDate(int(calendarYear), int(months - sinceYearOne * 12) + 1, 1);
}

} // namespace

Date::Date()
{
    const QDateTime now = QDateTime::currentDateTime();
    date_ = now.date();
    // Milliseconds are dropped: the time is truncated to the second.
    seconds_ = now.time().msecsSinceStartOfDay() / 1000;
}

Date::Date(int year, int month, int day, int hour, int minute, int second)
{
    Set(year, month, day, hour, minute, second);
}

void Date::Set(int year, int month, int day, int hour, int minute, int second)
{
    qint64 seconds = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    // The time carries into whole days. This is 64-bit, so a large hour cannot overflow.
    qint64 days = seconds / secondsPerDay;
    seconds %= secondsPerDay;
    // C++ % keeps the sign of the dividend. For example, second -1 gives -1 here, which becomes
    // 86399 on the previous day, so 23:59:59.
    if (seconds < 0) {
        seconds += secondsPerDay;
        --days;
    }
    // Day 0 lands on the last day of the previous month. Day 31 of February 2009 becomes 3 March.
    date_ = firstOfMonth(year, month).addDays(qint64(day) - 1 + days);
    seconds_ = static_cast<int>(seconds);
}

void Date::SetYear(int year)
{
    // The current day goes along unchanged, so moving 31 January to a shorter month carries over
    // into the next month.
    Set(year, Month(), Day(), Hour(), Minute(), Second());
}

void Date::SetMonth(int month)
{
    Set(Year(), month, Day(), Hour(), Minute(), Second());
}

void Date::SetDay(int day)
{
    Set(Year(), Month(), day, Hour(), Minute(), Second());
}

void Date::SetHour(int hour)
{
    Set(Year(), Month(), Day(), hour, Minute(), Second());
}

void Date::SetMinute(int minute)
{
    Set(Year(), Month(), Day(), Hour(), minute, Second());
}

void Date::SetSecond(int second)
{
    Set(Year(), Month(), Day(), Hour(), Minute(), second);
}

bool ParseDate(const QString &text, Date &date)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return false;
    const int month = field(parts[0]);
    const int day = field(parts[1]);
    const int year = field(parts[2]);
    // This rejects a bad field, which is -1, and year 0.
    if (year < 1 || !QDate::isValid(year, month, day))
        return false;
    date = Date(year, month, day);
    return true;
}
