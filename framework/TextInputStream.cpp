#include "TextInputStream.h"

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
    QByteArray line;
    while (fill()) {
        const char *begin = buffer_.constData() + pos_;
        const char *end = buffer_.constData() + buffer_.size();
        const char *p = begin;
        while (p != end && *p != '\n' && *p != '\r')
            ++p;
        line.append(begin, p - begin);
        pos_ += p - begin;
        if (p == end)
            continue;
        ++pos_;
        if (*p == '\r') {
            if (pos_ < buffer_.size()) {
                if (buffer_.at(pos_) == '\n')
                    ++pos_;
            } else {
                skipLineFeed_ = true;
            }
        }
        break;
    }
    return QString::fromUtf8(line);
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
