#pragma once

#include <memory>
#include <QString>
#include <QStringView>

class QXmlStreamReader;

// Reads XML as a conforming reader does, one element boundary or piece of
// text at a time, and hands out each text as it stands in the source: what
// its references mean is left to the caller. Comments, processing
// instructions and the document type are passed over. Element names are
// taken as written, prefixes included.
class XmlTokens
{
public:
    enum class Kind { StartElement, EndElement, Text, CData, End, Error };

    // source must outlive the reader.
    explicit XmlTokens(const QString &source);
    ~XmlTokens();
    XmlTokens(const XmlTokens &) = delete;
    XmlTokens &operator=(const XmlTokens &) = delete;

    // End once the document is complete; Error, and from then on always
    // Error, when it is not well-formed or cannot be read.
    Kind Next();
    // The element's name, for StartElement and EndElement.
    QStringView Name() const { return name_; }
    // For Text the characters as written, references included; for CData
    // its content, line ends as an XML reader gives them.
    QStringView Text() const { return text_; }
    // After an Error: the document may well be XML, but it holds a name
    // longer than this reader takes.
    bool BeyondItsLimits() const { return beyondLimits_; }

private:
    // A copy of the source whose prologue is mended where the reader
    // refuses what XML allows; null when the source needs none.
    QString mended_;
    // What the reader reads: the source, or its mended copy.
    const QString &source_;
    std::unique_ptr<QXmlStreamReader> reader_;
    // Where the last token's markup ended in the source: a piece of text
    // starts there.
    qsizetype end_ = 0;
    QStringView name_;
    QStringView text_;
    QString cdata_;
    bool beyondLimits_ = false;
};
