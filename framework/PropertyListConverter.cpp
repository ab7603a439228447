#include "PropertyListConverter.h"

#include "BinaryPropertyListCheck.h"
#include "FolderItem.h"
#include "PropertyListTree.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <QFile>
#include <QSaveFile>
#include <vector>

namespace {

struct TreeFree
{
    void operator()(void *tree) const { plist_free(static_cast<plist_t>(tree)); }
};
using Tree = std::unique_ptr<void, TreeFree>;

struct DictIterator
{
    explicit DictIterator(plist_t dict) : dict(dict) { plist_dict_new_iter(dict, &iter); }
    ~DictIterator() { std::free(iter); }
    DictIterator(const DictIterator &) = delete;
    DictIterator &operator=(const DictIterator &) = delete;

    // The next entry's key node and value (none when there is none). The key
    // stays a node: reading its text asserts inside the library when a
    // binary file's key holds a NUL character.
    plist_t next(plist_t *value)
    {
        *value = nullptr;
        plist_dict_next_item(dict, iter, nullptr, value);
        return *value ? plist_dict_item_get_key(*value) : nullptr;
    }

    plist_t dict;
    plist_dict_iter iter = nullptr;
};

// Steps through an array in O(1) per element: looking an element up by its
// index walks the array from its start in a tree read from the binary form.
struct ArrayIterator
{
    explicit ArrayIterator(plist_t array) : array(array) { plist_array_new_iter(array, &iter); }
    ~ArrayIterator() { std::free(iter); }
    ArrayIterator(const ArrayIterator &) = delete;
    ArrayIterator &operator=(const ArrayIterator &) = delete;

    plist_t next()
    {
        plist_t item = nullptr;
        plist_array_next_item(array, iter, &item);
        return item;
    }

    plist_t array;
    plist_array_iter iter = nullptr;
};

double realOf(plist_t node)
{
    double value = 0;
    plist_get_real_val(node, &value);
    return value;
}

// The XML form keeps dates to the whole second only, so dates and reals are
// compared exactly for the binary form alone; everything else must come back
// exactly, in the same order.
bool same(plist_t a, plist_t b, bool exact)
{
    const plist_type type = plist_get_node_type(a);
    if (type != plist_get_node_type(b))
        return false;
    switch (type) {
    case PLIST_DICT: {
        const uint32_t size = plist_dict_get_size(a);
        if (size != plist_dict_get_size(b))
            return false;
        DictIterator left(a), right(b);
        for (uint32_t i = 0; i < size; ++i) {
            plist_t l, r;
            const plist_t leftKey = left.next(&l);
            const plist_t rightKey = right.next(&r);
            if (!leftKey || !rightKey || !plist_compare_node_value(leftKey, rightKey) || !l || !r ||
                !same(l, r, exact))
                return false;
        }
        return true;
    }
    case PLIST_ARRAY: {
        const uint32_t size = plist_array_get_size(a);
        if (size != plist_array_get_size(b))
            return false;
        ArrayIterator left(a), right(b);
        for (uint32_t i = 0; i < size; ++i) {
            const plist_t l = left.next();
            const plist_t r = right.next();
            if (!l || !r || !same(l, r, exact))
                return false;
        }
        return true;
    }
    case PLIST_DATE:
        return !exact || plist_compare_node_value(a, b);
    case PLIST_REAL:
        return !exact || PropertyListNode::SameReal(realOf(a), realOf(b));
    default:
        return plist_compare_node_value(a, b);
    }
}

// libplist's XML parser keeps a CR as it stands, where an XML reader ends a
// line with LF alone: CR LF and a lone CR become LF first. A NUL character
// is no XML at all, and the parser would cut the text there.
bool asAnXmlReaderSeesIt(QByteArray &xml)
{
    if (xml.contains('\0'))
        return false;
    xml.replace("\r\n", "\n").replace('\r', '\n');
    return true;
}

Tree parse(QByteArray bytes)
{
    if (bytes.isEmpty() || bytes.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        return nullptr;
    const bool binary = plist_is_binary(bytes.constData(), uint32_t(bytes.size()));
    if (binary ? !BinaryPropertyListCheck::Readable(bytes) : !asAnXmlReaderSeesIt(bytes))
        return nullptr;
    plist_t tree = nullptr;
#ifdef BRISKO_PLIST_FROM_MEMORY_TELLS_FORMAT
    // Since 2.3 it takes JSON and OpenStep text too; the files here are XML or binary.
    // The format starts as none of the formats: 2.3 has no name for that
    // (PLIST_FORMAT_NONE came with 2.4).
    plist_format_t format{};
    const plist_err_t error = plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &tree, &format);
    Tree read(tree);
    if (error != PLIST_ERR_SUCCESS || format != (binary ? PLIST_FORMAT_BINARY : PLIST_FORMAT_XML))
        return nullptr;
    return read;
#else
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &tree);
    return Tree(tree);
#endif
}

// The store's reader takes every line end inside a text for a line break and
// drops the characters below code 32 that begin a line; it decodes no
// character reference, and its writer puts one back as it was read. So a CR
// (which an XML reader would take for a line end), a line end inside a key
// and whatever below code 32 begins a text's next line go as references.
// What needs none stays in xml, from copied on, to be copied in one piece.
// Answers where the text ends: at the next "<".
const char *replaceInText(QByteArray &out, const char *&copied, const char *text, const char *end, bool key)
{
    bool lineStart = false;
    for (; text < end && *text != '<'; ++text) {
        const char c = *text;
        if (uchar(c) >= 0x20) {
            lineStart = false;
            continue;
        }
        if (c == '\r' || (c == '\n' && key) || (c != '\n' && lineStart)) {
            if (out.isNull())
                out.reserve(end - copied + 64);
            out.append(copied, text - copied).append("&#").append(QByteArray::number(int(c))).append(';');
            copied = text + 1;
        }
        lineStart = lineStart || c == '\n';
    }
    return text;
}

