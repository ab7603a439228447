/*
 * Routes each paint event of the widget to its Canvas, which raises Paint through the window's
 * dispatch. Refresh only asks Qt to repaint.
 */
#include "Canvas.h"

#include "Graphics.h"

#include <QPainter>
#include <QWidget>

// The widget of a Canvas: hands its paint events to the canvas.
class CanvasWidget : public QWidget
{
    Q_OBJECT
public:
    CanvasWidget(Canvas *owner, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Canvas *owner_;
};

CanvasWidget::CanvasWidget(Canvas *owner, QWidget *parent) : QWidget(parent), owner_(owner)
{
    setFocusPolicy(Qt::NoFocus);
}

void CanvasWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Graphics g(painter);
    // The Graphics wraps a painter that is valid only during this event.
    owner_->paint(g);
}

void Canvas::Refresh()
{
    // update() schedules a repaint; it does not draw at once.
    canvas_->update();
}

QWidget *Canvas::CreateWidget(QWidget *parent)
{
    canvas_ = new CanvasWidget(this, parent);
    return canvas_;
}

void Canvas::paint(Graphics &g)
{
    // Raise does nothing when no Paint handler is set.
    Raise(Paint, g);
}

#include "Canvas.moc"
