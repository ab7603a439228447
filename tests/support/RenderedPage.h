#pragma once

#include <functional>
#include <QImage>
#include <QRect>
#include <QString>

// A printed PDF page looked at as pixels.
namespace RenderedPage {

// The first page rendered crisply at two pixels a point.
QImage Render(const QString &pdf);
// The area of the first page, in pixels at that resolution, rendered at pixelsPerInch; a picture
// stored at that resolution keeps its pixels.
QImage Render(const QString &pdf, int pixelsPerInch, const QRect &area);
// The smallest rectangle holding every pixel of the area that matches.
QRect BoundsOf(const QImage &page, const QRect &area, const std::function<bool(QRgb)> &match);
bool IsRed(QRgb c);
bool IsBlack(QRgb c);

} // namespace RenderedPage
