// The writer: a node's entries as lines of the XML form, and the escapes of
// angle brackets both ways.

#include "plistDict.h"

#include "plistTypeNames.h"
#include "TextOutputStream.h"

#include <algorithm>
#include <QHash>

using namespace plistTypeNames;

namespace {

// One tab a level, up to a depth that no real file reaches: beyond it a deep
// file would grow with the square of its depth.
constexpr int MaxIndent = 64;

// A line being put together for the writer, in UTF-8: plain appends into
// storage that is kept from line to line.
class LineBuffer
{
public:
    void clear() { size_ = 0; }
    QByteArrayView view() const { return QByteArrayView(text_.constData(), size_); }

    void append(QByteArrayView piece)
    {
        if (size_ + piece.size() > text_.size())
            text_.resize(std::max(size_ + piece.size(), 2 * text_.size() + 64));
        std::copy(piece.begin(), piece.end(), text_.data() + size_);
        size_ += piece.size();
    }

    // The value with "<" and ">" written as "&lt;" and "&gt;".
    void appendEscaped(QByteArrayView value)
    {
        qsizetype from = 0;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const char c = value[i];
            if (c != '<' && c != '>')
                continue;
            append(value.sliced(from, i - from));
            append(c == '<' ? "&lt;" : "&gt;");
            from = i + 1;
        }
        append(value.sliced(from));
    }

private:
    QByteArray text_;
    qsizetype size_ = 0;
};

// Finds the children of a key. Small nodes are searched directly; a large
// one gets an index at its first look-up, so that writing stays linear.
class ChildFinder
{
public:
    ChildFinder(const std::vector<std::unique_ptr<plistDict>> &children, const QStringList &names)
        : children_(children), names_(names)
    {
    }

    void find(const QString &key, std::vector<const plistDict *> &found)
    {
        found.clear();
        if (names_.size() <= 16) {
            for (qsizetype i = 0; i < names_.size(); ++i)
                if (names_[i] == key)
                    found.push_back(children_[i].get());
            return;
        }
        if (next_.empty())
            buildIndex();
        for (qsizetype i = first_.value(key, -1); i >= 0; i = next_[i])
            found.push_back(children_[i].get());
    }

private:
    void buildIndex()
    {
        next_.assign(names_.size(), -1);
        first_.reserve(names_.size());
        for (qsizetype i = names_.size() - 1; i >= 0; --i) {
            auto it = first_.find(names_[i]);
            if (it == first_.end()) {
                first_.insert(names_[i], i);
            } else {
                next_[i] = it.value();
                it.value() = i;
            }
        }
    }

    const std::vector<std::unique_ptr<plistDict>> &children_;
    const QStringList &names_;
    QHash<QString, qsizetype> first_;
    std::vector<qsizetype> next_;
};

// The element name for a type name: what an XML reader would take for the
// name of the element that the writer writes, up to a blank (after which it
// would read attributes); empty when that is no name at all, as a type name
// read from a broken file may be ("/plist", "!-- note --").
QByteArrayView elementName(QByteArrayView typeName)
{
    const auto isNameByte = [](uchar c, bool first) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80 ||
               (!first && ((c >= '0' && c <= '9') || c == '.' || c == '-'));
    };
    qsizetype end = 0;
    while (end < typeName.size() && uchar(typeName[end]) > ' ')
        ++end;
    const QByteArrayView name = typeName.first(end);
    for (qsizetype i = 0; i < name.size(); ++i)
        if (!isNameByte(uchar(name[i]), i == 0))
            return {};
    return name;
}

// A data value as the reader reads it back from one line: without its line
// breaks, nor what below code 32 follows one or begins it. Most values hold
// no line break and are taken as they stand, their start aside; the others
// are joined in storage.
QByteArrayView asReadBack(QByteArrayView text, QByteArray &storage)
{
    if (!text.contains('\r') && !text.contains('\n')) {
        qsizetype lead = 0;
        while (lead < text.size() && uchar(text[lead]) < ' ')
            ++lead;
        return text.sliced(lead);
    }
    storage.clear();
    bool lineStart = true;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            lineStart = true;
        } else if (!lineStart || uchar(c) >= ' ') {
            storage += c;
            lineStart = false;
        }
    }
    return storage;
}

// The element name the writer writes the entry under; empty when it leaves
// the entry out. One that no element can hold is no value of the file: it is
// markup that a broken file left, and writing it would break the file or
// read back as a key.
QByteArrayView writtenName(const plistEntries &entries, qsizetype position)
{
    const QByteArrayView name = elementName(plistEntries::TypeNameUtf8(entries.typeOf(position)));
    const auto is = [name](const char *tag) { return name.compare(tag, Qt::CaseInsensitive) == 0; };
    const bool written = !name.isEmpty() && !is("key") &&
                         ((!is("dict") && !is("array")) || isContainer(entries.ValueAt(position)));
    return written ? name : QByteArrayView();
}

// A node whose entries are all left out is written empty, as it reads back.
bool writesEntries(const plistDict &node)
{
    for (qsizetype i = 0; i < node.types.Count(); ++i)
        if (!writtenName(node.types, i).isEmpty())
            return true;
    return false;
}

} // namespace

void plistDict::Write(TextOutputStream &out, int level) const
{
    WriteLines(level, false, [&out](QByteArrayView line) { out.WriteUtf8Line(line); });
}