bool startsWith(const char *at, const char *end, QByteArrayView prefix)
{
    return end - at >= prefix.size() && std::memcmp(at, prefix.data(), size_t(prefix.size())) == 0;
}

// Counts the reals of the tree in the order that its XML form writes them,
// and notes which are -0.0: libplist writes those without their sign.
void findNegativeZeros(plist_t node, std::vector<size_t> &found, size_t &reals)
{
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        DictIterator entries(node);
        plist_t value;
        while (entries.next(&value))
            findNegativeZeros(value, found, reals);
        break;
    }
    case PLIST_ARRAY: {
        ArrayIterator elements(node);
        while (const plist_t element = elements.next())
            findNegativeZeros(element, found, reals);
        break;
    }
    case PLIST_REAL: {
        const double value = realOf(node);
        if (value == 0 && std::signbit(value))
            found.push_back(reals);
        ++reals;
        break;
    }
    default:
        break;
    }
}

// libplist's XML of tree with its texts made fit for the store's reader, and
// its negative zeros signed. Markup holds no CR and a text no "<": a text runs
// from a string or key tag to the next "<".
QByteArray forTheStoreReader(QByteArrayView xml, plist_t tree)
{
    std::vector<size_t> negativeZeros;
    size_t reals = 0;
    findNegativeZeros(tree, negativeZeros, reals);
    auto nextZero = negativeZeros.cbegin();
    reals = 0;

    QByteArray out;
    const char *const end = xml.data() + xml.size();
    const char *copied = xml.data();
    const char *at = xml.data();
    while ((at = static_cast<const char *>(std::memchr(at, '<', size_t(end - at))))) {
        const bool key = startsWith(at, end, "<key>");
        if (key || startsWith(at, end, "<string>")) {
            at = replaceInText(out, copied, at + (key ? 5 : 8), end, key);
        } else if (nextZero != negativeZeros.cend() && startsWith(at, end, "<real>") &&
                   reals++ == *nextZero) {
            ++nextZero;
            at += 6;
            const char *close = static_cast<const char *>(std::memchr(at, '<', size_t(end - at)));
            if (!close)
                break;
            out.append(copied, at - copied).append("-0.0");
            copied = at = close;
        } else {
            ++at;
        }
    }
    // Most files need nothing replaced: they are not copied at all.
    if (copied == xml.data())
        return QByteArray::fromRawData(xml.data(), xml.size());
    return out.append(copied, end - copied);
}

bool replace(const FolderItem &file, QByteArrayView bytes)
{
    QSaveFile target(file.AbsolutePath());
    if (!target.open(QIODevice::WriteOnly))
        return false;
    if (target.write(bytes.data(), bytes.size()) != bytes.size()) {
        target.cancelWriting();
        return false;
    }
    return target.commit();
}

// A working file is made anew whenever it is needed: it is written as it
// goes, and nothing waits for the disk to hold it. One that could not be
// written whole is removed.
bool writeWorkingFile(const FolderItem &file, QByteArrayView bytes)
{
    QFile target;
    if (!file.CreateNewFile(target))
        return false;
    if (target.write(bytes.data(), bytes.size()) == bytes.size() && target.flush())
        return true;
    target.close();
    file.Delete();
    return false;
}

Tree readTree(const FolderItem &file)
{
    QFile in(file.AbsolutePath());
    return in.open(QIODevice::ReadOnly) ? parse(in.readAll()) : nullptr;
}

using Output = std::unique_ptr<char, void (*)(void *)>;

// libplist's writing of the tree, none when it wrote nothing; the result of a
// conversion is a view into it or a copy of it (forTheStoreReader).
Output write(plist_t tree, bool toBinary, QByteArrayView &written)
{
    char *out = nullptr;
    uint32_t length = 0;
    if (toBinary)
        plist_to_bin(tree, &out, &length);
    else
        plist_to_xml(tree, &out, &length);
    written = out ? QByteArrayView(out, length) : QByteArrayView();
    return Output(out, std::free);
}

bool convert(const FolderItem &file, bool toBinary)
{
    const Tree tree = readTree(file);
    if (!tree)
        return false;
    QByteArrayView written;
    const Output output = write(tree.get(), toBinary, written);
    if (written.isEmpty())
        return false;
    const QByteArray converted = toBinary ? QByteArray::fromRawData(written.data(), written.size())
                                          : forTheStoreReader(written, tree.get());
    const Tree back = parse(converted);
    if (!back || !same(tree.get(), back.get(), toBinary))
        return false;
    return replace(file, converted);
}

} // namespace

bool PropertyListConverter::ToXML(const FolderItem &file)
{
    return convert(file, false);
}

bool PropertyListConverter::ToXML(const FolderItem &from, QByteArray &xml, PropertyListTree &read)
{
    Tree tree = readTree(from);
    if (!tree)
        return false;
    QByteArrayView written;
    const Output output = write(tree.get(), false, written);
    if (written.isEmpty())
        return false;
    // A view into libplist's output, which goes with it, when nothing was
    // replaced: then the bytes are copied.
    QByteArray converted = forTheStoreReader(written, tree.get());
    converted.detach();
    xml = std::move(converted);
    read = PropertyListTree(tree.release());
    return true;
}

bool PropertyListConverter::WriteWorkingFile(const FolderItem &to, QByteArrayView bytes)
{
    return writeWorkingFile(to, bytes);
}

bool PropertyListConverter::ToBinary(const FolderItem &file)
{
    return convert(file, true);
}
