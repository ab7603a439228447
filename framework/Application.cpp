/*
 * Reports the build's version numbers from compile-time macros and the executable's file name. It
 * also turns an SVG file into a window icon drawn at eight sizes.
 */
#include "Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

int Application::MajorVersion()
{
    return BRISKO_MAJOR;
}

int Application::MinorVersion()
{
    return BRISKO_MINOR;
}

int Application::BugVersion()
{
    return BRISKO_BUG;
}

int Application::NonReleaseVersion()
{
    return BRISKO_BUILD;
}

QString Application::BundleName()
{
    // fileName() drops the folder and keeps only the last path component.
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

void Application::SetIcon(const QString &svgFile)
{
    QSvgRenderer drawing(svgFile);
    // If the SVG cannot be parsed, the current icon is left unchanged.
    if (!drawing.isValid())
        return;
    // Drawn afresh at each size, so that every size is sharp.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        // A new QPixmap's contents are undefined, so it is cleared to transparent before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        drawing.render(&painter);
        // The painter is ended so that drawing is finished before the pixmap is copied into the
        // icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    QApplication::setWindowIcon(icon);
}
