#include "BinaryPropertyListCheck.h"

#include <algorithm>
#include <cstring>
#include <QChar>
#include <vector>

namespace {

constexpr qsizetype HeaderSize = 8;
constexpr qsizetype TrailerSize = 32;
// Tree sizes stop growing here, far above any bound they are held against.
constexpr quint64 Saturated = quint64(1) << 62;

enum Kind : quint8 { Data = 0x4, Ascii = 0x5, Utf16 = 0x6, Array = 0xA, Set = 0xC, Dict = 0xD };

struct Object
{
    quint8 kind = 0;
    quint64 count = 0;   // bytes, characters or entries
    qsizetype start = 0; // the first byte after the marker and its count

    bool container() const { return kind == Array || kind == Set || kind == Dict; }
    quint64 references() const { return kind == Dict ? 2 * count : container() ? count : 0; }
    // Bytes per counted item; 0 for objects that carry no count.
    quint64 unit(int refSize) const
    {
        if (kind == Data || kind == Ascii)
            return 1;
        if (kind == Utf16)
            return 2;
        return quint64(container() ? refSize : 0) * (kind == Dict ? 2 : 1);
    }
};

class Walk
{
public:
    explicit Walk(QByteArrayView bytes) : bytes_(bytes) {}
    bool run();

private:
    enum State : quint8 { Unseen, Open, Done };
    struct Frame
    {
        quint64 index;
        Object object;
        quint64 next;  // the next reference to follow
        quint64 nodes; // the nodes of the tree below, so far
    };

    quint64 number(qsizetype at, int size) const;
    bool readTrailer();
    bool read(quint64 index, Object &out) const;
    bool textIntact(const Object &text) const;
    bool enter(quint64 index);
    void leave();
    void count(quint64 nodes);

    QByteArrayView bytes_;
    qsizetype end_ = 0; // where the trailer begins
    int offsetSize_ = 0;
    int refSize_ = 0;
    quint64 objects_ = 0;
    quint64 top_ = 0;
    quint64 table_ = 0;
    std::vector<State> state_;
    std::vector<quint64> nodes_; // nodes of each object's tree as the reader copies it
    std::vector<Frame> path_;
    quint64 references_ = 0;
};

quint64 Walk::number(qsizetype at, int size) const
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | uchar(bytes_[at + i]);
    return value;
}

bool Walk::readTrailer()
{
    if (bytes_.size() < HeaderSize + TrailerSize)
        return false;
    end_ = bytes_.size() - TrailerSize;
    offsetSize_ = uchar(bytes_[end_ + 6]);
    refSize_ = uchar(bytes_[end_ + 7]);
    objects_ = number(end_ + 8, 8);
    top_ = number(end_ + 16, 8);
    table_ = number(end_ + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
        return false;
    if (table_ < quint64(HeaderSize) || table_ > quint64(end_))
        return false;
    return objects_ > 0 && top_ < objects_ && objects_ <= (quint64(end_) - table_) / quint64(offsetSize_);
}

bool Walk::read(quint64 index, Object &out) const
{
    const quint64 at = number(qsizetype(table_ + index * quint64(offsetSize_)), offsetSize_);
    if (at < quint64(HeaderSize) || at >= quint64(end_))
        return false;
    const uchar marker = uchar(bytes_[qsizetype(at)]);
    out.kind = marker >> 4;
    out.count = marker & 0xF;
    out.start = qsizetype(at) + 1;
    const quint64 unit = out.unit(refSize_);
    if (unit == 0)
        return true; // a number, date or the like: the reader checks it
    if (out.count == 0xF) {
        // The count follows as an integer object of 1, 2, 4 or 8 bytes.
        const uchar sizeMarker = out.start < end_ ? uchar(bytes_[out.start]) : 0;
        if (sizeMarker >> 4 != 0x1 || (sizeMarker & 0xF) > 3)
            return false;
        const int size = 1 << (sizeMarker & 0xF);
        if (size > end_ - out.start - 1)
            return false;
        out.count = number(out.start + 1, size);
        out.start += 1 + size;
    }
    return out.count <= quint64(end_ - out.start) / unit;
}

// A NUL character ends the reader's text, and it drops half a surrogate pair.
bool Walk::textIntact(const Object &text) const
{
    const char *at = bytes_.data() + text.start;
    if (text.kind == Ascii)
        return std::memchr(at, 0, text.count) == nullptr;
    if (text.kind != Utf16)
        return true;
    bool pairOpen = false;
    for (quint64 i = 0; i < text.count; ++i) {
        const char16_t unit = char16_t(number(text.start + qsizetype(2 * i), 2));
        if (unit == 0 || pairOpen != QChar::isLowSurrogate(unit))
            return false;
        pairOpen = QChar::isHighSurrogate(unit);
    }
    return !pairOpen;
}

void Walk::count(quint64 nodes)
{
    if (!path_.empty())
        path_.back().nodes = std::min(Saturated, path_.back().nodes + nodes);
}

// Follows a reference: a container goes on the path, anything else is
// counted at once; an object is looked at only the first time.
bool Walk::enter(quint64 index)
{
    if (state_[index] == Open)
        return false; // it holds itself
    if (state_[index] == Unseen) {
        Object found;
        if (!read(index, found))
            return false;
        if (found.container()) {
            if (path_.size() >= size_t(BinaryPropertyListCheck::MaxDepth))
                return false;
            state_[index] = Open;
            path_.push_back({index, found, 0, 1});
            return true;
        }
        if (!textIntact(found))
            return false;
        state_[index] = Done;
        nodes_[index] = 1;
    }
    count(nodes_[index]);
    return true;
}

void Walk::leave()
{
    const Frame done = path_.back();
    path_.pop_back();
    state_[done.index] = Done;
    nodes_[done.index] = done.nodes;
    count(done.nodes);
}

bool Walk::run()
{
    if (!readTrailer())
        return false;
    state_.assign(objects_, Unseen);
    nodes_.assign(objects_, 0);
    if (!enter(top_))
        return false;
    while (!path_.empty()) {
        Frame &frame = path_.back();
        if (frame.next == frame.object.references()) {
            leave();
            continue;
        }
        const qsizetype at = frame.object.start + qsizetype(frame.next++) * refSize_;
        const quint64 index = number(at, refSize_);
        if (index >= objects_ || !enter(index))
            return false;
        ++references_;
    }
    return nodes_[top_] <= references_ + 1 + BinaryPropertyListCheck::MaxCopies;
}

} // namespace

bool BinaryPropertyListCheck::Readable(QByteArrayView bytes)
{
    return Walk(bytes).run();
}
