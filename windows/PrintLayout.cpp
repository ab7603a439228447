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

PrintLayout::PrintLayout(int across, int down, int printableWidth, int printableHeight)
    : a_(across), b_(down), h_(printableHeight), x_(at((double(printableWidth) - across) / 2)),
      y_(at((double(printableHeight) - down) / 2))
{
}

int PrintLayout::Points(const QString &millimetres)
{
    return ToInteger(Val(millimetres) / 25.4 * 72);
}

void PrintLayout::DrawPlain(Graphics &g, const Picture &picture) const
{
    const int left = at(x_ - markLength), right = at(double(x_) + a_), rightOut = at(right + markLength);
    const int above = at(y_ - markLength), bottom = at(double(y_) + b_), below = at(bottom + markLength);
    draw(g, picture, y_,
         {
             {left, y_, x_, y_},
             {x_, above, x_, y_},
             {right, above, right, y_},
             {right, y_, rightOut, y_},
             {left, bottom, x_, bottom},
             {x_, below, x_, bottom},
             {right, below, right, bottom},
             {right, bottom, rightOut, bottom},
         });
}

void PrintLayout::DrawFolded(Graphics &g, const Picture &picture) const
{
    const double top = y_ - b_ / 2.0;
    const int t = at(top), u = at(top + 2.0 * b_), f = at(h_ / 2.0);
    const int v1 = at(top - markLength), v2 = at(top + markLength + 2.0 * b_);
    const int left = at(x_ - markLength), right = at(double(x_) + a_), rightOut = at(right + markLength);
    draw(g, picture, t,
         {
             {left, t, x_, t},
             {x_, v1, x_, t},
             {right, v1, right, t},
             {right, t, rightOut, t},
             {left, f, x_, f},
             {right, f, rightOut, f},
             {left, u, x_, u},
             {x_, v2, x_, u},
             {right, v2, right, u},
             {right, u, rightOut, u},
         });
}

void PrintLayout::draw(Graphics &g, const Picture &picture, int top, std::initializer_list<Mark> marks) const
{
    g.DrawPicture(picture, x_, top, a_, b_, 0, 0, picture.Width(), picture.Height());
    for (const Mark &m : marks)
        g.DrawLine(m.x1, m.y1, m.x2, m.y2);
}
