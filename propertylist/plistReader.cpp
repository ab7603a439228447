#include "plistReader.h"

#include "plistDict.h"
#include "TextInputStream.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

const QString BooleanType = QStringLiteral("boolean");
const QString TrueText = QStringLiteral("true");
const QString FalseText = QStringLiteral("false");

bool same(QStringView a, QStringView b)
{
    return plistDict::SameText(a, b);
}

// Whether a field, left as the last of its line, ends the node.
bool endsNode(QStringView endTag, QStringView last)
{
    return same(last, endTag) || same(last, u"<dict/>");
}

// The decimal text of an array index; the small ones, which every array
// has, are made once.
QString indexText(int index)
{
    static const auto small = [] {
        std::array<QString, 1024> texts;
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i] = QString::number(i);
        return texts;
    }();
    return size_t(index) < small.size() ? small[size_t(index)] : QString::number(index);
}

// Where the two characters first stand together in text, from a position on,
// or -1.
qsizetype findPair(QStringView text, char16_t first, char16_t second, qsizetype from = 0)
{
    // Fields are short: a plain loop beats a library search here.
    const char16_t *begin = text.utf16();
    const char16_t *last = begin + text.size() - 1;
    for (const char16_t *p = begin + from; p < last; ++p) {
        p = std::find(p, last, first);
        if (p < last && p[1] == second)
            return p - begin;
    }
    return -1;
}

// Where "</" followed by the name (letter case ignored) begins in text, or -1.
// With bracket, the name must be followed by ">".
qsizetype findClosing(QStringView text, QStringView name, bool bracket)
{
    for (qsizetype at = findPair(text, u'<', u'/'); at >= 0; at = findPair(text, u'<', u'/', at + 1)) {
        const QStringView rest = text.mid(at + 2);
        if (same(rest.left(name.size()), name) && (!bracket || rest.mid(name.size()).startsWith(u'>')))
            return at;
    }
    return -1;
}

// The field is exactly "</", the tag and ">".
bool isClosingTag(QStringView field, QStringView tag)
{
    return field.size() == tag.size() + 3 && field.startsWith(u"</") && field.endsWith(u'>') &&
           same(field.mid(2, tag.size()), tag);
}

void appendDecoded(QString &pending, QStringView piece)
{
    if (std::find(piece.begin(), piece.end(), u'&') != piece.end())
        pending.append(plistDict::CodeToBrackets(piece));
    else
        pending.append(piece);
}

} // namespace

// The reading state of one node whose entries are being read. Frames are
// kept for the next node at the same depth.
struct plistReader::Frame
{
    void start(plistDict &n)
    {
        node = &n;
        endTag = n.isArray ? u"</array>" : u"</dict>";
        currentKey.clear();
        currentType.clear();
        openTag.clear();
        pending.clear();
        open = false;
    }

    plistDict *node = nullptr;
    QStringView endTag;
    QString currentKey;
    QString currentType;
    QString openTag;
    QString pending;
    bool open = false; // a scalar value runs on over further fields
};

plistReader::plistReader(TextInputStream &stream) : stream_(stream)
{
}

plistReader::~plistReader() = default;

void plistReader::push(plistDict &node)
{
    if (depth_ == frames_.size())
        frames_.emplace_back();
    frames_[depth_++].start(node);
}

// The nodes share the line: a child reads on from just after its opening
// tag, and its parent from just after the child's end tag, wherever these
// stand on their line.
void plistReader::Read(plistDict &node)
{
    depth_ = 0;
    push(node);
    while (depth_ > 0) {
        Frame &f = frames_[depth_ - 1];
        if (next_ >= 0) {
            if (plistDict *child = handleField(f, nextField()))
                push(*child);
            else if (endsNode(f.endTag, last_))
                --depth_;
            continue;
        }
        if (inLine_) {
            // The lines of a value are joined by CR, except those of a data value.
            inLine_ = false;
            if (f.open && !same(f.openTag, u"data"))
                f.pending.append(u'\r');
        }
        if (stream_.IsEOF()) {
            --depth_;
            continue;
        }
        readLine(f);
    }
}

// Indentation is dropped: the characters below code 32 that begin the line,
// and, outside a value, the blanks as well.
void plistReader::readLine(const Frame &f)
{
    stream_.ReadLine(line_);
    const char16_t *begin = QStringView(line_).utf16();
    const char16_t *end = begin + line_.size();
    const char16_t *p = begin;
    while (p < end && (*p < 32 || (*p == u' ' && !f.open)))
        ++p;
    next_ = p - begin;
    inLine_ = true;
}

