#pragma once

#include "FolderItem.h"

#include <QString>

// The file of that name in the application's own folder. Mode 0, the only
// one, takes the name as a native path: an absolute path stays as it is.
FolderItem GetFolderItem(const QString &name, int mode = 0);
