#include "plistConversionCheck.h"

#include "plistDict.h"
#include "plistTypeNames.h"
#include "PropertyListEntries.h"
#include "PropertyListTree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <QByteArray>
#include <vector>

using namespace plistTypeNames;

namespace {

// A text of the store in UTF-8, as an XML reader reads what the writer writes
// of it: the store keeps a line break inside a value as CR, and character
// references as they stand (and, in keys, the escapes of angle brackets too).
class XmlText
{
public:
    // False when the text holds an ampersand that starts no reference.
    bool Read(QByteArrayView stored)
    {
        // Most texts have nothing to decode: those are taken as they are.
        bytes_.resize(stored.size());
        if (!stored.isEmpty())
            std::memcpy(bytes_.data(), stored.data(), size_t(stored.size()));
        return (!stored.contains('&') && !stored.contains('\r')) || decode();
    }

    const QByteArray &Bytes() const { return bytes_; }

private:
    // In place: a reference is never shorter than what it stands for.
    bool decode()
    {
        char *out = bytes_.data();
        const char *in = out;
        const char *const end = in + bytes_.size();
        while (in < end) {
            if (*in != '&') {
                *out++ = *in == '\r' ? '\n' : *in;
                ++in;
                continue;
            }
            const char *semicolon = static_cast<const char *>(std::memchr(in, ';', size_t(end - in)));
            if (!semicolon)
                return false;
            const std::optional<char32_t> c = reference(QByteArrayView(in + 1, semicolon - in - 1));
            if (!c)
                return false;
            out = appendUtf8(out, *c);
            in = semicolon + 1;
        }
        bytes_.truncate(out - bytes_.constData());
        return true;
    }

    static std::optional<char32_t> reference(QByteArrayView name)
    {
        static const struct
        {
            const char *name;
            char c;
        } named[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto &entity : named)
            if (name == entity.name)
                return char32_t(entity.c);
        if (!name.startsWith('#'))
            return std::nullopt;
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const QByteArrayView digits = name.sliced(hex ? 2 : 1);
        uint32_t code = 0;
        const auto [last, failure] =
            std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        if (digits.isEmpty() || failure != std::errc() || last != digits.data() + digits.size() ||
            code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return std::nullopt;
        return char32_t(code);
    }

    static char *appendUtf8(char *out, char32_t c)
    {
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xc0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            *out++ = char(0xe0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3f));
            *out++ = char(0x80 | (c & 0x3f));
        } else {
            *out++ = char(0xf0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3f));
            *out++ = char(0x80 | ((c >> 6) & 0x3f));
            *out++ = char(0x80 | (c & 0x3f));
        }
        return out;
    }

    QByteArray bytes_;
};

// An integer's text as the library holds the number: a negative one in two's
// complement.
std::optional<quint64> integerOf(QByteArrayView text)
{
    const char *first = text.data();
    const char *const last = first + text.size();
    quint64 value = 0;
    std::from_chars_result read{};
    if (text.startsWith('-')) {
        qint64 negative = 0;
        read = std::from_chars(first, last, negative);
        value = quint64(negative);
    } else {
        read = std::from_chars(first, last, value);
    }
    if (text.isEmpty() || read.ec != std::errc() || read.ptr != last)
        return std::nullopt;
    return value;
}

// A real's text as an XML reader takes it: a decimal number, or an infinity
// or NaN written as a word.
std::optional<double> realOf(QByteArrayView text)
{
    const bool negative = text.startsWith('-');
    const QByteArrayView word = negative || text.startsWith('+') ? text.sliced(1) : text;
    const auto is = [word](const char *name) { return word.compare(name, Qt::CaseInsensitive) == 0; };
    if (is("inf") || is("infinity"))
        return negative ? -HUGE_VAL : HUGE_VAL;
    if (is("nan"))
        return std::nan("");
    double value = 0;
    const char *const last = text.data() + text.size();
    const auto [end, failure] = std::from_chars(text.data(), last, value);
    if (text.isEmpty() || failure != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// Whether text is the base64 form of bytes as libplist writes it (with
// padding), once the store has joined its lines.
bool isBase64Of(QByteArrayView text, QByteArrayView bytes)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.size() != (bytes.size() + 2) / 3 * 4)
        return false;
    const char *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); i += 3, out += 4) {
        const qsizetype n = std::min<qsizetype>(3, bytes.size() - i);
        uint32_t group = 0;
        for (qsizetype j = 0; j < 3; ++j)
            group = group << 8 | (j < n ? uchar(bytes[i + j]) : 0);
        for (qsizetype j = 0; j < 4; ++j)
            if (out[j] != (j <= n ? digits[(group >> (18 - 6 * j)) & 0x3f] : '='))
                return false;
    }
    return true;
}

} // namespace

