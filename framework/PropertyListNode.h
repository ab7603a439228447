#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// One node of a tree that libplist read (PropertyListTree), seen without the
// library's own types. A node is valid as long as its tree.
class PropertyListNode
{
public:
    enum class Type { None, Dict, Array, Boolean, Integer, Real, Date, String, Data, Uid };

    PropertyListNode() = default;

    bool IsNull() const { return node_ == nullptr; }
    Type GetType() const;
    // The number of entries of a dict or an array.
    quint32 Count() const;
    bool BooleanValue() const;
    // As the file holds it: a negative number in two's complement.
    quint64 IntegerValue() const;
    double RealValue() const;
    // Reals are the same by their bits, so that -0.0 is not 0.0; a NaN is
    // any NaN, as the XML form keeps none of its bits.
    static bool SameReal(double a, double b);
    // A string's text in UTF-8; a data element's bytes.
    QByteArrayView Text() const;
    QByteArrayView Bytes() const;

private:
    friend class PropertyListEntries;
    friend class PropertyListTree;

    explicit PropertyListNode(void *node) : node_(node) {}

    void *node_ = nullptr;
};
