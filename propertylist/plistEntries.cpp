/*
 * Keeps the entries of one property-list node. Each entry has a key, a shared type id, an optional
 * text and mark flags, and it points by offset and length into one byte block that holds all keys
 * and texts. Text is kept as UTF-8, except text with unpaired surrogates, whose UTF-16 units are
 * stored raw. Lookups scan the entries while the node is small; past SmallCount entries they use
 * an open-addressing hash table, built on first need. Replaced or removed bytes are only counted
 * until compaction rewrites the block, and marks of keys whose entries are gone wait in a side map
 * until the key returns.
 */
#include "plistEntries.h"

#include "AsciiText.h"
#include "Dictionary.h"
#include "plistTypeNames.h"
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <QHash>
#include <QStringEncoder>
#include <unordered_map>
#include <vector>

namespace {

// The type names of all trees, each once. The store is used from one thread,
// as the whole program is.
class TypeNames
{
public:
    // Adding in this order gives the empty name id 0, the same id that add falls back to when the
    // store is full.
    TypeNames()
    {
        // The format's own names first, in a fixed order; the empty name is
        // that of an entry that has a value text but was given no type.
        using namespace plistTypeNames;
        for (const QString &name : {QString(), StringType, IntegerType, RealType, BooleanType, DateType,
                                    DataType, DictType, ArrayType})
            add(name);
    }

    // An unknown name is added rather than refused, so within a run the same name always yields
    // the same id.
    plistEntries::TypeId id(const QString &name)
    {
        const auto it = ids_.constFind(name);
        return it != ids_.cend() ? it.value() : add(name);
    }

    // No range check is made: id must be one this store has handed out.
    const QString &name(plistEntries::TypeId id) const { return names_[id]->text; }
    QByteArrayView utf8(plistEntries::TypeId id) const { return names_[id]->utf8; }

private:
    struct Name
    {
        QString text;
        QByteArray utf8;
    };

    plistEntries::TypeId add(const QString &name)
    {
        // An entry keeps the number in 27 bits: past that, a name shares the
        // slot of the empty name rather than overflow (no file has that many).
        if (names_.size() >= (size_t(1) << 27) - 1)
            return 0;
        // Ids are consecutive from 0 and equal the name's position in names_.
        const auto id = plistEntries::TypeId(names_.size());
        // Each name is held through a pointer, so the references that name returns stay valid when
        // the vector grows.
        names_.push_back(std::make_unique<Name>(Name{name, name.toUtf8()}));
        ids_.insert(name, id);
        return id;
    }

