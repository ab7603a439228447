#pragma once

#include "Graphics.h"

#include <QStringList>

// Records every drawing call of every surface while it lives, as text:
// "picture 40x20 at 100,200 150x75 from 0,0 40x20", "line 10,400 20,400".
struct DrawingRecorder : Graphics::Observer
{
    QStringList calls;

    DrawingRecorder();
    ~DrawingRecorder() override;
    void DrawPicture(const Picture &p, int x, int y, int w, int h, int sx, int sy, int sw, int sh) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
};
