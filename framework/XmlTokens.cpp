#include "XmlTokens.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// The longest name the reader takes.
constexpr qsizetype LongestName = 4096;

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u':' || c == u'-' || c == u'.' || c.unicode() >= 0x80;
}

// Whether a name longer than the reader takes stands where it stopped.
bool nameTooLong(QStringView source, qsizetype stoppedAt)
{
    const qsizetype from = std::min(stoppedAt, source.size());
    for (qsizetype at = from; at > 0 && at >= from - 8; --at) {
        qsizetype start = at;
        while (start > 0 && isNameCharacter(source[start - 1]))
            --start;
        if (at - start > LongestName)
            return true;
    }
    return false;
}

// The reader refuses two things that XML allows before the first element: a
// version 1.x other than 1.0, which an XML 1.0 reader reads as 1.0, and a
// "<" in the document type's system literal. Only those are mended, in a
// copy; the rest of the document is read as it stands. Empty when nothing
// needs mending.
QString mendedProlog(const QString &source)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^<\?xml\s[^>]*?version\s*=\s*(["'])(1\.(?!0\1)[0-9]+)\1)"));
    static const QRegularExpression doctype(
        QStringLiteral(R"(\G(?>\s+|<!--.*?-->|<\?.*?\?>)*+<!DOCTYPE\s+[^\s>\[]+\s+)"
                       R"((?:SYSTEM|PUBLIC\s*(?:"[^"]*"|'[^']*'))\s*("[^"]*"|'[^']*'))"),
        QRegularExpression::DotMatchesEverythingOption);
    QString mended;
    if (const QRegularExpressionMatch m = declaration.match(source); m.hasMatch()) {
        mended = source;
        mended.replace(m.capturedStart(2), m.capturedLength(2), QStringLiteral("1.0"));
    }
    const QString &text = mended.isNull() ? source : mended;
    qsizetype prolog = 0;
    if (text.startsWith(QStringLiteral("<?xml"))) {
        prolog = text.indexOf(QStringLiteral("?>"));
        if (prolog < 0)
            return mended;
        prolog += 2;
    }
    const QRegularExpressionMatch m = doctype.match(text, prolog);
    if (m.hasMatch() && m.capturedView(1).contains(u'<')) {
        if (mended.isNull())
            mended = source;
        for (qsizetype at = m.capturedStart(1); at < m.capturedEnd(1); ++at)
            if (mended[at] == u'<')
                mended[at] = u'_';
    }
    return mended;
}

} // namespace

XmlTokens::XmlTokens(const QString &source)
    : mended_(mendedProlog(source)), source_(mended_.isNull() ? source : mended_),
      reader_(std::make_unique<QXmlStreamReader>(source_))
{
    // Names are taken as written: a prefix that no declaration binds is no
    // error to the reading of a property list.
    reader_->setNamespaceProcessing(false);
}

XmlTokens::~XmlTokens() = default;

XmlTokens::Kind XmlTokens::Next()
{
    name_ = QStringView();
    text_ = QStringView();
    while (true) {
        const QXmlStreamReader::TokenType token = reader_->readNext();
        if (reader_->hasError()) {
            beyondLimits_ = nameTooLong(source_, qsizetype(reader_->characterOffset()));
            return Kind::Error;
        }
        const qsizetype offset = qsizetype(reader_->characterOffset());
        switch (token) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement:
            end_ = offset;
            name_ = reader_->qualifiedName();
            return token == QXmlStreamReader::StartElement ? Kind::StartElement : Kind::EndElement;
        case QXmlStreamReader::Characters:
            if (reader_->isCDATA()) {
                end_ = offset;
                cdata_ = reader_->text().toString();
                text_ = cdata_;
                return Kind::CData;
            } else {
                // The reader has looked ahead at the "<" of the markup that
                // ends the text; text holds no "<" of its own.
                qsizetype textEnd = source_.indexOf(u'<', end_);
                if (textEnd < 0 || textEnd > offset)
                    textEnd = offset;
                text_ = QStringView(source_).sliced(end_, textEnd - end_);
                end_ = textEnd;
                return Kind::Text;
            }
        case QXmlStreamReader::EndDocument:
            return Kind::End;
        case QXmlStreamReader::Invalid:
            return Kind::Error;
        default:
            end_ = offset;
            break;
        }
    }
}
