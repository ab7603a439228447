#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// Looks through a file in the binary form for what libplist's binary reader
// cannot take before that reader sees it: the reader recurses once per level
// of nesting (a deep file overflows the stack), copies a shared object at
// every reference to it (a small file can ask for billions of nodes), and
// cuts a text at a NUL character or drops half a surrogate pair without a
// word. The walk keeps its own stack and looks at each object once.
class BinaryPropertyListCheck
{
public:
    // Far deeper than real files nest, and well within the stack that
    // libplist's recursion and the store's reader need for it.
    static constexpr int MaxDepth = 1000;
    // Nodes that shared objects may add to the tree beyond one per reference.
    static constexpr quint64 MaxCopies = quint64(1) << 20;

    // False when the file is malformed, nests deeper than MaxDepth, refers
    // to itself, grows beyond MaxCopies, or holds a text that the reader
    // would not give back as it stands.
    static bool Readable(QByteArrayView bytes);
};
