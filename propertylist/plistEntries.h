#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The entries of one node in the node's order: each has a key and a type
// name, and a scalar entry a value text too. As a table from key to type name
// this is the node's `types`; plistValues shows the same entries as the table
// from key to value text.
//
// A loaded tree should cost little more memory than its file, so an entry is
// a few numbers: its key and value text stand as UTF-8 in one block of bytes
// that the node owns, and are decoded only when a caller asks for them; type
// names, of which a file has few, are shared by all nodes. A node of more
// than a few entries finds its keys through a table of positions by hash.
//
// Keys compare exactly (letter case counts). Setting an existing key keeps
// its place; removing one closes the gap.
class plistEntries
{
public:
    plistEntries();
    ~plistEntries();
    plistEntries(const plistEntries &) = delete;
    plistEntries &operator=(const plistEntries &) = delete;

    void Clear();

    // The key's type name: the table from key to type name.
    bool HasKey(const QString &key) const { return IndexOf(key) >= 0; }
    QString Value(const QString &key) const;
    const QString *Lookup(const QString &key) const;
    // A new key goes at the end, without a value text.
    void Set(const QString &key, const QString &typeName);
    void Remove(const QString &key);
    // For an array whose keys from position on are their positions: the
    // entry there goes, and each later one moves down a place, taking the
    // key and the search mark that stand there. False, and nothing changed,
    // when a key from position on is not its position.
    bool RemoveMovingDown(qsizetype position);
    qsizetype Count() const { return count_; }
    qsizetype IndexOf(const QString &key) const;
    QString Key(qsizetype position) const;
    const QString &ValueAt(qsizetype position) const { return TypeName(typeOf(position)); }

    // Value texts by position.
    bool HasText(qsizetype position) const { return entries_[position].flags & HasTextFlag; }
    QString Text(qsizetype position) const;
    void SetText(qsizetype position, QStringView text);
    void ClearText(qsizetype position);

    // For the reader and the writer: type names by number, texts as UTF-8.
    using TypeId = uint32_t;
    static TypeId Type(const QString &typeName);
    static const QString &TypeName(TypeId type);
    static QByteArrayView TypeNameUtf8(TypeId type);
    TypeId typeOf(qsizetype position) const { return entries_[position].type; }
    // The entry of the key, added at the end when new; its type is set, its
    // value text left as it is.
    qsizetype Put(QStringView key, TypeId type);
    // Adds an entry whose key the caller knows to be new.
    qsizetype Append(QStringView key, TypeId type);
    // The same for a key in UTF-8; one that is not valid UTF-8 is taken with
    // replacement characters, as a line of it would be decoded.
    qsizetype PutUtf8(QByteArrayView key, TypeId type);
    qsizetype AppendUtf8(QByteArrayView key, TypeId type);
    void SetTextUtf8(qsizetype position, QByteArrayView utf8);
    // The key and the value text as UTF-8; storage keeps what had to be
    // converted.
    QByteArrayView KeyUtf8(qsizetype position, QByteArray &storage) const;
    QByteArrayView TextUtf8(qsizetype position, QByteArray &storage) const;
    // Room for a number of entries and bytes of text, ahead of adding them.
    void Reserve(qsizetype entries, qsizetype textBytes);
    // Gives back room that adding left unused.
    void Squeeze();

    // The search's mark of each key (plistSearchMarks): none, or whether the
    // search has reported the entry. It is a bit of the entry, so marking
    // every key costs nothing; the mark of a key whose entry is removed is
    // kept aside, and the key takes it again when it comes back.
    std::optional<bool> Mark(qsizetype position) const;
    void SetMark(qsizetype position, bool searched);
    std::optional<bool> MarkOf(const QString &key) const;
    void SetMarkOf(const QString &key, bool searched);
    qsizetype MarkCount() const;
    // The bytes that keys and value texts take.
    qsizetype BlockSize() const { return blockSize_; }

private:
    static constexpr uint32_t HasTextFlag = 1;
    // Text that UTF-8 cannot hold as it is (a lone surrogate) stands as UTF-16.
    static constexpr uint32_t Utf16TextFlag = 2;
    static constexpr uint32_t Utf16KeyFlag = 4;
    static constexpr uint32_t MarkedFlag = 8;
    static constexpr uint32_t SearchedFlag = 16;
    static constexpr qsizetype SmallCount = 8;

    struct Entry
    {
        uint32_t key;
        uint32_t keyLength;
        uint32_t text;
        uint32_t textLength;
        TypeId type : 27;
        uint32_t flags : 5;
    };
    struct Index;

    QByteArrayView bytes(uint32_t at, uint32_t length) const { return QByteArrayView(block_ + at, length); }
    bool keyEquals(qsizetype position, QStringView key) const;
    uint32_t keyHash(qsizetype position) const;
    qsizetype find(QStringView key, uint32_t hash) const;
    qsizetype findAscii(QByteArrayView key, uint32_t hash) const;
    template <typename Equals> qsizetype findWhere(uint32_t hash, Equals equals) const;
    qsizetype add(QStringView key, TypeId type, uint32_t hash);
    qsizetype add(Entry e, uint32_t hash);
    // Copies bytes into the block; answers where they stand.
    uint32_t store(const char *data, qsizetype length);
    // Stores text as UTF-8, or as UTF-16 when UTF-8 cannot hold it; answers
    // whether it went as UTF-16.
    bool storeText(QStringView text, uint32_t &at, uint32_t &length);
    static QString decode(QByteArrayView stored, bool utf16);
    void replaceText(qsizetype position, uint32_t at, uint32_t length, bool utf16);
    void forget(uint32_t length);
    void compact();
    void growEntries(qsizetype needed);
    void growBlock(qsizetype needed);
    void indexEntry(qsizetype position, uint32_t hash);
    void unindexLast();
    void rebuildIndex();
    // Whether the key of each entry from the position on is its position.
    bool keysArePositions(qsizetype from) const;
    // The marks of keys without an entry; see Mark.
    void markAside(const QString &key, bool searched);
    void keepMarkAside(qsizetype position);
    void takeMarkBack(qsizetype position);

    Entry *entries_ = nullptr;
    char *block_ = nullptr;
    std::unique_ptr<Index> index_;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    uint32_t blockSize_ = 0;
    uint32_t blockCapacity_ = 0;
    // Bytes of the block that no entry uses any more.
    uint32_t unused_ = 0;
    // Marks are kept aside for keys without an entry (in a table beside all
    // nodes, as nearly none ever has one).
    bool marksAside_ = false;
};

// The node's entries as the table from key to value text; the entries of
// dicts and arrays have none.
class plistValues
{
public:
    explicit plistValues(plistEntries &entries) : entries_(entries) {}
    plistValues(const plistValues &) = delete;
    plistValues &operator=(const plistValues &) = delete;

    QString Value(const QString &key) const;
    std::optional<QString> Lookup(const QString &key) const;
    // Only a key that has an entry keeps a value text.
    void Set(const QString &key, const QString &text);
    void Remove(const QString &key);

private:
    plistEntries &entries_;
};
