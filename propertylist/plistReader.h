#pragma once

#include <array>
#include <QString>
#include <QStringView>
#include <vector>

class plistDict;
class TextInputStream;

// Reads the XML form line by line into a tree of plistDict nodes: one pass,
// the current line only, no look-ahead. Made for one element per line, it
// takes every element wherever it stands on its line, and values that run
// over lines; input outside that layout gives the tree that the same rules
// produce.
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

private:
    struct Frame;

    void push(plistDict &node);
    using TextCache = std::array<QString, 256>;
    static QString shared(TextCache &cache, QStringView text);
    void readLine(const Frame &f);
    QStringView nextField();
    // Handles one field; answers a child node that reads the following lines.
    plistDict *handleField(Frame &f, QStringView field);
    plistDict *openElement(Frame &f, QStringView field, QStringView tag, qsizetype afterTag);

    TextInputStream &stream_;
    std::vector<Frame> frames_;
    size_t depth_ = 0;
    QString line_;
    qsizetype next_ = -1; // where the next field of the line begins; -1 when none is left
    bool inLine_ = false; // a line has been read whose end has not been handled
    QStringView last_;    // what the handling of the last field left, within line_
    TextCache keys_;
    TextCache tags_;
};
