#include "XmlTokens.h"

#include <QXmlStreamReader>

XmlTokens::XmlTokens(const QString &source)
    : source_(source), reader_(std::make_unique<QXmlStreamReader>(source))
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
        if (reader_->hasError())
            return Kind::Error;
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
