/*
 * Passes system file-open requests to Runtime::OpenDocument, which consumes them. It lets the
 * menu-enabling step run on every shortcut override without stopping the event.
 */
#include "ApplicationEventFilter.h"

#include "FolderItem.h"
#include "Runtime.h"

#include <QCoreApplication>
#include <QFileOpenEvent>

bool ApplicationEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FileOpen:
        if (watched == qApp) {
            Runtime::OpenDocument(FolderItem(static_cast<QFileOpenEvent *>(event)->file()));
            return true;
        }
        break;
    case QEvent::ShortcutOverride:
        Runtime::EnableMenuItems();
        // There is no return here, so the key still goes on to normal shortcut matching.
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
