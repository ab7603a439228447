#pragma once

#include <QString>

// The custom format's sides in millimetres, exactly as typed, kept in the
// preferences. Each read stores the default when the side was never set, so
// the order of reads decides the order of the stored keys.
class CustomSize
{
public:
    static QString Width();
    static QString Height();
    static void SetWidth(const QString &millimetres);
    static void SetHeight(const QString &millimetres);
    // "200 x 100 mm": the width read first.
    static QString Caption();
};
