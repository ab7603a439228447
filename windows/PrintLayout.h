#pragma once

#include <initializer_list>
#include <QString>

class Graphics;
class Picture;

// Where the turned cover and its cut marks go, in points from the printable
// area's corner: the picture `across` wide and `down` tall, centred. The folded
// insert is twice as tall, the picture in its upper half, folded at the middle
// of the printable area.
class PrintLayout
{
public:
    PrintLayout(int across, int down, int printableWidth, int printableHeight);

    // A custom side as typed in millimetres, in whole points.
    static int Points(const QString &millimetres);

    // The picture first, then the marks, each mark 10 points long.
    void DrawPlain(Graphics &g, const Picture &picture) const;
    void DrawFolded(Graphics &g, const Picture &picture) const;

private:
    struct Mark
    {
        int x1, y1, x2, y2;
    };
    // The picture at (X, top), A x B, then the marks in order.
    void draw(Graphics &g, const Picture &picture, int top, std::initializer_list<Mark> marks) const;

    int a_;
    int b_;
    int h_;
    int x_;
    int y_;
};