// Keys and tags come again and again in the records of a file: each shares
// the text that its slot of a small cache holds, which saves the memory (and
// the time) of a copy for each.
QString plistReader::shared(TextCache &cache, QStringView text)
{
    // A few characters make a good enough slot number: a clash costs a copy,
    // never a wrong text.
    size_t hash = size_t(text.size());
    if (!text.isEmpty())
        hash = ((hash * 131 + text.front().unicode()) * 131 + text.back().unicode()) * 131 +
               text[text.size() / 2].unicode();
    QString &slot = cache[(hash ^ (hash >> 8)) % cache.size()];
    if (slot.size() != text.size() || !std::equal(text.begin(), text.end(), slot.cbegin()))
        slot = text.toString();
    return slot;
}

// Elements that stand next to each other on a line ("><") are separate fields.
QStringView plistReader::nextField()
{
    const QStringView line(line_);
    const qsizetype at = findPair(line, u'>', u'<', next_);
    QStringView field;
    if (at < 0) {
        field = line.mid(next_);
        next_ = -1;
    } else {
        field = line.mid(next_, at + 1 - next_);
        next_ = at + 1;
    }
    return field;
}

plistDict *plistReader::handleField(Frame &f, QStringView field)
{
    plistDict &node = *f.node;
    if (same(field.left(5), u"<key>")) {
        QStringView key = field.mid(5);
        if (same(key.right(6), u"</key>"))
            key.chop(6);
        f.currentKey = shared(keys_, key);
        last_ = key;
        return nullptr;
    }
    last_ = field;
    if (same(field, f.endTag))
        return nullptr;

    if (f.open && !isClosingTag(field, f.openTag)) {
        const qsizetype at = findClosing(field, f.openTag, true);
        if (at >= 0)
            field = field.left(at);
        appendDecoded(f.pending, field);
        if (at >= 0) {
            f.open = false;
            node.values.Set(f.currentKey, plistDict::CodeToBrackets(f.pending));
        }
        last_ = field;
        return nullptr;
    }

    const qsizetype gt = std::find(field.begin(), field.end(), u'>') - field.begin();
    if (gt == field.size())
        return nullptr;
    QStringView tag = field.left(gt);
    if (tag.startsWith(u'<'))
        tag = tag.mid(1);
    f.openTag = shared(tags_, tag);
    if ((tag.startsWith(u'/') && same(tag.mid(1), f.currentType)) || same(tag, u"/key")) {
        f.open = false;
        node.values.Set(f.currentKey, plistDict::CodeToBrackets(f.pending));
        f.pending.clear();
        return nullptr;
    }
    return openElement(f, field, tag, gt + 1);
}

plistDict *plistReader::openElement(Frame &f, QStringView field, QStringView tag, qsizetype afterTag)
{
    plistDict &node = *f.node;
    if (node.isArray) {
        ++node.indexOf;
        f.currentKey = indexText(node.indexOf);
    }

    const bool isTrue = same(tag, u"true/");
    if (isTrue || same(tag, u"false/")) {
        node.types.Set(f.currentKey, BooleanType);
        node.values.Set(f.currentKey, isTrue ? TrueText : FalseText);
        f.currentType = BooleanType;
        return nullptr;
    }

    const bool empty = tag.endsWith(u'/');
    if (empty)
        tag.chop(1);
    f.currentType = empty ? shared(tags_, tag) : f.openTag;
    node.types.Set(f.currentKey, f.currentType);

    const bool isArray = same(tag, u"array");
    if (isArray || same(tag, u"dict")) {
        auto child = std::make_unique<plistDict>();
        child->Begin(f.currentKey, isArray, &node, node.rootClass);
        plistDict *made = child.get();
        node.children.push_back(std::move(child));
        node.childrenNames.append(f.currentKey);
        // An empty "<dict/>" must not end the node that holds it.
        if (empty && !isArray)
            last_ = QStringView();
        return empty ? nullptr : made;
    }
    if (empty) {
        node.values.Set(f.currentKey, QString());
        return nullptr;
    }

    const QStringView after = field.mid(afterTag);
    last_ = after;
    const qsizetype close = findClosing(after, tag, false);
    if (close >= 0) {
        // Decoding twice gives what decoding once gives: the pending text
        // may hold the decoded form and share it with the value.
        f.pending = plistDict::CodeToBrackets(after.left(close));
        node.values.Set(f.currentKey, f.pending);
        return nullptr;
    }
    f.open = true;
    // Until it closes, the entry holds the empty text: a value cut off by
    // the end of its node or of the file leaves no entry without a value.
    node.values.Set(f.currentKey, QString());
    f.pending.clear();
    if (!after.contains(u'>'))
        appendDecoded(f.pending, after);
    return nullptr;
}
