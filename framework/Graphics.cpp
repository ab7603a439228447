#include "Graphics.h"

#include "Picture.h"

#include <QPainter>
#include <QPrinter>

namespace {
Graphics::Observer *observer = nullptr;
}

Graphics::Graphics(QPainter &painter) : painter_(&painter)
{
    UseDefaults();
}

Graphics::Graphics(std::shared_ptr<QPrinter> printer, std::unique_ptr<QPainter> painter)
    : printer_(std::move(printer)), ownPainter_(std::move(painter)), painter_(ownPainter_.get())
{
    UseDefaults();
}

Graphics::~Graphics()
{
    // Ending the painter finishes the page and hands the job to the printer.
    if (ownPainter_)
        ownPainter_->end();
}

void Graphics::UseDefaults()
{
    QPen pen(Qt::black);
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
    painter_->setPen(pen);
    // A cover must not come out of the printer recompressed with visible artefacts.
    painter_->setRenderHint(QPainter::LosslessImageRendering);
}

void Graphics::DrawPicture(const Picture &picture, int x, int y, int width, int height, int sourceX,
                           int sourceY, int sourceWidth, int sourceHeight)
{
    if (observer)
        observer->DrawPicture(picture, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight);
    if (picture.IsNull())
        return;
    painter_->drawImage(QRectF(x, y, width, height), picture.Image(),
                        QRectF(sourceX, sourceY, sourceWidth, sourceHeight));
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    if (observer)
        observer->DrawLine(x1, y1, x2, y2);
    painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Graphics::SetObserver(Observer *newObserver)
{
    observer = newObserver;
}