class plistConversionCheck::Walk
{
public:
    bool Same(const plistDict &root, PropertyListNode top)
    {
        if (!sameContainer(root, top))
            return false;
        levels_.push_back({&root, PropertyListEntries(top)});
        while (!levels_.empty())
            if (!step())
                return false;
        return true;
    }

private:
    // A node of the store's tree beside the library's node, and how far
    // the walk through their entries has come.
    struct Level
    {
        const plistDict *node;
        PropertyListEntries entries;
        qsizetype entry = 0;
        size_t child = 0;
    };

    static bool sameContainer(const plistDict &node, PropertyListNode read)
    {
        const auto type = node.isArray ? PropertyListNode::Type::Array : PropertyListNode::Type::Dict;
        return read.GetType() == type && qsizetype(read.Count()) == node.count();
    }

    // Compares the next entry of the innermost node; a dict or an array entry
    // becomes the innermost node.
    bool step()
    {
        Level &level = levels_.back();
        const plistDict &node = *level.node;
        if (level.entry == node.count()) {
            const bool allChildren = level.child == node.children.size();
            levels_.pop_back();
            return allChildren;
        }
        const qsizetype i = level.entry++;
        const PropertyListNode read = level.entries.Next();
        if (read.IsNull() || (!node.isArray && (!text_.Read(node.types.KeyUtf8(i, converted_)) ||
                                                !level.entries.KeyIs(text_.Bytes()))))
            return false;
        const QString &type = node.types.ValueAt(i);
        if (!isContainer(type))
            return sameValue(node.types, i, type, read);
        if (level.child >= node.children.size() ||
            node.childrenNames[qsizetype(level.child)] != node.types.Key(i))
            return false;
        const plistDict &child = *node.children[level.child++];
        if (child.isArray != plistDict::SameText(type, ArrayType) || !sameContainer(child, read))
            return false;
        levels_.push_back({&child, PropertyListEntries(read)});
        return true;
    }

    bool sameValue(const plistEntries &entries, qsizetype i, const QString &type, PropertyListNode read)
    {
        if (!entries.HasText(i))
            return false;
        const QByteArrayView text = entries.TextUtf8(i, converted_);
        switch (read.GetType()) {
        case PropertyListNode::Type::String:
            return type == StringType && text_.Read(text) && text_.Bytes() == read.Text();
        case PropertyListNode::Type::Integer:
            return type == IntegerType && text_.Read(text) && integerOf(text_.Bytes()) == read.IntegerValue();
        case PropertyListNode::Type::Boolean:
            return type == BooleanType && text == (read.BooleanValue() ? "true" : "false");
        case PropertyListNode::Type::Data:
            return type == DataType && isBase64Of(text, read.Bytes());
        case PropertyListNode::Type::Real: {
            const std::optional<double> value = realOf(text);
            return type == RealType && value && PropertyListNode::SameReal(*value, read.RealValue());
        }
        case PropertyListNode::Type::Date:
            return type == DateType;
        default:
            return false;
        }
    }

    std::vector<Level> levels_;
    XmlText text_;
    QByteArray converted_; // a stored text that UTF-8 could not hold as it stood
};

bool plistConversionCheck::Same(const plistDict &root, const PropertyListTree &read)
{
    return Walk().Same(root, read.Root());
}
