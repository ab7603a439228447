#pragma once

#include <QDate>
#include <QString>

// A calendar date and time of day in local time, to the second. A field set
// out of its range carries into the next larger one (hour 24 is the next day).
class Date
{
public:
    // The current date and time.
    Date();
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    int Year() const { return date_.year(); }
    int Month() const { return date_.month(); }
    int Day() const { return date_.day(); }
    int Hour() const { return seconds_ / 3600; }
    int Minute() const { return seconds_ / 60 % 60; }
    int Second() const { return seconds_ % 60; }

    void SetYear(int year);
    void SetMonth(int month);
    void SetDay(int day);
    void SetHour(int hour);
    void SetMinute(int minute);
    void SetSecond(int second);

    bool operator==(const Date &other) const = default;

private:
    void Set(int year, int month, int day, int hour, int minute, int second);

    QDate date_;
    int seconds_ = 0; // since midnight
};

// Reads a text month/day/year ("3/4/2009" is 4 March 2009) into date, at
// midnight. False, with date left alone, when the text is no such date.
bool ParseDate(const QString &text, Date &date);