    std::vector<std::unique_ptr<Name>> names_;
    // Maps each text back to its id, so that id finds a name without a scan.
    QHash<QString, plistEntries::TypeId> ids_;
};

TypeNames &typeNames()
{
    static TypeNames names;
    return names;
}

// The search marks of keys whose entries were removed, by node. The store
// is used from one thread.
std::unordered_map<const plistEntries *, Dictionary<bool>> &marksAside()
{
    // A node has an entry here only while it has marks set aside; takeMarkBack and the destructor
    // erase it.
    static std::unordered_map<const plistEntries *, Dictionary<bool>> marks;
    return marks;
}

uint32_t hashSeed()
{
    // Seeded per run, so that no file can make its keys collide on purpose.
    static const uint32_t seed = uint32_t(QHashSeed::globalSeed()) | 1;
    return seed;
}

// A hash of UTF-16 code units, so that a key kept as UTF-8 and one asked for
// as UTF-16 hash alike.
class UnitHash
{
public:
    // One FNV-1a step per UTF-16 unit.
    void add(char16_t unit) { h_ = (h_ ^ unit) * 16777619u; }
    // Mixes the bits so that the low bits, which alone pick a table slot, depend on the whole key.
    uint32_t value() const
    {
        uint32_t h = h_;
        h ^= h >> 16;
        h *= 0x85ebca6bu;
        h ^= h >> 13;
        h *= 0xc2b2ae35u;
        return h ^ (h >> 16);
    }

private:
    uint32_t h_ = hashSeed();
};

uint32_t hashOf(QStringView key)
{
    UnitHash h;
    for (const QChar c : key)
        h.add(c.unicode());
    return h.value();
}

// Each byte counts as one unit, which matches hashOf only for ASCII: "ab" as bytes and "ab" as a
// QString hash alike, but a UTF-8 sequence would not.
uint32_t asciiHash(QByteArrayView key)
{
    UnitHash h;
    for (const char c : key)
        h.add(char16_t(uchar(c)));
    return h.value();
}

// Whether UTF-8 and UTF-16 texts hold the same characters. The UTF-8 is a
// key as the entries keep it, which is always well formed. Qt's own
// comparison of the two answers wrongly for some texts.
bool sameCharacters(QByteArrayView utf8, QStringView utf16)
{
    const auto *p = reinterpret_cast<const uchar *>(utf8.data());
    const uchar *const end = p + utf8.size();
    const char16_t *u = utf16.utf16();
    const char16_t *const uEnd = u + utf16.size();
    while (p < end) {
        // The lead byte gives the sequence length: below 0x80 one byte, below 0xe0 two, below 0xf0
        // three, otherwise four.
        const int length = *p < 0x80 ? 1 : *p < 0xe0 ? 2 : *p < 0xf0 ? 3 : 4;
        // A sequence cut off by the end of the text never matches.
        if (end - p < length)
            return false;
        // Masks away the length bits of the lead byte: for "é", C3 A9, the lead gives C3 & 0x1f =
        // 3, and (3 << 6) | 0x29 = 0xE9.
        char32_t c = length == 1 ? *p : *p & (0x7f >> length);
        for (int i = 1; i < length; ++i)
            c = (c << 6) | (p[i] & 0x3f);
        p += length;
        // Characters above U+FFFF must match a surrogate pair; U+1F600, for example, must match
        // D83D followed by DE00.
        if (QChar::requiresSurrogates(c)) {
            if (uEnd - u < 2 || u[0] != QChar::highSurrogate(c) || u[1] != QChar::lowSurrogate(c))
                return false;
            u += 2;
        } else {
            if (u == uEnd || *u != c)
                return false;
            ++u;
        }
    }
    // The UTF-16 text must be used up as well, so a longer one does not match.
    return u == uEnd;
}

uint32_t checkedSize(qsizetype size)
{
    // Offsets within a node are 32 bits wide; a node that needs more than
    // that is more than the memory of the machine anyway.
    if (size < 0 || size > qsizetype(std::numeric_limits<uint32_t>::max()))
        qBadAlloc();
    return uint32_t(size);
}

} // namespace

struct plistEntries::Index
{
    // hashes runs parallel to the entries, so a position's hash is found without rehashing its
    // key.
    std::vector<uint32_t> hashes; // of each entry, by position
    // The table size is a power of two, and slots are probed linearly from hash & (size - 1).
    std::vector<int32_t> table;   // positions by hash, at most half full; -1 for none
};

plistEntries::plistEntries() = default;

plistEntries::~plistEntries()
{
    // Marks are keyed by node address, so they must go before another node can be given the same
    // address.
    if (marksAside_)
        marksAside().erase(this);
    std::free(entries_);
    std::free(block_);
}

void plistEntries::Clear()
{
    // Marks are set aside before the entries go, so that a key added again later gets its mark
    // back.
    for (uint32_t i = 0; i < count_; ++i)
        keepMarkAside(i);
    std::free(entries_);
    std::free(block_);
    entries_ = nullptr;
    block_ = nullptr;
    index_.reset();
    count_ = capacity_ = blockSize_ = blockCapacity_ = unused_ = 0;
}

plistEntries::TypeId plistEntries::Type(const QString &typeName)
{
    return typeNames().id(typeName);
}

const QString &plistEntries::TypeName(TypeId type)
{
    return typeNames().name(type);
}

QByteArrayView plistEntries::TypeNameUtf8(TypeId type)
{
    return typeNames().utf8(type);
}

