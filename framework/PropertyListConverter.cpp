#include "PropertyListConverter.h"

#include "FolderItem.h"

#include <cstdlib>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <QFile>
#include <QSaveFile>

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
        for (uint32_t i = 0; i < size; ++i)
            if (!same(plist_array_get_item(a, i), plist_array_get_item(b, i), exact))
                return false;
        return true;
    }
    case PLIST_DATE:
    case PLIST_REAL:
        return !exact || plist_compare_node_value(a, b);
    default:
        return plist_compare_node_value(a, b);
    }
}

bool convert(const FolderItem &file, bool toBinary)
{
    QFile in(file.AbsolutePath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    in.close();
    if (bytes.isEmpty() || bytes.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        return false;

    plist_t parsed = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &parsed);
    const Tree tree(parsed);
    if (!tree)
        return false;

    char *out = nullptr;
    uint32_t length = 0;
    if (toBinary)
        plist_to_bin(parsed, &out, &length);
    else
        plist_to_xml(parsed, &out, &length);
    const std::unique_ptr<char, void (*)(void *)> result(out, std::free);
    if (!out || length == 0)
        return false;

    plist_t readBack = nullptr;
    if (toBinary)
        plist_from_bin(out, length, &readBack);
    else
        plist_from_xml(out, length, &readBack);
    const Tree back(readBack);
    if (!back || !same(parsed, readBack, toBinary))
        return false;

    QSaveFile target(file.AbsolutePath());
    if (!target.open(QIODevice::WriteOnly))
        return false;
    if (target.write(out, length) != qint64(length)) {
        target.cancelWriting();
        return false;
    }
    return target.commit();
}

} // namespace

bool PropertyListConverter::ToXML(const FolderItem &file)
{
    return convert(file, false);
}

bool PropertyListConverter::ToBinary(const FolderItem &file)
{
    return convert(file, true);
}
