#pragma once

#include "PropertyListNode.h"

// A tree that libplist read from a file, kept so that whoever reads the file's
// conversion can check that it read the same. Empty until a conversion hands
// one over (PropertyListConverter).
class PropertyListTree
{
public:
    PropertyListTree() = default;
    ~PropertyListTree();
    PropertyListTree(PropertyListTree &&other) noexcept;
    PropertyListTree &operator=(PropertyListTree &&other) noexcept;
    PropertyListTree(const PropertyListTree &) = delete;
    PropertyListTree &operator=(const PropertyListTree &) = delete;

    // A null node for an empty tree.
    PropertyListNode Root() const { return PropertyListNode(tree_); }

private:
    friend class PropertyListConverter;

    explicit PropertyListTree(void *tree) : tree_(tree) {}

    void *tree_ = nullptr;
};
