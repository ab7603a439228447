#include "plistReader.h"

#include "AsciiText.h"
#include "plistDict.h"
#include "plistTypeNames.h"
#include "TextInputStream.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <QString>

namespace {

// Whether two ASCII characters differ with letter case ignored.
bool differ(uchar x, uchar y)
{
    const uchar lower = x | 0x20;
    return x != y && (lower != (y | 0x20) || lower < 'a' || lower > 'z');
}

// Text equality that ignores letter case, as plistDict::SameText compares
// the decoded texts; tags are ASCII, and only others are decoded.
bool same(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const uchar x = uchar(a[i]), y = uchar(b[i]);
        if (x == y)
            continue;
        if ((x | y) & 0x80)
            return plistDict::SameText(QString::fromUtf8(a), QString::fromUtf8(b));
        if (differ(x, y))
            return false;
    }
    if (a.size() == b.size())
        return true;
    // Texts of different lengths in bytes are the same only in other
    // characters than ASCII.
    if (IsAscii(a.sliced(n)) && IsAscii(b.sliced(n)))
        return false;
    return plistDict::SameText(QString::fromUtf8(a), QString::fromUtf8(b));
}

// The length in UTF-16 units of the UTF-8 sequence that begins with lead.
int unitsOf(uchar lead)
{
    return lead >= 0xf0 ? 2 : 1;
}

// Whether a byte continues a UTF-8 sequence.
bool continues(uchar c)
{
    return (c & 0xc0) == 0x80;
}

// The bytes of text that its first count characters (UTF-16 units) take.
// Only those are looked at, so that a long text costs no more than a short.
QByteArrayView leftUnits(QByteArrayView text, qsizetype count)
{
    const QByteArrayView head = text.first(std::min(count, text.size()));
    if (IsAscii(head))
        return head;
    qsizetype at = 0;
    for (qsizetype taken = 0; at < text.size() && taken < count;) {
        taken += unitsOf(uchar(text[at]));
        do
            ++at;
        while (at < text.size() && continues(uchar(text[at])));
    }
    return text.first(at);
}

// The same for its last count characters.
QByteArrayView rightUnits(QByteArrayView text, qsizetype count)
{
    const QByteArrayView tail = text.last(std::min(count, text.size()));
    if (IsAscii(tail))
        return tail;
    qsizetype at = text.size();
    for (qsizetype taken = 0; at > 0 && taken < count;) {
        do
            --at;
        while (at > 0 && continues(uchar(text[at])));
        taken += unitsOf(uchar(text[at]));
    }
    return text.sliced(at);
}

qsizetype units(QByteArrayView text)
{
    return IsAscii(text) ? text.size() : QString::fromUtf8(text).size();
}

bool equalBytes(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.data(), b.data(), size_t(a.size())) == 0);
}

// Whether the first five characters of a field open a key: most fields are
// told apart at their second byte.
bool isKeyTag(QByteArrayView head)
{
    if (head.size() == 5 && IsAscii(head))
        return head[0] == '<' && (head[1] | 0x20) == 'k' && (head[2] | 0x20) == 'e' &&
               (head[3] | 0x20) == 'y' && head[4] == '>';
    return same(head, "<key>");
}

// Whether a field, left as the last of its line, ends the node.
bool endsNode(QByteArrayView endTag, QByteArrayView last)
{
    // Both begin with "<", and most fields that are left do not.
    if (last.isEmpty() || (last.front() != '<' && !(uchar(last.front()) & 0x80)))
        return false;
    return same(last, endTag) || same(last, "<dict/>");
}

