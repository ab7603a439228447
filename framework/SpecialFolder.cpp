/*
 * Finds the user's configuration folder and creates it, parents included, when it is missing.
 */
#include "SpecialFolder.h"

#include <QDir>
#include <QStandardPaths>

FolderItem SpecialFolder::Preferences()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(path);
    return FolderItem(path);
}