void plistDict::WriteLines(int level, bool searchLines, const std::function<void(QByteArrayView)> &sink) const
{
    // Nodes waiting for their remaining entries; an explicit stack instead of
    // recursion, so that any depth of nesting can be written.
    struct Frame
    {
        const plistDict *node;
        int level;
        const char *closeTag; // written at level - 1 when the node is done
        qsizetype entry = 0;
        ChildFinder finder;
        std::vector<const plistDict *> pendingChildren;
        size_t nextChild = 0;
    };
    std::vector<std::unique_ptr<Frame>> stack;
    auto push = [&stack](const plistDict *node, int level, const char *closeTag) {
        stack.push_back(std::unique_ptr<Frame>(
            new Frame{node, level, closeTag, 0, ChildFinder(node->children, node->childrenNames), {}, 0}));
    };

    LineBuffer line;
    const QByteArray tabs(MaxIndent, '\t');
    auto start = [&line, &tabs](int level) {
        line.clear();
        line.append(QByteArrayView(tabs).first(std::clamp(level, 0, MaxIndent)));
    };
    auto startWith = [&](int level, QByteArrayView text) {
        start(level);
        line.append(text);
    };
    QByteArray converted; // a text that UTF-8 could not hold as it stood
    QByteArray joined;    // a data value's lines, joined as they read back
    // The key line of the entry at a position of a dict node, and its search
    // line when asked for.
    auto writeKey = [&](const Frame &f, qsizetype position) {
        const plistEntries &entries = f.node->types;
        startWith(f.level, "<key>");
        line.append(entries.KeyUtf8(position, converted));
        line.append("</key>");
        sink(line.view());
        if (searchLines) {
            startWith(f.level, entries.Mark(position).has_value() ? "<search/>" : "<nosearch/>");
            sink(line.view());
        }
    };

    push(this, level, nullptr);
    while (!stack.empty()) {
        Frame &f = *stack.back();
        if (f.nextChild < f.pendingChildren.size()) {
            // A key that a dictionary holds twice has a child for each time:
            // each stands after a key line of its own, with the tags of its
            // own kind, as it was read.
            if (f.nextChild > 0 && !f.node->isArray)
                writeKey(f, f.entry - 1);
            const plistDict *child = f.pendingChildren[f.nextChild++];
            if (!writesEntries(*child)) {
                startWith(f.level, child->isArray ? "<array/>" : "<dict/>");
                sink(line.view());
                continue;
            }
            startWith(f.level, child->isArray ? "<array>" : "<dict>");
            sink(line.view());
            push(child, f.level + 1, child->isArray ? "</array>" : "</dict>");
            continue;
        }
        const plistEntries &entries = f.node->types;
        if (f.entry >= entries.Count()) {
            if (f.closeTag) {
                startWith(f.level - 1, f.closeTag);
                sink(line.view());
            }
            stack.pop_back();
            continue;
        }

        const qsizetype position = f.entry++;
        const QString &typeName = entries.ValueAt(position);
        // What readers take the element for is what its name says, up to
        // a blank.
        const QByteArrayView typeText = writtenName(entries, position);
        if (typeText.isEmpty())
            continue;
        if (!f.node->isArray)
            writeKey(f, position);
        if (isContainer(typeName)) {
            f.finder.find(entries.Key(position), f.pendingChildren);
            f.nextChild = 0;
            continue;
        }
        const auto is = [typeText](const char *tag) {
            return typeText.compare(tag, Qt::CaseInsensitive) == 0;
        };
        const QByteArrayView text = entries.TextUtf8(position, converted);
        if (is("data")) {
            startWith(f.level, "<data>");
            sink(line.view());
            // On its own line, where a reader drops what begins a line and
            // joins the lines of a data value with nothing: a saved file must
            // read back as it was saved.
            start(f.level);
            line.appendEscaped(asReadBack(text, joined));
            sink(line.view());
            startWith(f.level, "</data>");
            sink(line.view());
        } else if (is("boolean") || is("true") || is("false")) {
            // An element named true or false is a boolean to every reader.
            const bool value = is("boolean") ? text.compare("true", Qt::CaseInsensitive) == 0 : is("true");
            startWith(f.level, value ? "<true/>" : "<false/>");
            sink(line.view());
        } else {
            startWith(f.level, "<");
            line.append(typeText);
            line.append(">");
            line.appendEscaped(text);
            line.append("</");
            line.append(typeText);
            line.append(">");
            sink(line.view());
        }
    }
}

QString plistDict::BracketsToCode(const QString &s)
{
    if (!s.contains(u'<') && !s.contains(u'>'))
        return s;
    return QString(s).replace(u'<', QLatin1String("&lt;")).replace(u'>', QLatin1String("&gt;"));
}

QString plistDict::CodeToBrackets(const QString &s)
{
    return std::find(s.begin(), s.end(), u'&') != s.end() ? CodeToBrackets(QStringView(s)) : s;
}

QString plistDict::CodeToBrackets(QStringView s)
{
    if (std::find(s.begin(), s.end(), u'&') == s.end())
        return s.toString();
    // One pass: replacing "&lt;" first and then "&gt;" gives the same, as
    // neither replacement can make the other's code.
    QString decoded(s.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(decoded.data());
    char16_t *const begin = out;
    const char16_t *p = s.utf16();
    const char16_t *const end = p + s.size();
    while (p < end) {
        if (p[0] == u'&' && end - p >= 4 && (p[1] == u'l' || p[1] == u'g') && p[2] == u't' && p[3] == u';') {
            *out++ = p[1] == u'l' ? u'<' : u'>';
            p += 4;
        } else {
            *out++ = *p++;
        }
    }
    decoded.resize(out - begin);
    return decoded;
}