// The decimal text of an array index.
QByteArrayView indexText(int index, std::array<char, 16> &storage)
{
    char *end = storage.data() + storage.size();
    char *p = end;
    unsigned n = unsigned(index);
    do {
        *--p = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    return QByteArrayView(p, end - p);
}

// Where the two characters first stand together in text, from a position on,
// or -1.
qsizetype findPair(QByteArrayView text, char first, char second, qsizetype from = 0)
{
    const char *begin = text.data();
    const char *last = begin + text.size() - 1;
    for (const char *p = begin + from; p < last; ++p) {
        p = static_cast<const char *>(std::memchr(p, first, size_t(last - p)));
        if (!p)
            return -1;
        if (p[1] == second)
            return p - begin;
    }
    return -1;
}

// Where "</" followed by the name (letter case ignored) begins in text, or -1.
// With bracket, the name must be followed by ">".
qsizetype findClosing(QByteArrayView text, QByteArrayView name, bool bracket)
{
    const qsizetype nameUnits = units(name);
    for (qsizetype at = findPair(text, '<', '/'); at >= 0; at = findPair(text, '<', '/', at + 1)) {
        const QByteArrayView rest = text.sliced(at + 2);
        const QByteArrayView candidate = leftUnits(rest, nameUnits);
        if (same(candidate, name) && (!bracket || rest.sliced(candidate.size()).startsWith('>')))
            return at;
    }
    return -1;
}

// Whether text, from a closing tag that findClosing found at at, holds that
// tag and nothing after it.
bool closesAtEnd(QByteArrayView text, qsizetype at, QByteArrayView name)
{
    const QByteArrayView rest = text.sliced(at + 2);
    return rest.size() == leftUnits(rest, units(name)).size() + 1 && rest.back() == '>';
}

// Whether a tag, without its angle brackets, is an element's name as the
// writer writes it, or that name closed ("/name") or empty ("name/"). A
// comment, a processing instruction, CDATA, a blank or an attribute is not.
bool isPlainTag(QByteArrayView tag)
{
    if (tag.startsWith('/'))
        tag = tag.sliced(1);
    else if (tag.endsWith('/'))
        tag.chop(1);
    if (tag.isEmpty())
        return false;
    for (const char c : tag)
        if (uchar(c) <= ' ' || c == '/' || c == '!' || c == '?' || c == '=' || c == '"' || c == '\'' ||
            c == '<')
            return false;
    return true;
}

// The field is exactly "</", the tag and ">".
bool isClosingTag(QByteArrayView field, QByteArrayView tag)
{
    return field.size() >= 3 && field.startsWith("</") && field.endsWith('>') &&
           same(field.sliced(2, field.size() - 3), tag);
}

// Whether text holds nothing but blanks.
bool blank(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) <= ' '; });
}

// Whether a closing tag that findClosing found at at ends with its ">" and
// nothing but blanks follows it.
bool closedCleanly(QByteArrayView text, qsizetype at, QByteArrayView name)
{
    QByteArrayView rest = text.sliced(at + 2);
    rest = rest.sliced(leftUnits(rest, units(name)).size());
    return rest.startsWith('>') && blank(rest.sliced(1));
}

// Where an end tag that ends text ("</name>", blanks after it aside) begins,
// or -1.
qsizetype endTagAtEnd(QByteArrayView text)
{
    while (!text.isEmpty() && uchar(text.back()) <= ' ')
        text.chop(1);
    if (!text.endsWith('>'))
        return -1;
    const qsizetype at = text.lastIndexOf("</");
    if (at < 0)
        return -1;
    const QByteArrayView name = text.sliced(at + 2, text.size() - at - 3);
    return !name.isEmpty() && isPlainTag(name) ? at : -1;
}

// Whether a field opens an entry of a property list: in a value whose end
// tag is broken, that is where the value ends.
bool opensEntry(QByteArrayView field)
{
    if (!field.startsWith('<'))
        return false;
    QByteArrayView name = field.sliced(1);
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == '>' || name[i] == '/' || uchar(name[i]) <= ' ') {
            name.truncate(i);
            break;
        }
    }
    if (name.size() < 3 || name.size() > 7)
        return false;
    for (const char *entry :
         {"key", "string", "integer", "real", "date", "data", "true", "false", "dict", "array"})
        if (same(name, entry))
            return true;
    return false;
}

