#include "Date.h"

#include <QDateTime>
#include <QStringList>

namespace {

constexpr qint64 secondsPerDay = 24 * 60 * 60;

// A field of ParseDate: decimal digits only, no sign or blanks; -1 otherwise.
int field(const QString &text)
{
    if (text.isEmpty() || text.size() > 9)
        return -1;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    return text.toInt();
}

} // namespace

Date::Date()
{
    const QDateTime now = QDateTime::currentDateTime();
    date_ = now.date();
    seconds_ = now.time().msecsSinceStartOfDay() / 1000;
}

Date::Date(int year, int month, int day, int hour, int minute, int second)
{
    Set(year, month, day, hour, minute, second);
}

void Date::Set(int year, int month, int day, int hour, int minute, int second)
{
    qint64 seconds = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    qint64 days = seconds / secondsPerDay;
    seconds %= secondsPerDay;
    if (seconds < 0) {
        seconds += secondsPerDay;
        --days;
    }
    date_ = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1 + days);
    seconds_ = static_cast<int>(seconds);
}

void Date::SetYear(int year)
{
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
    if (year < 1 || !QDate::isValid(year, month, day))
        return false;
    date = Date(year, month, day);
    return true;
}
