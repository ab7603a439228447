#pragma once

#include <QByteArray>
#include <QList>

// Files in the binary form built object by object, for shapes that no tool
// writes on request. References and offsets take four bytes each.
namespace BinaryPlist {

inline QByteArray bigEndian(quint64 value, int size)
{
    QByteArray bytes(size, '\0');
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xff);
    return bytes;
}

// A file of objects, the first one on top.
inline QByteArray file(const QList<QByteArray> &objects)
{
    QByteArray out = "bplist00";
    QByteArray offsets;
    for (const QByteArray &object : objects) {
        offsets += bigEndian(out.size(), 4);
        out += object;
    }
    const quint64 table = out.size();
    return out + offsets + QByteArray(6, '\0') + char(4) + char(4) + bigEndian(objects.size(), 8) +
           bigEndian(0, 8) + bigEndian(table, 8);
}

// An array of fewer than 15 elements, given by their object numbers.
inline QByteArray array(const QList<int> &elements)
{
    QByteArray object(1, char(0xA0 | elements.size()));
    for (int element : elements)
        object += bigEndian(element, 4);
    return object;
}

// A dictionary of one entry, given by the object numbers of key and value.
inline QByteArray entry(int key, int value)
{
    return char(0xD1) + bigEndian(key, 4) + bigEndian(value, 4);
}

// A text of fewer than 15 characters, in ASCII or in UTF-16.
inline QByteArray ascii(const QByteArray &text)
{
    return char(0x50 | text.size()) + text;
}

inline QByteArray utf16(const QList<char16_t> &units)
{
    QByteArray object(1, char(0x60 | units.size()));
    for (char16_t unit : units)
        object += bigEndian(unit, 2);
    return object;
}

// Arrays nested depth deep around one text.
inline QByteArray nested(int depth)
{
    QList<QByteArray> objects;
    for (int i = 1; i <= depth; ++i)
        objects << array({i});
    return file(objects << ascii("x"));
}

} // namespace BinaryPlist
