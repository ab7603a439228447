/*
 * Keeps one fixed table of the case formats and answers each lookup by using a Format value as the
 * row index, so the table's order must match the enum's. None gives empty text, a proportion of 0
 * and a 0 x 0 size. Find turns a menu row's text into a Format, so the names in MenuRows must
 * match the table's names.
 */
#include "Formats.h"

#include <array>

namespace {

struct Row
{
    const char *name;
    const char *caption;
    // Preview width over height; 0 for Custom, whose proportion is worked out from the typed
    // sides.
    double proportion;
    Formats::PrintSize printed;
};

// The preview proportions are their own: "DVD slim" shares the DVD's and
// "CD back" is not its caption's. Neither are the printed sizes conversions of
// the captions: they fit the cases' inserts.
const std::array<Row, 6> rows = {{
    {"Blu-Ray", "197 x 137 mm", 197.0 / 137.0, {390, 560}},
    {"DVD", "272 x 182 mm", 1.5, {520, 780}},
    {"DVD slim", "265 x 182 mm", 1.5, {520, 755}},
    {"CD front", "120 x120 mm", 1.0, {340, 340}},
    {"CD back", "150 x 118 mm", 425.0 / 334.0, {335, 425}},
    {"Custom", "", 0.0, {0, 0}},
}};

} // namespace

QString Formats::MenuRows()
{
    return QStringLiteral("Blu-Ray\r-\rDVD\rDVD slim\r-\rCD front\rCD back\r-\rCustom");
}

Formats::Format Formats::Find(const QString &rowText)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rowText.compare(QLatin1String(rows[i].name), Qt::CaseInsensitive) == 0)
            return Format(i);
    }
    return None;
}

QString Formats::Name(Format format)
{
    return format == None ? QString() : QString::fromLatin1(rows[size_t(format)].name);
}

QString Formats::Caption(Format format)
{
    return format == None ? QString() : QString::fromLatin1(rows[size_t(format)].caption);
}

QString Formats::CustomCaption(const QString &width, const QString &height)
{
    // The sides are kept as typed: "200" and "100" give "200 x 100 mm".
    return width + QStringLiteral(" x ") + height + QStringLiteral(" mm");
}

double Formats::Proportion(Format format)
{
    return format == None ? 0.0 : rows[size_t(format)].proportion;
}

bool Formats::FittedToWidth(Format format, double proportion)
{
    switch (format) {
    case DVD:
    case DVDSlim:
        return true;
    case Custom:
        // A custom 200 x 100 gives 2.0 and fills the width; a square one, 1.0, fills the height.
        return proportion > 1.48;
    default:
        return false;
    }
}

Formats::PrintSize Formats::Printed(Format format)
{
    return format == None ? PrintSize{0, 0} : rows[size_t(format)].printed;
}