// A key as an XML reader reads it, in the store's form: a comment or a
// processing instruction in it is nothing, and a CDATA section is its text
// with "&", "<" and ">" as references. A key holds no element: the tag of one
// is dropped, and so is a declaration, and markup that does not end within
// the key, with all that follows it; lost is then set. A "<" that begins no
// markup stays, but not where what took markup's place would make it begin
// some: that one becomes a reference, so that the key reads back as it is.
std::string keyText(QByteArrayView key, bool &lost)
{
    std::string text;
    bool strayAtEnd = false; // text ends with a "<" that begins no markup
    const auto markupGoes = [&] {
        if (!strayAtEnd)
            return;
        text.pop_back();
        text += "&lt;";
        strayAtEnd = false;
        lost = true;
    };
    qsizetype at = 0;
    while (true) {
        const qsizetype open = key.indexOf('<', at);
        if (open < 0)
            break;
        if (open > at) {
            text.append(key.data() + at, size_t(open - at));
            strayAtEnd = false;
        }
        const QByteArrayView markup = key.sliced(open);
        const bool cdata = markup.startsWith("<![CDATA[");
        const char *end = markup.startsWith("<?")     ? "?>"
                          : markup.startsWith("<!--") ? "-->"
                          : cdata                     ? "]]>"
                                                      : ">";
        // Only a name, an end tag's "/" or a declaration's "!" makes the "<"
        // of a tag.
        const bool tag = !std::strcmp(end, ">");
        const qsizetype close = key.indexOf(end, open + 1);
        if (tag && (close < 0 || markup.size() < 2 ||
                    !(markup[1] == '/' || markup[1] == '!' || std::isalpha(uchar(markup[1])) ||
                      markup[1] == '_' || markup[1] == ':' || uchar(markup[1]) >= 0x80))) {
            text += '<';
            strayAtEnd = true;
            at = open + 1;
            continue;
        }
        markupGoes();
        if (close < 0) {
            lost = true;
            return text;
        }
        if (cdata) {
            for (const char c : key.sliced(open + 9, close - open - 9))
                text += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
        }
        lost = lost || tag;
        at = close + qsizetype(std::strlen(end));
    }
    text.append(key.data() + at, size_t(key.size() - at));
    return text;
}

// Appends piece with the file's escapes for angle brackets undone.
void appendDecoded(std::string &text, QByteArrayView piece)
{
    const char *p = piece.data();
    const char *const end = p + piece.size();
    while (p < end) {
        const char *amp = static_cast<const char *>(std::memchr(p, '&', size_t(end - p)));
        if (!amp) {
            text.append(p, size_t(end - p));
            return;
        }
        text.append(p, size_t(amp - p));
        if (end - amp >= 4 && (amp[1] == 'l' || amp[1] == 'g') && amp[2] == 't' && amp[3] == ';') {
            text += amp[1] == 'l' ? '<' : '>';
            p = amp + 4;
        } else {
            text += '&';
            p = amp + 1;
        }
    }
}

QByteArrayView view(const std::string &s)
{
    return QByteArrayView(s.data(), qsizetype(s.size()));
}

} // namespace

// The reading state of one node whose entries are being read. Frames are
// kept for the next node at the same depth, with the storage of their texts.
struct plistReader::Frame
{
    void start(plistDict &n)
    {
        node = &n;
        endTag = n.isArray ? "</array>" : "</dict>";
        currentKey.clear();
        currentType.clear();
        openTag.clear();
        pending.clear();
        open = false;
        ended = false;
        position = -1;
    }

    plistDict *node = nullptr;
    QByteArrayView endTag;
    std::string currentKey;
    std::string currentType;
    std::string openTag;
    std::string pending; // decoded
    bool open = false;   // a scalar value runs on over further fields
    bool top = false;    // the top dictionary, read to the file's end
    bool ended = false;  // the top dictionary's end tag has been read
    // The entry of currentKey, once it has one.
    qsizetype position = -1;
    // What the last node read at this depth held: most nodes of a file look
    // like their siblings, so the next gets that room at once.
    qsizetype lastEntries = 0;
    qsizetype lastBytes = 0;
};

plistReader::plistReader(TextInputStream &stream) : stream_(stream)
{
}

plistReader::~plistReader() = default;

