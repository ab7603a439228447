/*
 * Gets the icon the desktop shows for a file and paints it, scaled, into a rectangle. Constructor
 * fills the one held QIcon, and Valid and DrawIcon both depend only on whether that icon is null.
 * A file that does not exist leaves the object with no icon, so nothing is drawn.
 */
#include "IconMBS.h"

#include "FolderItem.h"
#include "Graphics.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>

IconMBS::IconMBS() : icon_(std::make_unique<QIcon>())
{
}

IconMBS::IconMBS(const FolderItem &file) : IconMBS()
{
    Constructor(file);
}

IconMBS::~IconMBS() = default;

void IconMBS::Constructor(const FolderItem &file)
{
    *icon_ = QIcon();
    if (!file.Exists())
        return;
    const QFileInfo info(file.AbsolutePath());
    // The desktop knows nothing of the program's own icon; the program does.
    if (info.canonicalFilePath() == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        *icon_ = QApplication::windowIcon();
    // Also reached when the program has no window icon set, so the provider's icon is used
    // instead.
    if (icon_->isNull())
        *icon_ = QFileIconProvider().icon(info);
}

bool IconMBS::Valid() const
{
    return !icon_->isNull();
}

void IconMBS::DrawIcon(Graphics &g, int x, int y, int width, int height) const
{
    if (!Valid() || width < 1 || height < 1)
        return;
    QPainter &painter = g.Painter();
    // save and restore keep the smoothing hint from carrying over to later drawing with the same
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(x, y, width, height), icon_->pixmap(QSize(width, height)));
    painter.restore();
}
