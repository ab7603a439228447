#pragma once

#include "PropertyListNode.h"

#include <QByteArray>

// Steps through the entries of a dict or an array of a PropertyListTree in
// their order, one step at a time whatever their number.
class PropertyListEntries
{
public:
    // No entries for a node that is neither a dict nor an array.
    explicit PropertyListEntries(PropertyListNode container);
    ~PropertyListEntries();
    PropertyListEntries(PropertyListEntries &&other) noexcept;
    PropertyListEntries &operator=(PropertyListEntries &&other) noexcept;
    PropertyListEntries(const PropertyListEntries &) = delete;
    PropertyListEntries &operator=(const PropertyListEntries &) = delete;

    // The next entry's value; a null node after the last.
    PropertyListNode Next();
    // Whether the key of the entry that Next gave last, in a dict, is this
    // UTF-8 text exactly.
    bool KeyIs(const QByteArray &utf8) const;

private:
    void *container_ = nullptr;
    void *iter_ = nullptr;
    bool dict_ = false;
    void *current_ = nullptr;
};
