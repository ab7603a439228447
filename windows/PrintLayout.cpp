/*
 * Places a turned cover and its cut marks, centred on the printable area, and draws them through
 * Graphics. The constructor fixes the centred corner once; the draw methods draw the picture from
 * a chosen top edge and then the marks at each cut edge, every coordinate going through at().
 */
#include "PrintLayout.h"

#include "Graphics.h"
#include "NumberText.h"
#include "Picture.h"

namespace {

constexpr double markLength = 10;

// Sums are taken in double precision, so that a size read from a hand-edited
// preferences file cannot overflow; the conversion keeps the 32-bit range.
int at(double coordinate)
{
    return ToInteger(coordinate);
}

} // namespace

// A picture 340 across on a printable width of 560 starts at x 110.
PrintLayout::PrintLayout(int across, int down, int printableWidth, int printableHeight)
    : a_(across), b_(down), h_(printableHeight), x_(at((double(printableWidth) - across) / 2)),
      y_(at((double(printableHeight) - down) / 2))
{
}

int PrintLayout::Points(const QString &millimetres)
{
    // 25.4 mm to the inch and 72 points to the inch: "120" gives about 340 points.
    return ToInteger(Val(millimetres) / 25.4 * 72);
}

void PrintLayout::DrawPlain(Graphics &g, const Picture &picture) const
{
    const int bottom = at(double(y_) + b_);
    drawPicture(g, picture, y_);
    drawEdge(g, y_, at(y_ - markLength));
    drawEdge(g, bottom, at(bottom + markLength));
}

void PrintLayout::DrawFolded(Graphics &g, const Picture &picture) const
{
    // The picture ends at the page's middle and the insert's foot lies as far below it: with a
    // printable height of 760 and a picture 340 tall, the top is 40, the fold 380 and the foot
    // 720.
    const double top = y_ - b_ / 2.0;
    const int t = at(top), u = at(top + 2.0 * b_), f = at(h_ / 2.0);
    drawPicture(g, picture, t);
    drawEdge(g, t, at(top - markLength));
    g.DrawLine(left(), f, x_, f);
    g.DrawLine(right(), f, rightOut(), f);
    drawEdge(g, u, at(top + markLength + 2.0 * b_));
}

void PrintLayout::drawPicture(Graphics &g, const Picture &picture, int top) const
{
    g.DrawPicture(picture, x_, top, a_, b_, 0, 0, picture.Width(), picture.Height());
}

void PrintLayout::drawEdge(Graphics &g, int y, int yOut) const
{
    g.DrawLine(left(), y, x_, y);
    g.DrawLine(x_, yOut, x_, y);
    g.DrawLine(right(), yOut, right(), y);
    g.DrawLine(right(), y, rightOut(), y);
}

int PrintLayout::left() const
{
    return at(x_ - markLength);
}

int PrintLayout::right() const
{
    return at(double(x_) + a_);
}

int PrintLayout::rightOut() const
{
    return at(right() + markLength);
}
