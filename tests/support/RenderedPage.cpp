#include "RenderedPage.h"

#include <QProcess>

namespace RenderedPage {

namespace {
QImage render(const QString &renderer, const QString &pdf, const QStringList &options)
{
    const QString stem = pdf + "-page";
    QProcess::execute(renderer, options + QStringList{"-png", "-singlefile", pdf, stem});
    return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
}
} // namespace

QImage Render(const QString &pdf)
{
    return render("pdftoppm", pdf, {"-r", "144"});
}

QImage Render(const QString &pdf, int pixelsPerInch, const QRect &area)
{
    // pdftoppm draws every picture a pixel wider and taller than its place, so it would resample
    // even a picture whose pixels meet the page's one to one; pdftocairo keeps them.
    return render("pdftocairo", pdf,
                  {"-r", QString::number(pixelsPerInch), "-x", QString::number(area.x()), "-y",
                   QString::number(area.y()), "-W", QString::number(area.width()), "-H",
                   QString::number(area.height())});
}

QRect BoundsOf(const QImage &page, const QRect &area, const std::function<bool(QRgb)> &match)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (match(page.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

bool IsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

bool IsBlack(QRgb c)
{
    return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace RenderedPage
