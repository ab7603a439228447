// Reals, data, dates and colours.

#include "plistDict.h"

#include "NumberText.h"
#include "plistTypeNames.h"

#include <limits>

using namespace plistTypeNames;

namespace {

// Str writes an infinity or NaN as a word ("inf", "-inf", "nan", as plistlib
// does too; libplist writes "+infinity" and "-infinity"), which CDbl reads as
// 0. Those words, with an optional sign and in any letter case, read back as
// the value they stand for.
double readReal(const QString &text)
{
    QStringView word = QStringView(text).trimmed();
    const bool negative = word.startsWith(u'-');
    if (negative || word.startsWith(u'+'))
        word = word.mid(1);
    auto is = [word](QStringView name) { return word.compare(name, Qt::CaseInsensitive) == 0; };
    if (is(u"inf") || is(u"infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (is(u"nan"))
        return std::numeric_limits<double>::quiet_NaN();
    // Any other text goes to CDbl, as all real text did before.
    return CDbl(text);
}

} // namespace

void plistDict::SetDouble(const QString &key, double value)
{
    Store(key, RealType, Str(value));
}

void plistDict::SetReal(const QString &key, double value)
{
    SetDouble(key, value);
}

// Returns 0 when TypeOK rejects the key. A date sets a type-mismatch error and returns -1. Every
// other type's text is read as a real.
double plistDict::GetNumber(const QString &key)
{
    if (!TypeOK(key))
        return 0.0;
    if (SameText(GetType(key), DateType)) {
        SetError(true, "Type Mismatch: " + key + " is a date");
        return -1.0;
    }
    return readReal(GetValue(key));
}

// A missing key is first stored with the default. The value returned is then read back from its
// stored text, so it goes through Str and readReal.
double plistDict::GetDouble(const QString &key, double defaultValue)
{
    if (!Exists(key))
        SetDouble(key, defaultValue);
    return GetNumber(key);
}

double plistDict::GetDouble(const QString &key)
{
    return GetDouble(key, 0.0);
}

// The same as GetDouble: SetReal stores through SetDouble, under the real type.
double plistDict::GetReal(const QString &key, double defaultValue)
{
    if (!Exists(key))
        SetReal(key, defaultValue);
    return GetNumber(key);
}

double plistDict::GetReal(const QString &key)
{
    return GetReal(key, 0.0);
}

void plistDict::SetData(const QString &key, const QString &text)
{
    // A dict or array turned into data no longer has a child: one left behind
    // would be found by child() yet never written.
    if (isContainer(types.Value(key)))
        RemoveChildren(key);
    types.Set(key, DataType);
    values.Set(key, text);
    searched.Set(key, false);
}

QString plistDict::GetData(const QString &key, const QString &defaultValue)
{
    return GetValue(key, defaultValue);
}

QString plistDict::GetData(const QString &key)
{
    return GetData(key, QString());
}

// Pads to two digits: 7 gives "07" and 12 gives "12".
QString plistDict::MakeTwo(int n)
{
    return n < 10 ? "0" + QString::number(n) : QString::number(n);
}

// Writes the year, then two-digit month and day joined by "-", then "T", then two-digit hour,
// minute and second joined by ":", then "Z".
QString plistDict::DateText(const Date &d)
{
    return QString::number(d.Year()) + "-" + MakeTwo(d.Month()) + "-" + MakeTwo(d.Day()) + "T" +
           MakeTwo(d.Hour()) + ":" + MakeTwo(d.Minute()) + ":" + MakeTwo(d.Second()) + "Z";
}

void plistDict::SetDate(const QString &key, const Date &value)
{
    Store(key, DateType, DateText(value));
}

// Stores the default when the key is missing. A type TypeOK rejects gives nullopt. A text that
// does not parse sets an error but still returns a Date, so callers must check the error as well
// as the optional.
std::optional<Date> plistDict::GetDate(const QString &key, const Date &defaultValue)
{
    if (!Exists(key))
        SetDate(key, defaultValue);
    if (!TypeOK(key))
        return std::nullopt;
    Date date;
    const QString s = GetValue(key);
    QString datePart = s;
    QString timePart;
    // The text is split at "T" and a trailing "Z" is dropped. The year-month-day fields are then
    // put into the month/day/year order that ParseDate is given.
    const qsizetype t = s.indexOf(u'T', 0, Qt::CaseInsensitive);
    if (t >= 0) {
        datePart = s.left(t);
        timePart = s.mid(t + 1);
        if (timePart.endsWith(u'Z', Qt::CaseInsensitive))
            timePart.chop(1);
    }
    const QStringList fields = datePart.split(u'-');
    const QString month = fields.value(1), day = fields.value(2), year = fields.value(0);
    if (!ParseDate(month + "/" + day + "/" + year, date)) {
        SetError(true, "Could not create date object from " + key + "(" + s + ")");
        return date;
    }
    if (!timePart.isEmpty()) {
        const QStringList time = timePart.split(u':');
        // Time fields are read through CDbl, so a fractional second is reduced by ToInteger and a
        // missing field reads as 0.
        date.SetHour(ToInteger(CDbl(time.value(0))));
        date.SetMinute(ToInteger(CDbl(time.value(1))));
        date.SetSecond(ToInteger(CDbl(time.value(2))));
    }
    return date;
}

std::optional<Date> plistDict::GetDate(const QString &key)
{
    return GetDate(key, Date());
}

// Each component becomes two uppercase hex digits: red 255, green 0 and blue 16 give "FF0010".
QString plistDict::ColorText(const Color &c)
{
    return QStringLiteral("%1%2%3")
        .arg(c.Red(), 2, 16, QLatin1Char('0'))
        .arg(c.Green(), 2, 16, QLatin1Char('0'))
        .arg(c.Blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

void plistDict::SetColor(const QString &key, const Color &value)
{
    Store(key, StringType, ColorText(value));
}

// Only string-typed values are read. Any other type sets a type-mismatch error and returns a
// default Color.
Color plistDict::GetColor(const QString &key, const Color &defaultValue)
{
    if (!Exists(key))
        SetColor(key, defaultValue);
    const QString typeName = GetType(key);
    if (!SameText(typeName, StringType)) {
        SetError(true, "Type Mismatch: " + key + " is a " + typeName);
        return Color();
    }
    const QString s = GetValue(key);
    auto component = [](const QString &hex) { return ToInteger(CDbl("&h" + hex)); };
    // Each pair of hex digits is read with CDbl through an "&h" prefix. Blue is taken from the
    // last two characters: "FF0010" gives 255, 0, 16.
    return Color(component(s.mid(0, 2)), component(s.mid(2, 2)), component(s.right(2)));
}

Color plistDict::GetColor(const QString &key)
{
    return GetColor(key, Color());
}
