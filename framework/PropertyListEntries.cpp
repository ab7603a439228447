#include "PropertyListEntries.h"

#include <cstdlib>
#include <plist/plist.h>
#include <utility>

PropertyListEntries::PropertyListEntries(PropertyListNode container)
    : container_(container.node_), dict_(container.GetType() == PropertyListNode::Type::Dict)
{
    if (dict_)
        plist_dict_new_iter(container_, &iter_);
    else if (container.GetType() == PropertyListNode::Type::Array)
        plist_array_new_iter(container_, &iter_);
}

PropertyListEntries::~PropertyListEntries()
{
    std::free(iter_);
}

PropertyListEntries::PropertyListEntries(PropertyListEntries &&other) noexcept
    : container_(other.container_), iter_(std::exchange(other.iter_, nullptr)), dict_(other.dict_),
      current_(other.current_)
{
}

PropertyListEntries &PropertyListEntries::operator=(PropertyListEntries &&other) noexcept
{
    std::swap(container_, other.container_);
    std::swap(iter_, other.iter_);
    std::swap(dict_, other.dict_);
    std::swap(current_, other.current_);
    return *this;
}

PropertyListNode PropertyListEntries::Next()
{
    plist_t value = nullptr;
    if (iter_ && dict_)
        plist_dict_next_item(container_, iter_, nullptr, &value);
    else if (iter_)
        plist_array_next_item(container_, iter_, &value);
    current_ = value;
    return PropertyListNode(value);
}

bool PropertyListEntries::KeyIs(const QByteArray &utf8) const
{
    // The key is compared in place, through the text's closing NUL so that a
    // longer key differs; a text holding a NUL of its own is no key the
    // library can hold.
    const plist_t key = dict_ && current_ ? plist_dict_item_get_key(current_) : nullptr;
    return key && !utf8.contains('\0') &&
           plist_key_val_compare_with_size(key, utf8.constData(), size_t(utf8.size()) + 1) == 0;
}
