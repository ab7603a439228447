#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Where the children of a node stand, by key, for a node with many of them,
// so that looking each one up keeps a walk over the node linear. It follows
// the list of names as it grows at its end; after any other change of the
// list it must be cleared.
class plistChildIndex
{
public:
    // The first position whose name is key; -1 when there is none.
    qsizetype Exact(const QStringList &names, const QString &key);
    // The first position whose name equals key with letter case ignored, as
    // plistDict::SameText compares; -1 when there is none.
    qsizetype IgnoringCase(const QStringList &names, const QString &key);
    void Clear();

private:
    // Each code point case-folded on its own, as Qt's comparison that
    // ignores letter case folds them.
    static QString Folded(const QString &key);

    QHash<QString, qsizetype> exact_;
    qsizetype exactCount_ = 0;
    QHash<QString, qsizetype> folded_;
    qsizetype foldedCount_ = 0;
};
