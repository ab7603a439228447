// Loads arbitrary bytes as a property-list file, saves it, loads the result
// and walks it with the search, the dump and the tree operations; checks that
// a file that was read reads again after its save, and that every array
// keeps its elements under "0" to n-1 in index order.

#include "FolderItem.h"
#include "plist.h"
#include "plistDict.h"
#include "TemporaryFolders.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <vector>

namespace {

QTemporaryDir *folder = nullptr;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Array elements are keyed "0" to n-1, in the node's order; every dict or
// array entry that the writer writes has its child node.
void checkArray(const plistDict &node)
{
    if (!node.isArray)
        return;
    for (qsizetype i = 0; i < node.types.Count(); ++i)
        check(node.types.Key(i) == QString::number(i), "array keys in index order");
}

// Every node below root, parents before children, at most limit of them.
std::vector<plistDict *> nodes(plistDict *root, size_t limit)
{
    std::vector<plistDict *> all{root};
    for (size_t at = 0; at < all.size() && all.size() < limit; ++at) {
        plistDict *node = all[at];
        for (qsizetype i = 0; i < node->types.Count() && all.size() < limit; ++i) {
            const QString type = node->types.ValueAt(i);
            if (plistDict::SameText(type, u"dict") || plistDict::SameText(type, u"array"))
                if (plistDict *child = node->child(node->types.Key(i)))
                    all.push_back(child);
        }
    }
    return all;
}

void exercise(plist &store)
{
    store.Find(QStringLiteral("a"));
    while (store.FindNext(QStringLiteral("a")))
        ;
    store.FindNext(QStringLiteral("<"));
    store.Dump();

    const std::vector<plistDict *> all = nodes(store.root.get(), 200);
    for (plistDict *node : all) {
        checkArray(*node);
        node->AbsolutePath();
        for (node->MoveFirst(); !node->eof; node->MoveNext()) {
            const QString key = node->CurrentKey();
            if (node->eof)
                break;
            node->GetDouble(key);
            node->GetDate(key);
            node->GetColor(key);
        }
    }
    // Children before their parents: a removal may take a node's subtree along.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        plistDict *node = *it;
        if (node->isArray && node->count() > 0) {
            node->Remove(node->count() / 2);
            node->AppendDict();
            checkArray(*node);
        }
    }
}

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
    const QString path = folder->filePath(QStringLiteral("input.plist"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    bool read = false;
    {
        plist first{FolderItem(path)};
        read = !first.isBinary && first.errorMessage != QLatin1String("Not a plist file");
        first.Save();
    }
    {
        plist second{FolderItem(path)};
        check(!read || second.errorMessage != QLatin1String("Not a plist file"),
              "a file that was read and saved reads again");
        exercise(second);
        second.Save(true);
    }
    QFile::remove(path);
    QFile::remove(path + " temp");
    QFile::remove(path + ".unreadable");
    return 0;
}