void plistReader::push(plistDict &node)
{
    if (depth_ == frames_.size())
        frames_.emplace_back();
    Frame &f = frames_[depth_++];
    f.start(node);
    f.top = false;
    node.types.Reserve(f.lastEntries, f.lastBytes);
}

void plistReader::pop()
{
    Frame &f = frames_[--depth_];
    // A value that its node's end, or the file's, cuts off is lost.
    if (f.open) {
        f.open = false;
        outside_ = guessed_ = true;
    }
    plistEntries &entries = f.node->types;
    entries.Squeeze();
    f.lastEntries = entries.Count();
    f.lastBytes = entries.BlockSize();
}

// The nodes share the line: a child reads on from just after its opening
// tag, and its parent from just after the child's end tag, wherever these
// stand on their line.
void plistReader::Read(plistDict &node)
{
    read(node, false);
}

void plistReader::ReadToTheEnd(plistDict &root)
{
    read(root, true);
}

void plistReader::read(plistDict &node, bool toTheEnd)
{
    depth_ = 0;
    push(node);
    frames_.front().top = toTheEnd;
    while (depth_ > 0) {
        Frame &f = frames_[depth_ - 1];
        if (next_ >= 0) {
            if (plistDict *child = handleField(f, nextField()))
                push(*child);
            else if (!f.top && endsNode(f.endTag, last_))
                pop();
            continue;
        }
        if (inLine_) {
            // The lines of a value are joined by CR, except those of a data value.
            inLine_ = false;
            if (f.open && !same(view(f.openTag), "data"))
                f.pending += '\r';
        }
        if (stream_.IsEOF()) {
            pop();
            continue;
        }
        readLine(f);
    }
    last_ = line_ = QByteArrayView();
}

// Indentation is dropped: the characters below code 32 that begin the line,
// and, outside a value, the blanks as well.
void plistReader::readLine(const Frame &f)
{
    line_ = stream_.ReadUtf8Line();
    const char *begin = line_.data();
    const char *end = begin + line_.size();
    const char *p = begin;
    while (p < end && (uchar(*p) < 32 || (*p == ' ' && !f.open)))
        ++p;
    // An XML reader keeps what begins a value's later line; only a data
    // value is laid out with indentation.
    if (f.open && p != begin && !same(view(f.openTag), "data"))
        outside_ = true;
    next_ = p - begin;
    inLine_ = true;
}

// Elements that stand next to each other on a line ("><") are separate fields.
QByteArrayView plistReader::nextField()
{
    const qsizetype at = findPair(line_, '>', '<', next_);
    QByteArrayView field;
    if (at < 0) {
        field = line_.sliced(next_);
        next_ = -1;
    } else {
        field = line_.sliced(next_, at + 1 - next_);
        next_ = at + 1;
    }
    return field;
}

