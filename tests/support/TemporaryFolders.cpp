/*
 * Points preference and runtime folders at static temporary folders, which are removed at exit,
 * std::exit included.
 */
#include "TemporaryFolders.h"

#include <QTemporaryDir>

void UseTemporaryFolders()
{
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        static QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
}
