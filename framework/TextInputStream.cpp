#include "TextInputStream.h"

#include "AsciiText.h"
#include "FolderItem.h"
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr qint64 ChunkSize = 1 << 16;

// The encoding that the XML declaration at the start of head names, or the
// empty text.
QByteArray declaredEncoding(QByteArrayView head)
{
    // "<?xml-stylesheet" and the like are other processing instructions.
    if (!head.startsWith("<?xml") || head.size() < 6 || !QChar::isSpace(uchar(head[5])))
        return {};
    // The declaration holds no ">" before its end: a file whose first tag
    // is broken declares nothing.
    const qsizetype close = head.indexOf('>');
    if (close < 1 || head[close - 1] != '?')
        return {};
    head = head.first(close - 1);
    const qsizetype at = head.indexOf("encoding");
    if (at < 0)
        return {};
    head = head.sliced(at + 8).trimmed();
    if (!head.startsWith('=') || head.size() < 2)
        return {};
    head = head.sliced(1).trimmed();
    const char quote = head.front();
    const qsizetype end = head.indexOf(quote, 1);
    return (quote == '"' || quote == '\'') && end > 0 ? head.sliced(1, end - 1).toByteArray() : QByteArray();
}

bool isUnicode(QStringConverter::Encoding e)
{
    return e != QStringConverter::Latin1 && e != QStringConverter::System;
}

} // namespace

std::unique_ptr<TextInputStream> TextInputStream::Open(const FolderItem &file)
{
    std::unique_ptr<TextInputStream> stream(new TextInputStream);
    if (!file.OpenForReading(stream->file_, true))
        return nullptr;
    stream->readChunk();
    stream->detectEncoding();
    return stream;
}

// The bytes are one chunk, which ends the text: there is no file to read on.
std::unique_ptr<TextInputStream> TextInputStream::FromBytes(const QByteArray &bytes)
{
    std::unique_ptr<TextInputStream> stream(new TextInputStream);
    stream->buffer_ = bytes;
    stream->detectEncoding();
    // What a converted chunk held back for the next one is all there is.
    if (stream->source_)
        stream->buffer_ += stream->convert({});
    return stream;
}

// A byte-order mark at the start of the first chunk names the encoding, and
// so does the XML declaration of a file whose bytes do not already tell
// UTF-16 or UTF-32 (the declaration is readable as ASCII, so a Unicode name
// there cannot be true). UTF-8 and names that are not known are read as UTF-8.
void TextInputStream::detectEncoding()
{
    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(buffer_, u'<');
    if (encoding) {
        if (*encoding != QStringConverter::Utf8)
            source_.emplace(*encoding);
    } else if (const QByteArray name = declaredEncoding(buffer_); !name.isEmpty()) {
        encoding = QStringConverter::encodingForName(name.constData());
        if (!encoding || !isUnicode(*encoding))
            source_.emplace(name.constData());
        if (source_ && !source_->isValid())
            source_.reset();
    }
    if (source_)
        buffer_ = convert(buffer_);
}

// Decoded text in UTF-8. A character of two UTF-16 units may be cut by the
// end of the chunk: its first unit waits for the next chunk, or for the end.
QByteArray TextInputStream::convert(QByteArrayView chunk)
{
    QString text = std::exchange(highSurrogate_, QString()) + QString(source_->decode(chunk));
    if (!chunk.isEmpty() && !text.isEmpty() && text.back().isHighSurrogate()) {
        highSurrogate_ = text.back();
        text.chop(1);
    }
    return text.toUtf8();
}

// The next chunk of the file into the buffer, in UTF-8; empty at the end.
void TextInputStream::readChunk()
{
    QByteArray &target = source_ ? raw_ : buffer_;
    do {
        // The same storage for every chunk: no allocation per read.
        target.resize(ChunkSize);
        target.resize(std::max<qint64>(0, file_.read(target.data(), ChunkSize)));
        if (source_)
            buffer_ = convert(raw_);
        // A chunk may end inside a character, and then give nothing yet.
    } while (buffer_.isEmpty() && !target.isEmpty());
}

// Makes sure unread bytes are in the buffer; false at the end of the file.
bool TextInputStream::fill()
{
    if (pos_ < buffer_.size())
        return true;
    pos_ = 0;
    lineFeed_ = -1;
    if (!file_.isOpen()) {
        buffer_.clear();
        return false;
    }
    readChunk();
    if (skipLineFeed_ && !buffer_.isEmpty()) {
        skipLineFeed_ = false;
        if (buffer_.front() == '\n')
            pos_ = 1;
    }
    return pos_ < buffer_.size();
}

QByteArrayView TextInputStream::nextLine(QByteArray &spanning)
{
    bool spans = false;
    while (fill()) {
        const char *begin = buffer_.constData() + pos_;
        const qsizetype available = buffer_.size() - pos_;
        // The next LF is looked for once, not at every line: in a file whose
        // lines end in CR alone that would read to the buffer's end each time.
        if (lineFeed_ < pos_) {
            const void *lf = std::memchr(begin, '\n', available);
            lineFeed_ = lf ? static_cast<const char *>(lf) - buffer_.constData() : buffer_.size();
        }
        const char *end = buffer_.constData() + lineFeed_;
        if (const void *cr = std::memchr(begin, '\r', end - begin))
            end = static_cast<const char *>(cr);
        if (end == begin + available) {
            spanning.append(begin, available);
            spans = true;
            pos_ = buffer_.size();
            continue;
        }
        pos_ += end - begin + 1;
        if (*end == '\r') {
            if (pos_ < buffer_.size()) {
                if (buffer_.at(pos_) == '\n')
                    ++pos_;
            } else {
                skipLineFeed_ = true;
            }
        }
        if (!spans)
            return QByteArrayView(begin, end - begin);
        spanning.append(begin, end - begin);
        break;
    }
    return spanning;
}

QString TextInputStream::ReadLine()
{
    QString line;
    ReadLine(line);
    return line;
}

void TextInputStream::ReadLine(QString &line)
{
    if (putBack_) {
        line = *std::exchange(putBack_, std::nullopt);
        return;
    }
    QByteArray spanning;
    const QByteArrayView bytes = nextLine(spanning);
    // Most lines are ASCII, which Latin-1 widening (into the storage the
    // line already has) reads the same; only the others need decoding.
    if (IsAscii(bytes)) {
        line = QLatin1StringView(bytes.data(), bytes.size());
        return;
    }
    line.resize(decoder_.requiredSpace(bytes.size()));
    QChar *end = decoder_.appendToBuffer(line.data(), bytes);
    line.resize(end - line.constData());
}

QByteArrayView TextInputStream::ReadUtf8Line()
{
    if (!spanning_.isEmpty())
        spanning_.resize(0);
    if (putBack_) {
        spanning_ = std::exchange(putBack_, std::nullopt)->toUtf8();
        return spanning_;
    }
    return nextLine(spanning_);
}

void TextInputStream::PutBack(const QString &rest)
{
    putBack_ = rest;
}

bool TextInputStream::IsEOF()
{
    return !putBack_ && !fill();
}

void TextInputStream::Close()
{
    file_.close();
    buffer_.clear();
    pos_ = 0;
}
