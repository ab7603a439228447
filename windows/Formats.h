#pragma once

#include <QString>

// The case formats of the format menu. A format is found by its row text,
// letter case ignored, the first match winning.
class Formats
{
public:
    enum Format { None = -1, BluRay, DVD, DVDSlim, CDFront, CDBack, Custom };

    // The menu's rows, separators ("-") included, separated by carriage returns.
    static QString MenuRows();
    static Format Find(const QString &rowText);
    static QString Name(Format format);
    // The size caption of a fixed format; the custom one is CustomCaption.
    static QString Caption(Format format);
    static QString CustomCaption(const QString &width, const QString &height);
    // Preview width over height of a fixed format.
    static double Proportion(Format format);
    // Whether the preview fills the well's width (otherwise its height).
    static bool FittedToWidth(Format format, double proportion);

    // The printed size in points of a fixed format, turned a quarter turn from
    // the preview: across the page and down it. The custom size and a text that
    // names no format give 0 x 0.
    struct PrintSize
    {
        int across;
        int down;
    };
    static PrintSize Printed(Format format);
};
