/*
 * Converts between numbers and text without regard to the user's locale. Val and IsNumeric share
 * the numberEnd scanner, which finds the longest decimal number after leading spaces and tabs. Val
 * parses that span with C-locale strtod; IsNumeric also requires that only blanks follow it. CDbl
 * adds "&h" hexadecimal on top of Val. Format rounds to a whole number and pads it with zeros, Str
 * writes the shortest exact form, and ToInteger clamps to the int range.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <QByteArray>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// strtod that ignores the user's locale: the decimal point is always ".".
double parseC(const QByteArray &number)
{
    // Created once and reused, so "." is read as the decimal point whatever LC_NUMERIC says.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(number.constData(), nullptr, c);
}

} // namespace

int ToInteger(double value)
{
    if (std::isnan(value))
        return 0;
    // Comparing as doubles before casting keeps out-of-range values such as 3e9 from reaching the
    // cast: they give INT_MAX.
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(value);
}

QString Format(double value, const QString &pattern)
{
    // Infinity and NaN format as 0; std::round rounds halves away from zero, so 2.5 gives 3 and
    // -2.5 gives -3.
    const double whole = std::isfinite(value) ? std::round(value) : 0.0;
    // Room for the 309 digits of the largest finite double in fixed notation, plus a sign.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    QString digits = QString::fromLatin1(buffer, result.ptr - buffer);
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    // Only the number of '0' characters in the pattern matters: with "000", 7 gives "007" and -7
    // gives "-007".
    const qsizetype minimum = pattern.count(u'0');
    if (digits.size() < minimum)
        digits.prepend(QString(minimum - digits.size(), u'0'));
    // Rounding -0.4 gives -0.0, which prints as "-0"; the whole != 0 test drops that sign, giving
    // "0".
    if (negative && whole != 0)
        digits.prepend(u'-');
    return digits;
}

QString Str(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    char buffer[64];
    // With no format given, to_chars writes the shortest text that reads back to the same double,
    // e.g. 0.1 gives "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

namespace {

// Where the number that begins at start ends (sign, digits with an optional
// fraction, optional exponent); start itself when no digit is there.
qsizetype numberEnd(const QString &text, qsizetype start)
{
    const qsizetype n = text.size();
    qsizetype i = start;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i, ++digits;
    }
    // Digits before and after the point count together, so ".5" and "5." are numbers, while "." or
    // "+" alone are not.
    if (digits == 0)
        return start;
    // An exponent is taken only when a digit follows the e and its sign; in "2e+" the number ends
    // after the 2, so Val gives 2.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

qsizetype skipBlanks(const QString &text, qsizetype i)
{
    // Only spaces and tabs count as blanks, so text starting with a newline is not numeric and Val
    // gives 0.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    return i;
}

} // namespace

double Val(const QString &text)
{
    const qsizetype start = skipBlanks(text, 0);
    const qsizetype end = numberEnd(text, start);
    if (end == start)
        return 0;
    // The span holds only ASCII signs, digits, "." and "e", so toLatin1 loses nothing.
    return parseC(text.mid(start, end - start).toLatin1());
}

bool IsNumeric(const QString &text)
{
    const qsizetype start = skipBlanks(text, 0);
    const qsizetype end = numberEnd(text, start);
    // Example: " 12 " is numeric; "12abc" and "" are not.
    return end > start && skipBlanks(text, end) == text.size();
}

double CDbl(const QString &text)
{
    qsizetype i = skipBlanks(text, 0);
    // Example: "&hFF" gives 255. After the prefix, reading stops at the first non-hex character,
    // so "&h1G" gives 1 and "&h" alone gives 0.
    if (!QStringView(text).mid(i, 2).startsWith(u"&h", Qt::CaseInsensitive))
        return Val(text);
    double value = 0;
    for (i += 2; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            break;
        // Accumulated in a double, so very long hex strings lose precision instead of wrapping.
        value = value * 16 + d;
    }
    return value;
}

QString RightB(const QString &text, int count)
{
    if (count <= 0)
        return QString();
    // count is in UTF-8 bytes, not characters. A cut through a multi-byte character leaves an
    // invalid sequence at the start, which fromUtf8 turns into a replacement character.
    return QString::fromUtf8(text.toUtf8().right(count));
}
