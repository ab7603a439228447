#pragma once

#include <QChar>
#include <QStringView>

// Finds where the top dictionary opens, line by line, in the lines that come
// before its entries. The XML declaration, comments, processing
// instructions, the document type with its internal subset and the plist
// element's own tag are passed over wherever they stand on their lines, as
// an XML reader passes them: a ">" inside a quoted value, a comment or a
// processing instruction ends nothing. The first other element must be the
// dictionary.
class plistPrologue
{
public:
    enum class Result { NotYet, Dict, EmptyDict, NoDict };

    // Looks at the next line. For a dict, Start and End then tell where its
    // opening tag stands on that line; Start is -1 when the tag began on an
    // earlier line.
    Result Scan(QStringView line);
    qsizetype Start() const { return start_; }
    qsizetype End() const { return end_; }
    // Every line so far held nothing but blanks.
    bool Blank() const { return blank_; }
    // The dictionary stands in a plist element, which the file must close.
    bool InPlistElement() const { return plistElement_; }

private:
    enum class State {
        Text,
        Comment,
        Instruction,
        Declaration, // "<!" up to its ">", the document type's subset aside
        Subset,      // between the declarations of the document type's internal subset
        PlistTag,
        DictTag,
    };

    Result element(QStringView line, qsizetype &at);
    bool passOver(QStringView rest, qsizetype &at);
    // Moves at past the quoted text and up to the first of ends outside it;
    // false when the line ends first.
    bool skipQuoted(QStringView line, qsizetype &at, QStringView ends);

    State state_ = State::Text;
    // Within the document type's internal subset, where a comment, an
    // instruction or a declaration ends.
    bool inSubset_ = false;
    QChar quote_; // the quote that a value open across lines ends with
    bool blank_ = true;
    bool plistElement_ = false;
    qsizetype start_ = -1;
    qsizetype end_ = -1;
};