QString plistEntries::decode(QByteArrayView stored, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(stored);
    // A stored length of n bytes gives n / 2 units; memcpy runs only when there is something to
    // copy, since the block may be null.
    QString text(stored.size() / 2, Qt::Uninitialized);
    if (!text.isEmpty())
        std::memcpy(text.data(), stored.data(), size_t(text.size()) * 2);
    return text;
}

QString plistEntries::Value(const QString &key) const
{
    const qsizetype i = IndexOf(key);
    return i >= 0 ? ValueAt(i) : QString();
}

const QString *plistEntries::Lookup(const QString &key) const
{
    const qsizetype i = IndexOf(key);
    return i >= 0 ? &ValueAt(i) : nullptr;
}

void plistEntries::Set(const QString &key, const QString &typeName)
{
    Put(key, Type(typeName));
}

qsizetype plistEntries::IndexOf(const QString &key) const
{
    // The index is built on the first lookup once the node has grown past SmallCount. Building it
    // changes no entry, hence the const_cast.
    if (count_ > SmallCount && !index_)
        const_cast<plistEntries *>(this)->rebuildIndex();
    // Without an index the hash is not used, because findWhere then scans.
    return find(key, index_ ? hashOf(key) : 0);
}

QString plistEntries::Key(qsizetype position) const
{
    const Entry &e = entries_[position];
    return decode(bytes(e.key, e.keyLength), e.flags & Utf16KeyFlag);
}

QString plistEntries::Text(qsizetype position) const
{
    const Entry &e = entries_[position];
    if (!(e.flags & HasTextFlag))
        return QString();
    return decode(bytes(e.text, e.textLength), e.flags & Utf16TextFlag);
}

// For a UTF-8 key the view points into the block and lasts only until a change grows or compacts
// it; storage is filled only for UTF-16 keys.
QByteArrayView plistEntries::KeyUtf8(qsizetype position, QByteArray &storage) const
{
    const Entry &e = entries_[position];
    if (!(e.flags & Utf16KeyFlag))
        return bytes(e.key, e.keyLength);
    storage = Key(position).toUtf8();
    return storage;
}

QByteArrayView plistEntries::TextUtf8(qsizetype position, QByteArray &storage) const
{
    const Entry &e = entries_[position];
    // An entry without text gives an empty view.
    if (!(e.flags & Utf16TextFlag))
        return bytes(e.text, (e.flags & HasTextFlag) ? e.textLength : 0);
    storage = Text(position).toUtf8();
    return storage;
}

void plistEntries::SetText(qsizetype position, QStringView text)
{
    uint32_t at = 0, length = 0;
    const bool utf16 = storeText(text, at, length);
    replaceText(position, at, length, utf16);
}

void plistEntries::SetTextUtf8(qsizetype position, QByteArrayView utf8)
{
    const uint32_t at = store(utf8.data(), utf8.size());
    replaceText(position, at, uint32_t(utf8.size()), false);
}

// The new text is stored before the old one is let go: it may have come
// from the block itself, which letting go can compact.
void plistEntries::replaceText(qsizetype position, uint32_t at, uint32_t length, bool utf16)
{
    Entry &e = entries_[position];
    // Only text that was present counts as unused once replaced.
    const uint32_t old = (e.flags & HasTextFlag) ? e.textLength : 0;
    e.text = at;
    e.textLength = length;
    // Keeps the key and mark flags and sets only the text flags.
    e.flags = (e.flags & ~Utf16TextFlag) | HasTextFlag | (utf16 ? Utf16TextFlag : 0);
    forget(old);
}

void plistEntries::ClearText(qsizetype position)
{
    Entry &e = entries_[position];
    const uint32_t length = (e.flags & HasTextFlag) ? e.textLength : 0;
    e.text = e.textLength = 0;
    e.flags &= ~(HasTextFlag | Utf16TextFlag);
    forget(length);
}