plistDict *plistReader::handleField(Frame &f, QByteArrayView field)
{
    const QByteArrayView head = leftUnits(field, 5);
    if (f.ended) {
        // What follows the end is dropped. But a key begins another entry,
        // and a second end tag shows that an earlier one closed too early.
        if (same(field, f.endTag))
            outside_ = guessed_ = true;
        if (!isKeyTag(head))
            return nullptr;
        f.ended = false;
        outside_ = guessed_ = true;
    }
    if (isKeyTag(head)) {
        readKey(f, field.sliced(head.size()));
        return nullptr;
    }
    last_ = field;
    if (same(field, f.endTag)) {
        if (f.top) {
            f.ended = true;
            // A value that the end cuts off is lost.
            if (f.open) {
                f.open = false;
                outside_ = guessed_ = true;
            }
        }
        return nullptr;
    }

    if (f.open && !isClosingTag(field, view(f.openTag))) {
        if (!opensEntry(field)) {
            continueValue(f, field);
            return nullptr;
        }
        closeByGuess(f);
    }

    const qsizetype gt = field.indexOf('>');
    if (gt < 0) {
        outside_ = outside_ || !field.isEmpty();
        guessed_ = guessed_ || !blank(field);
        return nullptr;
    }
    QByteArrayView tag = field.first(gt);
    if (tag.startsWith('<')) {
        tag = tag.sliced(1);
    } else {
        // A tag that lost its "<".
        outside_ = guessed_ = true;
        if (same(tag, "key")) {
            readKey(f, field.sliced(gt + 1));
            return nullptr;
        }
    }
    outside_ = outside_ || !isPlainTag(tag);
    // A comment, a processing instruction or a declaration is no entry.
    if (tag.startsWith('!') || tag.startsWith('?'))
        return nullptr;
    if (tag.size() == 4 && same(tag, "key/")) {
        f.currentKey.clear();
        f.position = -1;
        return nullptr;
    }
    if (!equalBytes(view(f.openTag), tag))
        f.openTag.assign(tag.data(), size_t(tag.size()));
    if ((tag.startsWith('/') && same(tag.sliced(1), view(f.currentType))) || same(tag, "/key")) {
        // The writer closes only a value that runs over lines, on a line
        // of its own.
        outside_ = outside_ || !f.open || gt + 1 != field.size() || same(tag, "/key");
        // An end tag that closes nothing is dropped, and so is what follows one.
        guessed_ = guessed_ || (!f.open && !same(tag, "/key")) || !blank(field.sliced(gt + 1));
        // One that closes nothing leaves the value that closed before as it is.
        if (f.open || same(tag, "/key"))
            setValue(f, view(f.pending));
        f.open = false;
        f.pending.clear();
        return nullptr;
    }
    return openElement(f, field, tag, gt + 1);
}

// The text of a key field after its opening tag. A key ends a value whose end
// tag is broken or missing.
void plistReader::readKey(Frame &f, QByteArrayView key)
{
    if (f.open)
        closeByGuess(f);
    const QByteArrayView end = rightUnits(key, 6);
    if (same(end, "</key>")) {
        key.chop(end.size());
    } else {
        // An empty key's end tag is a field of its own ("><" parts them).
        outside_ = true;
        guessed_ = guessed_ || !key.isEmpty();
    }
    if (key.contains('<')) {
        // What the writer writes of it must read back as the same key.
        outside_ = true;
        f.currentKey = keyText(key, guessed_);
    } else {
        f.currentKey.assign(key.data(), size_t(key.size()));
    }
    f.position = -1;
    last_ = key;
}

// The next piece of a value that runs over fields.
void plistReader::continueValue(Frame &f, QByteArrayView field)
{
    qsizetype at = findClosing(field, view(f.openTag), true);
    if (at >= 0) {
        outside_ = outside_ || !closesAtEnd(field, at, view(f.openTag));
        guessed_ = guessed_ || !closedCleanly(field, at, view(f.openTag));
    } else if ((at = endTagAtEnd(field)) >= 0) {
        // A misspelt end tag ends the value all the same.
        outside_ = guessed_ = true;
    }
    if (at >= 0)
        field = field.first(at);
    outside_ = outside_ || field.contains('<');
    appendDecoded(f.pending, field);
    if (at >= 0) {
        f.open = false;
        setValue(f, view(f.pending));
    }
    last_ = field;
}

void plistReader::closeByGuess(Frame &f)
{
    // The line ends gathered after its last text are no part of it.
    while (!f.pending.empty() && f.pending.back() == '\r')
        f.pending.pop_back();
    f.open = false;
    setValue(f, view(f.pending));
    f.pending.clear();
    outside_ = guessed_ = true;
}

