#include "RenderedPage.h"

#include <QProcess>

namespace RenderedPage {

QImage Render(const QString &pdf)
{
    const QString stem = pdf + "-page";
    QProcess::execute("pdftoppm", {"-r", "144", "-png", "-singlefile", pdf, stem});
    return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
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
