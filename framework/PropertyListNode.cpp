/*
 * Reads a libplist node through the library's type tags. GetType maps each tag to Type, and a null
 * node or an unknown tag comes out as None. Every accessor checks that type first, so a null node
 * or one of another kind gives 0, false, an empty view or a count of 0 and never reaches the
 * library call.
 */
#include "PropertyListNode.h"

#include <bit>
#include <cmath>

#include <plist/plist.h>

PropertyListNode::Type PropertyListNode::GetType() const
{
    switch (node_ ? plist_get_node_type(node_) : PLIST_NONE) {
    case PLIST_DICT:
        return Type::Dict;
    case PLIST_ARRAY:
        return Type::Array;
    case PLIST_BOOLEAN:
        return Type::Boolean;
    case PLIST_UINT:
        return Type::Integer;
    case PLIST_REAL:
        return Type::Real;
    case PLIST_DATE:
        return Type::Date;
    case PLIST_STRING:
        return Type::String;
    case PLIST_DATA:
        return Type::Data;
    case PLIST_UID:
        return Type::Uid;
    default:
        return Type::None;
    }
}

quint32 PropertyListNode::Count() const
{
    switch (GetType()) {
    case Type::Dict:
        return plist_dict_get_size(node_);
    case Type::Array:
        return plist_array_get_size(node_);
    default:
        return 0;
    }
}

bool PropertyListNode::BooleanValue() const
{
    uint8_t value = 0;
    if (GetType() == Type::Boolean)
        plist_get_bool_val(node_, &value);
    return value != 0;
}

bool PropertyListNode::SameReal(double a, double b)
{
    // For example, -0.0 and 0.0 differ only in the sign bit, so they are not the same, while two
    // NaNs with different bits are the same.
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

double PropertyListNode::RealValue() const
{
    double value = 0;
    if (GetType() == Type::Real)
        plist_get_real_val(node_, &value);
    return value;
}

quint64 PropertyListNode::IntegerValue() const
{
    uint64_t value = 0;
    if (GetType() == Type::Integer)
        plist_get_uint_val(node_, &value);
    return value;
}

QByteArrayView PropertyListNode::Text() const
{
    uint64_t length = 0;
    // The view points into the node's own storage and lasts as long as the tree; its length comes
    // from the library, not from a closing NUL.
    const char *text = GetType() == Type::String ? plist_get_string_ptr(node_, &length) : nullptr;
    return text ? QByteArrayView(text, qsizetype(length)) : QByteArrayView();
}

QByteArrayView PropertyListNode::Bytes() const
{
    uint64_t length = 0;
    const char *bytes = GetType() == Type::Data ? plist_get_data_ptr(node_, &length) : nullptr;
    return bytes ? QByteArrayView(bytes, qsizetype(length)) : QByteArrayView();
}
