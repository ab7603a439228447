#pragma once

#include <QStringView>

// Finds where the top dictionary opens, line by line, in the lines that come
// before its entries. The XML declaration, comments, the document type and
// the plist element's own tag are passed over wherever they stand on their
// lines; the first other element must be the dictionary.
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
    qsizetype passedOver(QStringView rest);
    Result element(QStringView line, qsizetype at);
    Result tagEnd(QStringView line, qsizetype from);

    // The end of a declaration, comment or tag that runs on from an earlier line.
    QStringView markupEnd_;
    bool blank_ = true;
    bool plistElement_ = false;
    bool dictTag_ = false; // the dictionary's opening tag runs on from an earlier line
    qsizetype start_ = -1;
    qsizetype end_ = -1;
};
