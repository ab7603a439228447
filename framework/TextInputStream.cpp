#include "TextInputStream.h"

#include <cstring>

namespace {
constexpr qint64 ChunkSize = 1 << 16;
}

std::unique_ptr<TextInputStream> TextInputStream::Open(const QString &path)
{
    std::unique_ptr<TextInputStream> stream(new TextInputStream(path));
    if (!stream->file_.open(QIODevice::ReadOnly))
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
    buffer_.clear();
    pos_ = 0;
    if (!file_.isOpen())
        return false;
    buffer_ = file_.read(ChunkSize);
    if (skipLineFeed_ && !buffer_.isEmpty()) {
        skipLineFeed_ = false;
        if (buffer_.front() == '\n')
            pos_ = 1;
    }
    return pos_ < buffer_.size();
}

QString TextInputStream::ReadLine()
{
    QByteArray spanning; // the start of a line that runs on past the buffer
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
            return QString::fromUtf8(begin, end - begin);
        spanning.append(begin, end - begin);
        break;
    }
    return QString::fromUtf8(spanning);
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