void plistEntries::Remove(const QString &key)
{
    const qsizetype i = IndexOf(key);
    if (i < 0)
        return;
    // The mark must be saved while the entry can still give its key.
    keepMarkAside(i);
    const Entry &e = entries_[i];
    // Taken before the move, which overwrites the slot that e refers to.
    const uint32_t length = e.keyLength + ((e.flags & HasTextFlag) ? e.textLength : 0);
    // Later entries shift down by one, so their positions change; a present index holds positions
    // and therefore has to be rebuilt.
    std::memmove(entries_ + i, entries_ + i + 1, sizeof(Entry) * size_t(count_ - i - 1));
    --count_;
    if (index_)
        rebuildIndex();
    // Only once no entry points at the bytes: they may be compacted away.
    forget(length);
}

// Removes the item at position from a node whose keys, from position on, read "position",
// "position+1" and so on. Keys and their marks stay in place while texts, types and text flags
// move down one slot, and the entry with the highest key is dropped. With keys "0", "1", "2",
// removing position 1 gives "1" the old text of "2" and drops "2". The call returns false and
// changes nothing when the keys do not follow this pattern.
bool plistEntries::RemoveMovingDown(qsizetype position)
{
    if (!keysArePositions(position))
        return false;
    const qsizetype last = count_ - 1;
    const Entry &removed = entries_[position];
    // The removed text and the dropped last key become unused; the last text lives on in the slot
    // below it.
    uint32_t unused = (removed.flags & HasTextFlag) ? removed.textLength : 0;
    constexpr uint32_t textFlags = HasTextFlag | Utf16TextFlag;
    for (qsizetype p = position; p < last; ++p) {
        Entry &to = entries_[p];
        const Entry &from = entries_[p + 1];
        to.text = from.text;
        to.textLength = from.textLength;
        to.type = from.type;
        to.flags = (to.flags & ~textFlags) | (from.flags & textFlags);
    }
    keepMarkAside(last);
    unused += entries_[last].keyLength;
    // The table is kept only while the node stays above SmallCount. Because only the last position
    // leaves, unindexLast suffices and no rebuild is needed.
    if (index_ && count_ - 1 > SmallCount)
        unindexLast();
    else
        index_.reset();
    --count_;
    forget(unused);
    return true;
}

// When the key already exists only its type changes, and its position and text stay; otherwise the
// key is appended.
qsizetype plistEntries::Put(QStringView key, TypeId type)
{
    if (count_ > SmallCount && !index_)
        rebuildIndex();
    const uint32_t hash = index_ ? hashOf(key) : 0;
    const qsizetype i = find(key, hash);
    if (i >= 0) {
        entries_[i].type = type;
        return i;
    }
    return add(key, type, hash);
}

qsizetype plistEntries::Append(QStringView key, TypeId type)
{
    // No search for the key is made: the caller must know that it is new, or the node holds it
    // twice.
    return add(key, type, index_ ? hashOf(key) : 0);
}

qsizetype plistEntries::PutUtf8(QByteArrayView key, TypeId type)
{
    // Non-ASCII keys go through Put, so they are stored and compared as characters. ASCII keys are
    // stored and compared as raw bytes without conversion.
    if (!IsAscii(key))
        return Put(QString::fromUtf8(key), type);
    if (count_ > SmallCount && !index_)
        rebuildIndex();
    // For ASCII, asciiHash equals hashOf of the same text, so the table stays consistent with keys
    // put through Put.
    const uint32_t hash = index_ ? asciiHash(key) : 0;
    const qsizetype i = findAscii(key, hash);
    if (i >= 0) {
        entries_[i].type = type;
        return i;
    }
    Entry e{};
    e.keyLength = checkedSize(key.size());
    e.key = store(key.data(), key.size());
    e.type = type;
    return add(e, hash);
}

qsizetype plistEntries::AppendUtf8(QByteArrayView key, TypeId type)
{
    if (!IsAscii(key))
        return Append(QString::fromUtf8(key), type);
    Entry e{};
    e.keyLength = checkedSize(key.size());
    e.key = store(key.data(), key.size());
    e.type = type;
    return add(e, index_ ? asciiHash(key) : 0);
}

