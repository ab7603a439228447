#pragma once

#include <memory>

class Picture;
class QImage;
class QPainter;
class QRectF;
class QSizeF;
class QPrinter;

// A drawing surface in whole units: points on a printed page, pixels on screen.
// The default pen is black, one unit wide, with flat ends, so a line is exactly as long as asked.
class Graphics
{
public:
    // Draws with a painter that someone else owns, e.g. during a widget's paint event.
    explicit Graphics(QPainter &painter);
    // Draws the page of a print job; letting go of the surface ends the page and the job.
    Graphics(std::shared_ptr<QPrinter> printer, std::unique_ptr<QPainter> painter);
    ~Graphics();
    // Starts the job on the printer and gives its page, one unit one point and the origin at the
    // printable area's top-left corner; none when the job cannot start.
    static std::unique_ptr<Graphics> OpenPage(std::shared_ptr<QPrinter> printer);
    Graphics(const Graphics &) = delete;
    Graphics &operator=(const Graphics &) = delete;

    // Stretches the source rectangle of the picture into the destination rectangle.
    void DrawPicture(const Picture &picture, int x, int y, int width, int height, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight);
    void DrawLine(int x1, int y1, int x2, int y2);

    QPainter &Painter() { return *painter_; }

    // Sees every drawing call of every surface, in order; tests use it to check a layout.
    class Observer
    {
    public:
        virtual ~Observer() = default;
        virtual void DrawPicture(const Picture &picture, int x, int y, int width, int height, int sourceX,
                                 int sourceY, int sourceWidth, int sourceHeight) = 0;
        virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    };
    static void SetObserver(Observer *observer);

private:
    void UseDefaults();
    void DrawForPrint(const QImage &pixels, const QRectF &source, QSizeF points, bool turned);

    std::shared_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> ownPainter_;
    QPainter *painter_;
};
