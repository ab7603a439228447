#pragma once

#include <QString>

// Conversions between numbers and text. None of them depends on the user's
// locale: the decimal point is always ".", and there is no digit grouping.

// The one conversion of a Double to a 32-bit Integer used everywhere: the
// fraction is dropped (toward zero), values beyond the 32-bit range give its
// limits, and NaN gives 0.
int ToInteger(double value);

// The value rounded to a whole number (halves away from zero) and written in
// decimal digits, with "-" before a negative number. The pattern is made of
// "#" and "0" placeholders, optionally after a "-" ("-#", "000000"): each "0"
// is a digit that is always shown, so "000000" pads to six digits. NaN and
// the infinities give "0".
QString Format(double value, const QString &pattern);

// The shortest text that reads back (Val, CDbl) as exactly the same double:
// "2", "0.1", "-1.5", "1e+20". Infinities and NaN give "inf", "-inf", "nan",
// which Val and CDbl read as 0.
QString Str(double value);

// The number that the text begins with, after leading blanks and tabs: an
// optional sign, digits with an optional "." and fraction, and an optional
// exponent ("e" or "E", optional sign, digits). Reading stops at the first
// character that cannot continue the number. "000124" gives 124, "12abc"
// gives 12; a text that does not begin with a number gives 0.
double Val(const QString &text);

// The whole text is one number as Val reads it, with blanks and tabs around
// it allowed: "12", " -1.5e3 ". The empty text is not a number.
bool IsNumeric(const QString &text);

// Val, and also a hexadecimal text after the prefix "&h" (any letter case):
// "&h1F" gives 31, "&hFFFFFFFF" gives 4294967295 (never negative).
double CDbl(const QString &text);

// The last count bytes of the text's UTF-8 form, read back as text.
QString RightB(const QString &text, int count);