qsizetype plistEntries::findAscii(QByteArrayView key, uint32_t hash) const
{
    return findWhere(hash, [this, key](qsizetype i) {
        const Entry &e = entries_[i];
        // A key stored as UTF-16 holds an unpaired surrogate and so can never equal an ASCII key.
        // The empty case skips memcmp because the block may be null.
        return !(e.flags & Utf16KeyFlag) && e.keyLength == uint32_t(key.size()) &&
               (key.isEmpty() || std::memcmp(block_ + e.key, key.data(), size_t(key.size())) == 0);
    });
}

qsizetype plistEntries::add(QStringView key, TypeId type, uint32_t hash)
{
    Entry e{};
    // The flag records which form storeText chose for the key.
    e.flags = storeText(key, e.key, e.keyLength) ? Utf16KeyFlag : 0;
    e.type = type;
    return add(e, hash);
}

qsizetype plistEntries::add(Entry e, uint32_t hash)
{
    if (count_ == capacity_)
        growEntries(qsizetype(count_) + 1);
    entries_[count_] = e;
    const qsizetype position = count_++;
    if (index_)
        indexEntry(position, hash);
    if (marksAside_)
        takeMarkBack(position);
    return position;
}

// Gives three states: no mark (nullopt), marked but not searched (false), and searched (true).
std::optional<bool> plistEntries::Mark(qsizetype position) const
{
    const uint32_t flags = entries_[position].flags;
    if (!(flags & MarkedFlag))
        return std::nullopt;
    return (flags & SearchedFlag) != 0;
}

void plistEntries::SetMark(qsizetype position, bool searched)
{
    Entry &e = entries_[position];
    e.flags = (e.flags & ~SearchedFlag) | MarkedFlag | (searched ? SearchedFlag : 0);
}

std::optional<bool> plistEntries::MarkOf(const QString &key) const
{
    if (const qsizetype i = IndexOf(key); i >= 0)
        return Mark(i);
    // The flag guards the lookup, because operator[] would otherwise create an empty entry for
    // this node.
    if (marksAside_)
        if (const bool *mark = marksAside()[this].Lookup(key))
            return *mark;
    return std::nullopt;
}

void plistEntries::SetMarkOf(const QString &key, bool searched)
{
    if (const qsizetype i = IndexOf(key); i >= 0) {
        SetMark(i, searched);
        return;
    }
    // A key without an entry keeps its mark aside, and add hands the mark back if the key is added
    // later.
    markAside(key, searched);
}

qsizetype plistEntries::MarkCount() const
{
    // Counts both marks on entries and marks set aside for removed keys.
    qsizetype marks = marksAside_ ? marksAside()[this].Count() : 0;
    for (uint32_t i = 0; i < count_; ++i)
        marks += (entries_[i].flags & MarkedFlag) ? 1 : 0;
    return marks;
}

void plistEntries::markAside(const QString &key, bool searched)
{
    marksAside()[this].Set(key, searched);
    marksAside_ = true;
}

void plistEntries::keepMarkAside(qsizetype position)
{
    if (const std::optional<bool> mark = Mark(position))
        markAside(Key(position), *mark);
}

void plistEntries::takeMarkBack(qsizetype position)
{
    Dictionary<bool> &aside = marksAside()[this];
    const QString key = Key(position);
    if (const bool *mark = aside.Lookup(key)) {
        SetMark(position, *mark);
        aside.Remove(key);
    }
    // Once no mark waits, the map entry goes and the flag clears, so add stops looking.
    if (aside.Count() == 0) {
        marksAside().erase(this);
        marksAside_ = false;
    }
}

// Only grows; a smaller request leaves both capacities as they are.
void plistEntries::Reserve(qsizetype entries, qsizetype textBytes)
{
    if (entries > qsizetype(capacity_))
        growEntries(entries);
    if (textBytes > qsizetype(blockCapacity_))
        growBlock(textBytes);
}

