/*
 * Stands in for a user without a real display or drag: drag-enter and drop events go straight to
 * the widget's centre, and windows are shown and made active. Both drop functions create the
 * QMimeData on the heap and hand it to drop, which deletes it.
 */
#include "GuiDriver.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWidget>

namespace {

// The drop event is sent only when the widget accepts the enter event. The data is deleted in
// either case, and the answer is whether enter was accepted.
bool drop(QWidget *target, QMimeData *data)
{
    QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    bool accepted = enter.isAccepted();
    if (accepted) {
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }
    delete data;
    return accepted;
}

} // namespace

namespace GuiDriver {

bool DropFiles(QWidget *target, const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return drop(target, data);
}

bool DropPicture(QWidget *target, const QImage &picture)
{
    auto *data = new QMimeData;
    data->setImageData(picture);
    return drop(target, data);
}

void Activate(QWidget *window)
{
    window->show();
    // The window system makes it active (QApplication::setActiveWindow is
    // deprecated from Qt 6.5 on): the offscreen platform does so at once.
    window->activateWindow();
    // A window that never becomes active fails the test but lets it continue.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the window did not become active";
}

} // namespace GuiDriver
