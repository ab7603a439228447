#pragma once

#include <cstdint>
#include <QHashFunctions>
#include <QString>
#include <utility>
#include <vector>

// A table from text keys to values that remembers the order in which keys
// were first added. Setting an existing key keeps its place; removing a key
// closes the gap. Keys compare exactly (letter case counts).
//
// The entries stand in one array in their order, so the key at a position
// is at hand; a table of positions, probed by hash, finds a key in O(1).
// Small tables, which are most of them, are searched directly and build no
// such table. Remove is O(n).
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
        const uint32_t hash = slots_.empty() ? 0 : hashOf(key);
        const qsizetype i = slots_.empty() ? findDirectly(key) : findHashed(key, hash);
        if (i >= 0) {
            entries_[i].second = std::move(value);
            return;
        }
        if (entries_.empty())
            entries_.reserve(SmallSize);
        entries_.emplace_back(key, std::move(value));
        if (!slots_.empty() && entries_.size() * 2 <= slots_.size()) {
            hashes_.push_back(hash);
            place(entries_.size() - 1);
        } else if (entries_.size() > SmallSize) {
            rebuildIndex();
        }
    }

    void Remove(const QString &key)
    {
        const qsizetype i = find(key);
        if (i < 0)
            return;
        entries_.erase(entries_.begin() + i);
        if (!slots_.empty()) {
            hashes_.erase(hashes_.begin() + i);
            rebuildIndex();
        }
    }

    qsizetype Count() const { return qsizetype(entries_.size()); }
    // The position of the key, or -1 when it is missing.
    qsizetype IndexOf(const QString &key) const { return find(key); }

    // The key at a position counted from 0, in the order of first addition.
    const QString &Key(qsizetype position) const { return entries_[position].first; }
    const T &ValueAt(qsizetype position) const { return entries_[position].second; }

private:
    static constexpr size_t SmallSize = 8;

    // Seeded per run, so that no file can make its keys collide on purpose.
    static uint32_t hashOf(const QString &key) { return uint32_t(qHash(key, QHashSeed::globalSeed())); }

    qsizetype find(const QString &key) const
    {
        return slots_.empty() ? findDirectly(key) : findHashed(key, hashOf(key));
    }

    qsizetype findDirectly(const QString &key) const
    {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == key)
                return qsizetype(i);
        return -1;
    }

    qsizetype findHashed(const QString &key, uint32_t hash) const
    {
        const size_t mask = slots_.size() - 1;
        for (size_t s = hash & mask;; s = (s + 1) & mask) {
            const int32_t i = slots_[s];
            if (i < 0)
                return -1;
            if (hashes_[i] == hash && entries_[i].first == key)
                return i;
        }
    }

    void place(size_t i)
    {
        const size_t mask = slots_.size() - 1;
        size_t s = hashes_[i] & mask;
        while (slots_[s] >= 0)
            s = (s + 1) & mask;
        slots_[s] = int32_t(i);
    }

    void rebuildIndex()
    {
        if (entries_.size() <= SmallSize) {
            slots_.clear();
            hashes_.clear();
            return;
        }
        size_t size = 32;
        while (size < entries_.size() * 4)
            size *= 2;
        for (size_t i = hashes_.size(); i < entries_.size(); ++i)
            hashes_.push_back(hashOf(entries_[i].first));
        slots_.assign(size, -1);
        for (size_t i = 0; i < entries_.size(); ++i)
            place(i);
    }

    std::vector<std::pair<QString, T>> entries_;
    // Only while the table of positions exists: each entry's hash, and the
    // table itself, at most half full so that probes stay short.
    std::vector<uint32_t> hashes_;
    std::vector<int32_t> slots_;
};
