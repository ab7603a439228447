#include "TextOutputStream.h"

#include <algorithm>
#include <unistd.h>

namespace {
constexpr qsizetype BufferSize = 1 << 16;
}

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const QString &path)
{
    std::unique_ptr<TextOutputStream> stream(new TextOutputStream(path));
    if (!stream->file_.open(QIODevice::WriteOnly))
        return nullptr;
    return stream;
}

TextOutputStream::TextOutputStream(const QString &path) : file_(path)
{
    // A folder that takes no new file can still hold a file the user may
    // write: that one is written in place rather than not at all.
    file_.setDirectWriteFallback(true);
}

TextOutputStream::~TextOutputStream()
{
    Close();
}

void TextOutputStream::WriteLine(QStringView text)
{
    if (!file_.isOpen())
        return;
    endLine(encoder_.appendToBuffer(room(encoder_.requiredSpace(text.size()) + 1), text));
}

void TextOutputStream::WriteUtf8Line(QByteArrayView text)
{
    if (!file_.isOpen())
        return;
    endLine(std::copy(text.begin(), text.end(), room(text.size() + 1)));
}

char *TextOutputStream::room(qsizetype needed)
{
    if (used_ + needed > buffer_.size()) {
        flush();
        if (needed > buffer_.size())
            buffer_.resize(std::max<qsizetype>(needed, BufferSize));
    }
    return buffer_.data() + used_;
}

void TextOutputStream::endLine(char *end)
{
    *end++ = '\n';
    used_ = end - buffer_.constData();
}

bool TextOutputStream::flush()
{
    if (used_ > 0 && file_.write(buffer_.constData(), used_) != used_)
        failed_ = true;
    used_ = 0;
    return !failed_;
}

bool TextOutputStream::Close()
{
    if (!file_.isOpen())
        return !failed_;
    // The data reaches the disk before the new file takes the old one's
    // place, or the old one stays: after a power cut the file is never empty.
    if (!flush() || !file_.flush() || ::fsync(file_.handle()) != 0) {
        failed_ = true;
        file_.cancelWriting();
    }
    if (!file_.commit())
        failed_ = true;
    return !failed_;
}
