#pragma once

#include "Control.h"

class CanvasWidget;
class Graphics;

// A drawing area: Paint is raised whenever it needs drawing, with a surface
// whose origin is the canvas's top-left corner. It never takes the focus.
class Canvas : public Control
{
public:
    // Asks for the canvas to be drawn again.
    void Refresh();

    std::function<void(Graphics &g)> Paint;

protected:
    QWidget *CreateWidget(QWidget *parent) override;

private:
    friend class CanvasWidget;
    void paint(Graphics &g);

    CanvasWidget *canvas_ = nullptr;
};
