/*
 * Records drawing as text. Construction registers the recorder as the Graphics observer, and each
 * DrawPicture or DrawLine call appends one line to calls. Destruction sets the observer to null,
 * whatever was registered in between.
 */
#include "DrawingRecorder.h"

#include "Picture.h"

DrawingRecorder::DrawingRecorder()
{
    Graphics::SetObserver(this);
}

DrawingRecorder::~DrawingRecorder()
{
    Graphics::SetObserver(nullptr);
}

void DrawingRecorder::DrawPicture(const Picture &p, int x, int y, int w, int h, int sx, int sy, int sw,
                                  int sh)
{
    // Source size first, then destination, then source rectangle, for example "picture 40x20 at
    // 100,200 150x75 from 0,0 40x20".
    calls << QString("picture %1x%2 at %3,%4 %5x%6 from %7,%8 %9x%10")
                 .arg(p.Width())
                 .arg(p.Height())
                 .arg(x)
                 .arg(y)
                 .arg(w)
                 .arg(h)
                 .arg(sx)
                 .arg(sy)
                 .arg(sw)
                 .arg(sh);
}

void DrawingRecorder::DrawLine(int x1, int y1, int x2, int y2)
{
    calls << QString("line %1,%2 %3,%4").arg(x1).arg(y1).arg(x2).arg(y2);
}
