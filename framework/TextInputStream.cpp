#include "TextInputStream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 ChunkSize = 1 << 16;

bool isAscii(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const qsizetype n = bytes.size();
    quint64 seen = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        seen |= word;
    }
    for (; i < n; ++i)
        seen |= static_cast<unsigned char>(p[i]);
    return (seen & 0x8080808080808080ULL) == 0;
}

} // namespace

std::unique_ptr<TextInputStream> TextInputStream::Open(const QString &path)
{
    std::unique_ptr<TextInputStream> stream(new TextInputStream(path));
    if (!stream->file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return nullptr;
    return stream;
}

TextInputStream::TextInputStream(const QString &path) : file_(path)
{
}

// Makes sure unread bytes are in the buffer; false at the end of the file.
bool TextInputStream::fill()
{
    if (pos_ < buffer_.size())
        return true;
    pos_ = 0;
    if (!file_.isOpen()) {
        buffer_.clear();
        return false;
    }
    // The same storage for every chunk: no allocation per read.
    buffer_.resize(ChunkSize);
    buffer_.resize(std::max<qint64>(0, file_.read(buffer_.data(), ChunkSize)));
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
        const char *end = static_cast<const char *>(std::memchr(begin, '\n', available));
        if (!end)
            end = begin + available;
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
    QByteArray spanning;
    const QByteArrayView bytes = nextLine(spanning);
    // Most lines are ASCII, which Latin-1 widening (into the storage the
    // line already has) reads the same; only the others need decoding.
    if (isAscii(bytes)) {
        line = QLatin1StringView(bytes.data(), bytes.size());
        return;
    }
    line.resize(decoder_.requiredSpace(bytes.size()));
    QChar *end = decoder_.appendToBuffer(line.data(), bytes);
    line.resize(end - line.constData());
}

bool TextInputStream::IsEOF()
{
    return !fill();
}

void TextInputStream::Close()
{
    file_.close();
    buffer_.clear();
    pos_ = 0;
}
