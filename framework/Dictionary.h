#pragma once

#include <memory>
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

// A table from text keys to values that remembers the order in which keys
// were first added. Setting an existing key keeps its place; removing a key
// closes the gap. Keys compare exactly (letter case counts).
//
// Lookup and key-by-position are O(1); Remove is O(n). Small tables, which
// are most of them, are searched directly and build no hash at all.
template <typename T> class Dictionary
{
public:
    Dictionary() = default;
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;
    Dictionary(Dictionary &&) noexcept = default;
    Dictionary &operator=(Dictionary &&) noexcept = default;

    bool HasKey(const QString &key) const { return find(key) >= 0; }

    // The value of the key; a default value when the key is missing.
    T Value(const QString &key) const
    {
        const qsizetype i = find(key);
        return i >= 0 ? entries_[i].second : T();
    }

    // The stored value, or null when the key is missing.
    const T *Lookup(const QString &key) const
    {
        const qsizetype i = find(key);
        return i >= 0 ? &entries_[i].second : nullptr;
    }

    void Set(const QString &key, T value)
    {
        const qsizetype i = find(key);
        if (i >= 0) {
            entries_[i].second = std::move(value);
            return;
        }
        entries_.emplace_back(key, std::move(value));
        if (index_)
            index_->insert(key, entries_.size() - 1);
        else if (entries_.size() > SmallSize)
            rebuildIndex();
    }

    void Remove(const QString &key)
    {
        const qsizetype i = find(key);
        if (i < 0)
            return;
        entries_.erase(entries_.begin() + i);
        if (index_) {
            index_->remove(key);
            for (auto it = index_->begin(); it != index_->end(); ++it)
                if (it.value() > i)
                    --it.value();
        }
    }

    qsizetype Count() const { return qsizetype(entries_.size()); }

    // The key at a position counted from 0, in the order of first addition.
    const QString &Key(qsizetype position) const { return entries_[position].first; }
    const T &ValueAt(qsizetype position) const { return entries_[position].second; }

private:
    static constexpr size_t SmallSize = 8;

    qsizetype find(const QString &key) const
    {
        if (index_)
            return index_->value(key, -1);
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == key)
                return qsizetype(i);
        return -1;
    }

    void rebuildIndex()
    {
        if (entries_.size() <= SmallSize)
            return;
        index_ = std::make_unique<QHash<QString, qsizetype>>();
        index_->reserve(qsizetype(entries_.size()));
        for (size_t i = 0; i < entries_.size(); ++i)
            index_->insert(entries_[i].first, qsizetype(i));
    }

    std::vector<std::pair<QString, T>> entries_;
    std::unique_ptr<QHash<QString, qsizetype>> index_;
};