void plistEntries::Squeeze()
{
    // Compacting first makes blockSize_ the live size, so the shrink below drops the garbage too.
    if (unused_ > 0)
        compact();
    if (capacity_ > count_) {
        if (count_ == 0) {
            std::free(entries_);
            entries_ = nullptr;
        } else {
            entries_ = static_cast<Entry *>(std::realloc(entries_, sizeof(Entry) * count_));
        }
        capacity_ = count_;
    }
    if (blockCapacity_ > blockSize_) {
        if (blockSize_ == 0) {
            std::free(block_);
            block_ = nullptr;
        } else {
            block_ = static_cast<char *>(std::realloc(block_, blockSize_));
        }
        blockCapacity_ = blockSize_;
    }
}

bool plistEntries::keyEquals(qsizetype position, QStringView key) const
{
    const Entry &e = entries_[position];
    const QByteArrayView stored = bytes(e.key, e.keyLength);
    // A UTF-16 key matches only the same units, compared byte for byte.
    if (e.flags & Utf16KeyFlag)
        return stored.size() == key.size() * 2 &&
               (key.isEmpty() || std::memcmp(stored.data(), key.utf16(), size_t(stored.size())) == 0);
    // UTF-8 takes at least a byte for each UTF-16 unit.
    if (stored.size() < key.size())
        return false;
    // With equal lengths the key is ASCII unless a byte has its high bit set; the first such byte
    // hands the comparison over to sameCharacters.
    if (stored.size() == key.size()) {
        for (qsizetype i = 0; i < key.size(); ++i) {
            const uchar c = uchar(stored[i]);
            if (c & 0x80)
                return sameCharacters(stored, key);
            if (c != key[i].unicode())
                return false;
        }
        return true;
    }
    return sameCharacters(stored, key);
}

uint32_t plistEntries::keyHash(qsizetype position) const
{
    const Entry &e = entries_[position];
    const QByteArrayView stored = bytes(e.key, e.keyLength);
    // Must give what find computes from the key text: asciiHash for ASCII UTF-8, otherwise hashOf
    // of the decoded key.
    if ((e.flags & Utf16KeyFlag) || !IsAscii(stored))
        return hashOf(Key(position));
    return asciiHash(stored);
}

qsizetype plistEntries::find(QStringView key, uint32_t hash) const
{
    return findWhere(hash, [this, key](qsizetype i) { return keyEquals(i, key); });
}

// The position of the entry that equals answers true for: by its hash when
// the node has an index, else one by one.
template <typename Equals> qsizetype plistEntries::findWhere(uint32_t hash, Equals equals) const
{
    if (!index_) {
        for (qsizetype i = 0; i < qsizetype(count_); ++i)
            if (equals(i))
                return i;
        return -1;
    }
    // The table size is a power of two, so masking the hash picks a slot.
    const size_t mask = index_->table.size() - 1;
    // The loop always ends, because the table is at most half full and so holds an empty slot.
    for (size_t s = hash & mask;; s = (s + 1) & mask) {
        const int32_t i = index_->table[s];
        if (i < 0)
            return -1;
        // The stored hash is compared first, which skips most key comparisons.
        if (index_->hashes[size_t(i)] == hash && equals(i))
            return i;
    }
}

uint32_t plistEntries::store(const char *data, qsizetype length)
{
    // Empty data gets offset 0 and leaves the block untouched, and it may still be null.
    if (length == 0)
        return 0;
    // The bytes may stand in the block itself, which growing moves.
    const bool inBlock = block_ && data >= block_ && data < block_ + blockSize_;
    // The offset is taken before growBlock, because realloc may move the block and invalidate
    // data.
    const qsizetype from = inBlock ? data - block_ : 0;
    const uint32_t at = blockSize_;
    const uint32_t end = checkedSize(qsizetype(at) + length);
    if (end > blockCapacity_)
        growBlock(end);
    std::memcpy(block_ + at, inBlock ? block_ + from : data, size_t(length));
    blockSize_ = end;
    return at;
}

