/*
 * Owns one libplist tree and frees it once; a move leaves the source empty, and an assignment
 * swaps the two trees.
 */
#include "PropertyListTree.h"

#include <plist/plist.h>
#include <utility>

PropertyListTree::~PropertyListTree()
{
    if (tree_)
        plist_free(tree_);
}

PropertyListTree::PropertyListTree(PropertyListTree &&other) noexcept
    : tree_(std::exchange(other.tree_, nullptr))
{
}

PropertyListTree &PropertyListTree::operator=(PropertyListTree &&other) noexcept
{
    std::swap(tree_, other.tree_);
    return *this;
}
