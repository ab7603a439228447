// Loads arbitrary bytes as a property-list file and holds the store to the
// checks of plist_oracles.h; a check that fails is named, and the input is
// kept by libFuzzer as the crash it reports.

#include "plist_oracles.h"
#include "TemporaryFolders.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

QTemporaryDir *folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    UseTemporaryFolders();
    static int argc = 1;
    static char name[] = "plist_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    // Files are saved with a sync to disk: a folder in memory keeps that cheap.
    const QString base = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(base + "/plist_fuzz-XXXXXX");
    folder = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList failed = plistOracles::Run(input, folder->path());
    for (const QString &failure : failed)
        std::fprintf(stderr, "broken: %s\n", failure.toLocal8Bit().constData());
    if (!failed.isEmpty())
        std::abort();
    return 0;
}