// Returns true when the text was stored as UTF-16. at and length always give bytes: ASCII is
// copied one byte per unit, and text with unpaired surrogates keeps its units as they are.
bool plistEntries::storeText(QStringView text, uint32_t &at, uint32_t &length)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        at = blockSize_;
        length = checkedSize(text.size());
        const uint32_t end = checkedSize(qsizetype(at) + text.size());
        if (end > blockCapacity_)
            growBlock(end);
        std::transform(text.begin(), text.end(), block_ + at, [](QChar c) { return char(c.unicode()); });
        blockSize_ = end;
        return false;
    }
    if (!text.isValidUtf16()) {
        length = checkedSize(text.size() * 2);
        at = store(reinterpret_cast<const char *>(text.utf16()), length);
        return true;
    }
    const QByteArray utf8 = text.toUtf8();
    length = checkedSize(utf8.size());
    at = store(utf8.constData(), utf8.size());
    return false;
}

void plistEntries::forget(uint32_t length)
{
    unused_ += length;
    // Changed values leave their old text behind: the block is rewritten
    // once that is more than half of it, so that it stays in proportion.
    if (unused_ > 256 && unused_ > blockSize_ / 2)
        compact();
}

// Copies only live keys and texts, in entry order, into an exactly sized buffer and rewrites every
// offset. Bytes of entries without text are left behind.
void plistEntries::compact()
{
    const uint32_t live = blockSize_ - unused_;
    char *fresh = live > 0 ? static_cast<char *>(std::malloc(live)) : nullptr;
    if (live > 0 && !fresh)
        qBadAlloc();
    uint32_t size = 0;
    auto move = [&](uint32_t &at, uint32_t length) {
        if (length > 0)
            std::memcpy(fresh + size, block_ + at, length);
        // Empty parts get offset 0, since the new buffer may be null.
        at = length > 0 ? size : 0;
        size += length;
    };
    for (uint32_t i = 0; i < count_; ++i) {
        Entry &e = entries_[i];
        move(e.key, e.keyLength);
        if (e.flags & HasTextFlag)
            move(e.text, e.textLength);
    }
    std::free(block_);
    block_ = fresh;
    blockSize_ = blockCapacity_ = size;
    unused_ = 0;
}

void plistEntries::growEntries(qsizetype needed)
{
    // Capacity becomes the largest of needed, 1.5 times the old capacity and 4, giving 4, 6, 9 for
    // single appends.
    const qsizetype capacity = std::max<qsizetype>({needed, qsizetype(capacity_) * 3 / 2, 4});
    auto *grown = static_cast<Entry *>(std::realloc(entries_, sizeof(Entry) * size_t(capacity)));
    if (!grown)
        qBadAlloc();
    entries_ = grown;
    capacity_ = checkedSize(capacity);
}

void plistEntries::growBlock(qsizetype needed)
{
    // The same rule with a floor of 64 bytes.
    const qsizetype capacity = std::max<qsizetype>({needed, qsizetype(blockCapacity_) * 3 / 2, 64});
    auto *grown = static_cast<char *>(std::realloc(block_, size_t(checkedSize(capacity))));
    if (!grown)
        qBadAlloc();
    block_ = grown;
    blockCapacity_ = uint32_t(capacity);
}

void plistEntries::indexEntry(qsizetype position, uint32_t hash)
{
    index_->hashes.push_back(hash);
    // count_ already includes the new entry. Past half full the table is rebuilt to at least four
    // times the count: the 17th entry in 32 slots gives 128.
    if (size_t(count_) * 2 > index_->table.size()) {
        rebuildIndex();
        return;
    }
    const size_t mask = index_->table.size() - 1;
    size_t s = hash & mask;
    while (index_->table[s] >= 0)
        s = (s + 1) & mask;
    index_->table[s] = int32_t(position);
}