plistDict *plistReader::openElement(Frame &f, QByteArrayView field, QByteArrayView tag, qsizetype afterTag)
{
    plistDict &node = *f.node;
    // An end tag that closes nothing is dropped: it holds no entry.
    if (tag.startsWith('/')) {
        outside_ = guessed_ = true;
        return nullptr;
    }
    if (node.isArray) {
        ++node.indexOf;
        std::array<char, 16> digits;
        const QByteArrayView index = indexText(node.indexOf, digits);
        f.currentKey.assign(index.data(), size_t(index.size()));
        f.position = -1;
    }

    // The names looked for here take 4 to 6 bytes in ASCII; a tag of any
    // other length can only match them in other characters.
    const bool named = (tag.size() >= 4 && tag.size() <= 6) || !IsAscii(tag);
    const bool isTrue = named && same(tag, "true/");
    if (isTrue || (named && same(tag, "false/"))) {
        outside_ = outside_ || afterTag != field.size();
        f.currentType = "boolean";
        putEntry(f, typeOf("boolean"));
        setValue(f, isTrue ? "true" : "false");
        return nullptr;
    }

    const bool empty = tag.endsWith('/');
    if (empty)
        tag.chop(1);
    // "<true></true>" is "<true/>" to an XML reader.
    outside_ = outside_ || (!empty && named && (same(tag, "true") || same(tag, "false")));
    f.currentType.assign(tag.data(), size_t(tag.size()));
    putEntry(f, typeOf(tag));

    const bool isArray = named && same(tag, "array");
    const bool container = isArray || (named && same(tag, "dict"));
    outside_ = outside_ || ((container || empty) && afterTag != field.size());
    if (container) {
        const QString key = QString::fromUtf8(view(f.currentKey));
        auto child = std::make_unique<plistDict>();
        child->Begin(key, isArray, &node, node.rootClass);
        plistDict *made = child.get();
        node.children.push_back(std::move(child));
        node.childrenNames.append(key);
        // An empty "<dict/>" must not end the node that holds it.
        if (empty && !isArray)
            last_ = QByteArrayView();
        return empty ? nullptr : made;
    }
    if (empty) {
        setValue(f, QByteArrayView(""));
        return nullptr;
    }

    const QByteArrayView after = field.sliced(afterTag);
    last_ = after;
    qsizetype close = findClosing(after, tag, false);
    f.pending.clear();
    if (close >= 0) {
        outside_ = outside_ || !closesAtEnd(after, close, tag) || after.first(close).contains('<');
        guessed_ = guessed_ || !closedCleanly(after, close, tag);
    } else if ((close = endTagAtEnd(after)) >= 0) {
        // A misspelt end tag ends the value all the same.
        outside_ = guessed_ = true;
    }
    if (close >= 0) {
        const QByteArrayView text = after.first(close);
        // A value without an escape goes to the node straight from the line.
        if (!text.contains('&')) {
            setValue(f, text);
            return nullptr;
        }
        appendDecoded(f.pending, text);
        setValue(f, view(f.pending));
        return nullptr;
    }
    f.open = true;
    // Until it closes, the entry holds the empty text: a value cut off by
    // the end of its node or of the file leaves no entry without a value.
    setValue(f, QByteArrayView(""));
    if (!after.contains('>'))
        appendDecoded(f.pending, after);
    outside_ = outside_ || after.contains('>') || after.contains('<');
    return nullptr;
}

// The entry of the current key gets the type, in its place when it has one.
void plistReader::putEntry(Frame &f, plistEntries::TypeId type)
{
    plistEntries &entries = f.node->types;
    const QByteArrayView key = view(f.currentKey);
    // An array's keys are its indexes, each new.
    f.position = f.node->isArray ? entries.AppendUtf8(key, type) : entries.PutUtf8(key, type);
}

// The value text of the current key; a key without an entry keeps none.
void plistReader::setValue(Frame &f, QByteArrayView text)
{
    plistEntries &entries = f.node->types;
    if (f.position < 0) {
        f.position = entries.IndexOf(QString::fromUtf8(view(f.currentKey)));
        if (f.position < 0)
            return;
    }
    if (IsAscii(text) || QUtf8StringView(text).isValidUtf8())
        entries.SetTextUtf8(f.position, text);
    else
        entries.SetText(f.position, QString::fromUtf8(text));
}

plistEntries::TypeId plistReader::typeOf(QByteArrayView name)
{
    for (const auto &[text, type] : types_)
        if (equalBytes(view(text), name))
            return type;
    const plistEntries::TypeId type = plistEntries::Type(QString::fromUtf8(name));
    // A file of many made-up tags is looked up each time rather than kept.
    if (types_.size() < 32)
        types_.emplace_back(std::string(name.data(), size_t(name.size())), type);
    return type;
}
