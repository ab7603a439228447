#include "GetFolderItem.h"

#include <QCoreApplication>
#include <QDir>

FolderItem GetFolderItem(const QString &name, int mode)
{
    // The mode has no effect. The name is always resolved against the application's folder.
    Q_UNUSED(mode);
    return FolderItem(QDir(QCoreApplication::applicationDirPath()).filePath(name));
}
