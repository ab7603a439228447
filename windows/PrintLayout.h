#pragma once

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
    // The picture at (X, top), A x B.
    void drawPicture(Graphics &g, const Picture &picture, int top) const;
    // The four marks at the corners of a cut edge at y: along the edge
    // outward, and across it out to yOut.
    void drawEdge(Graphics &g, int y, int yOut) const;
    // Where the marks begin and end across the page.
    int left() const;
    int right() const;
    int rightOut() const;

    int a_;
    int b_;
    int h_;
    int x_;
    int y_;
};
