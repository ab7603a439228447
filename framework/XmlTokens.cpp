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

// Replaces each "<" in the system literals of the document type that
// begins at at, its own and those of its internal subset: the reader refuses
// it there, though XML allows it, and takes no meaning from the literal.
// Whether there was one.
bool mendSystemLiterals(QString &text, qsizetype at)
{
    bool mended = false;
    enum class Literal { Other, Public, System };
    Literal next = Literal::Other;
    bool subset = false;
    while (at < text.size()) {
        const QStringView rest = QStringView(text).sliced(at);
        const QChar c = rest.front();
        if (rest.startsWith(u"<!--") || rest.startsWith(u"<?")) {
            const QStringView end = rest.startsWith(u"<?") ? QStringView(u"?>") : QStringView(u"-->");
            const qsizetype close = rest.indexOf(end, 2);
            if (close < 0)
                return mended;
            at += close + end.size();
        } else if (c == u'"' || c == u'\'') {
            const qsizetype close = text.indexOf(c, at + 1);
            if (close < 0)
                return mended;
            if (next == Literal::System) {
                for (qsizetype i = at + 1; i < close; ++i) {
                    if (text.at(i) == u'<') {
                        text[i] = u'_';
                        mended = true;
                    }
                }
            }
            // A public identifier may be followed by a system literal.
            next = next == Literal::Public ? Literal::System : Literal::Other;
            at = close + 1;
        } else if (c.isLetter()) {
            qsizetype end = at;
            while (end < text.size() && text.at(end).isLetter())
                ++end;
            const QStringView word = QStringView(text).sliced(at, end - at);
            next = word == u"SYSTEM" ? Literal::System : word == u"PUBLIC" ? Literal::Public : Literal::Other;
            at = end;
        } else {
            if (c == u'>' && !subset)
                return mended;
            if (c == u'[' || c == u']')
                subset = c == u'[';
            if (!c.isSpace())
                next = Literal::Other;
            ++at;
        }
    }
    return mended;
}

// The reader refuses two things that XML allows before the first element: a
// version 1.x other than 1.0, which an XML 1.0 reader reads as 1.0, and a
// "<" in a system literal of the document type. Only those are mended, in a
// copy; the rest of the document is read as it stands. Null when nothing
// needs mending.
QString mendedProlog(const QString &source)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^<\?xml\s[^>]*?version\s*=\s*(["'])(1\.(?!0\1)[0-9]+)\1)"));
    static const QRegularExpression doctype(QStringLiteral(R"(\G(?>\s+|<!--.*?-->|<\?.*?\?>)*+<!DOCTYPE\s)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    // The copy shares the source's text until it is written to.
    QString mended = source;
    bool changed = false;
    if (const QRegularExpressionMatch m = declaration.match(source); m.hasMatch()) {
        mended.replace(m.capturedStart(2), m.capturedLength(2), QStringLiteral("1.0"));
        changed = true;
    }
    qsizetype prolog = 0;
    if (mended.startsWith(QStringLiteral("<?xml"))) {
        prolog = mended.indexOf(QStringLiteral("?>"));
        if (prolog < 0)
            return {};
        prolog += 2;
    }
    if (const QRegularExpressionMatch m = doctype.match(mended, prolog); m.hasMatch())
        changed = mendSystemLiterals(mended, m.capturedEnd()) || changed;
    return changed ? mended : QString();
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
            }
            [[fallthrough]];
        case QXmlStreamReader::EntityReference: {
            // An entity the reader cannot resolve is text as written too.
            // The reader has looked ahead at the "<" of the markup that ends
            // the text; text holds no "<" of its own.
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
