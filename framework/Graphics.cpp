#include "Graphics.h"

#include "Picture.h"

#include <QPainter>
#include <QPixelFormat>
#include <QPrinter>
#include <QtMath>

namespace {
Graphics::Observer *observer = nullptr;
constexpr int kMostPixelsPerInch = 450;

// Scaling keeps a picture in its own format, and a palette, or fewer than 8 bits to a colour,
// cannot hold the in-between colours that smoothing makes: they would come out dithered.
bool tooFewColoursToSmooth(const QImage &image)
{
    const QPixelFormat format = image.pixelFormat();
    switch (format.colorModel()) {
    case QPixelFormat::Indexed:
        return true;
    case QPixelFormat::RGB:
    case QPixelFormat::BGR:
        return qMin(format.redSize(), qMin(format.greenSize(), format.blueSize())) < 8;
    default:
        return false;
    }
}
} // namespace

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

std::unique_ptr<Graphics> Graphics::OpenPage(std::shared_ptr<QPrinter> printer)
{
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer.get()))
        return nullptr;
    // Whatever the printer's resolution, one unit is one point; nothing is fitted to the page.
    const qreal dotsPerPoint = printer->resolution() / 72.0;
    painter->scale(dotsPerPoint, dotsPerPoint);
    return std::make_unique<Graphics>(std::move(printer), std::move(painter));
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
    if (picture.IsNull() || width == 0 || height == 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return;

    // The stored pixels are drawn through the picture's turn: a turned picture is never copied.
    const QImage &pixels = picture.Unturned();
    const QTransform turn = QImage::trueMatrix(QTransform().rotate((270 * picture.QuarterTurns()) % 360),
                                               pixels.width(), pixels.height());
    const QRectF source = turn.inverted().mapRect(QRectF(sourceX, sourceY, sourceWidth, sourceHeight));
    QTransform toPage = QTransform::fromTranslate(x, y);
    toPage.scale(qreal(width) / sourceWidth, qreal(height) / sourceHeight);
    toPage.translate(-sourceX, -sourceY);

    painter_->save();
    painter_->setTransform(turn * toPage, true);
    if (printer_)
        DrawForPrint(pixels, source, QSizeF(qAbs(width), qAbs(height)), picture.QuarterTurns() % 2 == 1);
    else
        painter_->drawImage(source, pixels, source);
    painter_->restore();
}

void Graphics::DrawForPrint(const QImage &pixels, const QRectF &source, QSizeF points, bool turned)
{
    // Far more pixels than a printer can show only make a slow, huge job: above 450 pixels to the
    // inch the picture goes to the page smoothly resampled to 450, so that a larger picture never
    // prints with fewer pixels than a smaller one.
    if (turned)
        points.transpose();
    // Multiplied before dividing, so that a whole number of pixels stays whole.
    const QSizeF most = points * kMostPixelsPerInch / 72.0;
    if (source.width() <= most.width() && source.height() <= most.height()) {
        painter_->drawImage(source, pixels, source);
        return;
    }
    const QSize fewer(qMin(qCeil(most.width()), qCeil(source.width())),
                      qMin(qCeil(most.height()), qCeil(source.height())));
    QImage region = source == QRectF(pixels.rect()) ? pixels : pixels.copy(source.toAlignedRect());
    if (tooFewColoursToSmooth(region))
        region.convertTo(region.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const QImage resampled = region.scaled(fewer, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter_->drawImage(source, resampled);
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
