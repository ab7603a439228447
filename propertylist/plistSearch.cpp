// The search through the value texts of a file's tree.

#include "plist.h"

#include <functional>
#include <vector>

namespace {

// Walks node and the nodes below it depth first, with each node's cursor,
// and hands every scalar entry to visit until it answers true. Nodes wait on
// a stack of their own: any depth of tree can be walked.
bool walk(plistDict *node, const std::function<bool(plistDict &, const QString &, const QString &)> &visit)
{
    std::vector<plistDict *> pending{node};
    node->MoveFirst();
    while (!pending.empty()) {
        plistDict &n = *pending.back();
        const QString key = n.eof ? QString() : n.CurrentKey();
        if (n.eof) {
            pending.pop_back();
            if (!pending.empty())
                pending.back()->MoveNext();
            continue;
        }
        const QString typeName = n.GetType(key);
        if (plistDict::SameText(typeName, u"dict") || plistDict::SameText(typeName, u"array")) {
            if (plistDict *child = n.child(key)) {
                child->MoveFirst();
                pending.push_back(child);
            } else {
                n.MoveNext();
            }
            continue;
        }
        if (visit(n, key, typeName))
            return true;
        n.MoveNext();
    }
    return false;
}

} // namespace

bool plist::ReadStructure(plistDict *node, const QString &text, const QString &mode)
{
    const bool byValue = plistDict::SameText(mode, u"valueSearch");
    const bool byKey = plistDict::SameText(mode, u"keySearch");
    return walk(node, [&](plistDict &n, const QString &key, const QString &typeName) {
        const QString value = n.GetValue(key);
        const bool hit = (byValue && value.contains(text, Qt::CaseInsensitive)) ||
                         (byKey && key.contains(text, Qt::CaseInsensitive));
        if (!hit || n.searched.Value(key))
            return false;
        foundDict = &n;
        foundKey = key;
        foundType = typeName;
        foundValue = value;
        n.searched.Set(key, true);
        return true;
    });
}

void plist::ClearSearch(plistDict *node)
{
    if (!node)
        return;
    walk(node, [](plistDict &n, const QString &key, const QString &) {
        n.searched.Set(key, false);
        return false;
    });
}

bool plist::Find(const QString &text)
{
    foundDict = nullptr;
    foundKey.clear();
    foundValue.clear();
    foundType.clear();
    ClearSearch(root.get());
    lastSearch = text;
    return ReadStructure(root.get(), text, QStringLiteral("valueSearch"));
}

bool plist::FindNext(const QString &text)
{
    if (!plistDict::SameText(text, lastSearch)) {
        ClearSearch(root.get());
        lastSearch = text;
    }
    return ReadStructure(root.get(), text, QStringLiteral("valueSearch"));
}
