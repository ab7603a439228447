#pragma once

#include "plistEntries.h"

#include <QString>

// The search's marks of a node's keys, as a table from key to mark. A key
// without a mark reads as not reported. The marks are bits of the node's
// entries, so that marking every key takes no memory.
class plistSearchMarks
{
public:
    explicit plistSearchMarks(plistEntries &entries) : entries_(entries) {}
    plistSearchMarks(const plistSearchMarks &) = delete;
    plistSearchMarks &operator=(const plistSearchMarks &) = delete;

    bool HasKey(const QString &key) const { return entries_.MarkOf(key).has_value(); }
    bool Value(const QString &key) const { return entries_.MarkOf(key).value_or(false); }
    qsizetype Count() const { return entries_.MarkCount(); }
    void Set(const QString &key, bool searched) { entries_.SetMarkOf(key, searched); }

private:
    plistEntries &entries_;
};