// Takes the last entry out of the table of positions; the entries that
// probing passed on its account move back towards their own places.
void plistEntries::unindexLast()
{
    Index &index = *index_;
    const int32_t last = int32_t(count_ - 1);
    const size_t mask = index.table.size() - 1;
    // Probes from the last entry's own slot until it reaches the slot that holds it.
    size_t hole = index.hashes[size_t(last)] & mask;
    while (index.table[hole] != last)
        hole = (hole + 1) & mask;
    index.table[hole] = -1;
    for (size_t s = (hole + 1) & mask; index.table[s] >= 0; s = (s + 1) & mask) {
        const size_t home = index.hashes[size_t(index.table[s])] & mask;
        // It stays when its own place lies after the hole, up to where it is.
        if (((s - home) & mask) < ((s - hole) & mask))
            continue;
        index.table[hole] = index.table[s];
        index.table[s] = -1;
        hole = s;
    }
    index.hashes.pop_back();
}

bool plistEntries::keysArePositions(qsizetype from) const
{
    // The decimal text of each position in turn, counted up digit by digit.
    std::array<char, 24> digits;
    // to_chars writes no terminator, so the length comes from the returned pointer; 24 characters
    // hold any 64-bit value plus the digits gained by counting.
    qsizetype length = std::to_chars(digits.data(), digits.data() + digits.size(), from).ptr - digits.data();
    for (qsizetype p = from; p < qsizetype(count_); ++p) {
        const Entry &e = entries_[p];
        if ((e.flags & Utf16KeyFlag) || e.keyLength != uint32_t(length))
            return false;
        const char *key = block_ + e.key;
        for (qsizetype d = 0; d < length; ++d)
            if (key[d] != digits[d])
                return false;
        // Counts up like an odometer: "199" becomes "200", and "99" becomes "100" by setting the
        // first digit to 1 and appending a 0.
        qsizetype d = length - 1;
        while (d >= 0 && digits[d] == '9')
            digits[d--] = '0';
        if (d >= 0) {
            ++digits[d];
        } else {
            digits[0] = '1';
            digits[length++] = '0';
        }
    }
    return true;
}

void plistEntries::rebuildIndex()
{
    // Small nodes drop the table, and lookups then scan.
    if (count_ <= SmallCount) {
        index_.reset();
        return;
    }
    if (!index_)
        index_ = std::make_unique<Index>();
    Index &index = *index_;
    index.hashes.resize(count_);
    for (uint32_t i = 0; i < count_; ++i)
        index.hashes[i] = keyHash(i);
    // The size is a power of two, at least 32 and at least four times the count, so a rebuilt
    // table is at most a quarter full.
    size_t size = 32;
    while (size < size_t(count_) * 4)
        size *= 2;
    index.table.assign(size, -1);
    const size_t mask = size - 1;
    for (uint32_t i = 0; i < count_; ++i) {
        size_t s = index.hashes[i] & mask;
        while (index.table[s] >= 0)
            s = (s + 1) & mask;
        index.table[s] = int32_t(i);
    }
}

QString plistValues::Value(const QString &key) const
{
    // Gives an empty text both for a missing key and for an entry without text.
    const qsizetype i = entries_.IndexOf(key);
    return i >= 0 ? entries_.Text(i) : QString();
}

// Unlike Value, tells "no text" (nullopt) apart from an empty text.
std::optional<QString> plistValues::Lookup(const QString &key) const
{
    const qsizetype i = entries_.IndexOf(key);
    if (i < 0 || !entries_.HasText(i))
        return std::nullopt;
    return entries_.Text(i);
}

void plistValues::Set(const QString &key, const QString &text)
{
    // A value whose key has no entry would never be read or written.
    const qsizetype i = entries_.IndexOf(key);
    if (i >= 0)
        entries_.SetText(i, text);
}

void plistValues::Remove(const QString &key)
{
    // Only the text goes: the entry, its type and its mark stay.
    const qsizetype i = entries_.IndexOf(key);
    if (i >= 0)
        entries_.ClearText(i);
}
