#pragma once

#include "plistEntries.h"

#include <QByteArray>
#include <QByteArrayView>
#include <string>
#include <utility>
#include <vector>

class plistDict;
class TextInputStream;

// Reads the XML form line by line into a tree of plistDict nodes: one pass,
// the current line only, no look-ahead. Made for one element per line, it
// takes every element wherever it stands on its line, and values that run
// over lines; input outside that layout gives the tree that the same rules
// produce.
//
// It works on the lines' UTF-8 bytes and hands them to the nodes as they
// stand: nothing is decoded that a caller does not ask for later.
//
// Nested dicts and arrays are read with a stack of nodes rather than by
// recursion, so the depth of a file cannot run the program out of stack.
class plistReader
{
public:
    explicit plistReader(TextInputStream &stream);
    ~plistReader();
    plistReader(const plistReader &) = delete;
    plistReader &operator=(const plistReader &) = delete;

    // Reads the entries of a node that has just been set up (plistDict::Load)
    // and of every node below it, up to the node's end tag or the end of the
    // stream.
    void Read(plistDict &node);
    // The same for the top dictionary, and then the rest of the file, which
    // is dropped: but a key after the end tag shows that the end tag was a
    // stray one, and the entries go on.
    void ReadToTheEnd(plistDict &root);
    // Whether what was read stands outside the layout the reader is made
    // for, where an XML reader may read it otherwise: a comment, CDATA, a
    // blank inside a tag or between elements, text after an end tag.
    bool OutsideLayout() const { return outside_; }
    // Whether the reading of a broken file had to drop or guess anything: a
    // stray or misspelt end tag, a value that never closed, text that no
    // element holds. The file's own bytes are then worth keeping.
    bool Guessed() const { return guessed_; }

private:
    struct Frame;

    void read(plistDict &node, bool toTheEnd);
    void push(plistDict &node);
    void pop();
    void readLine(const Frame &f);
    QByteArrayView nextField();
    // Handles one field; answers a child node that reads the following lines.
    plistDict *handleField(Frame &f, QByteArrayView field);
    void readKey(Frame &f, QByteArrayView key);
    void continueValue(Frame &f, QByteArrayView field);
    // Ends a value whose end tag is broken or missing with what it holds.
    void closeByGuess(Frame &f);
    plistDict *openElement(Frame &f, QByteArrayView field, QByteArrayView tag, qsizetype afterTag);
    void putEntry(Frame &f, plistEntries::TypeId type);
    void setValue(Frame &f, QByteArrayView text);
    plistEntries::TypeId typeOf(QByteArrayView name);

    TextInputStream &stream_;
    std::vector<Frame> frames_;
    size_t depth_ = 0;
    QByteArrayView line_;
    qsizetype next_ = -1; // where the next field of the line begins; -1 when none is left
    bool inLine_ = false; // a line has been read whose end has not been handled
    QByteArrayView last_; // what the handling of the last field left, within line_
    bool outside_ = false;
    bool guessed_ = false;
    std::string decoded_;
    // The type numbers of the tags met so far; a file has few.
    std::vector<std::pair<std::string, plistEntries::TypeId>> types_;
};
