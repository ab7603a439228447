#include "TextOutputStream.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype BufferSize = 1 << 16;

// The file itself, for writing over what it holds: only a regular file the
// user may write, never created, never cut.
int openInPlace(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info;
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAt(int fd, const char *data, qsizetype size)
{
    for (off_t at = 0; at < size;) {
        const ssize_t n = ::pwrite(fd, data + at, size_t(size - at), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
    }
    return true;
}

} // namespace

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const QString &path)
{
    std::unique_ptr<TextOutputStream> stream(new TextOutputStream(path));
    if (stream->file_.open(QIODevice::WriteOnly))
        return stream;
    // A folder that takes no new file can still hold a file the user may
    // write: that one is written over rather than not at all.
    stream->inPlace_ = openInPlace(path);
    return stream->inPlace_ >= 0 ? std::move(stream) : nullptr;
}

TextOutputStream::TextOutputStream(const QString &path) : file_(path)
{
}

TextOutputStream::~TextOutputStream()
{
    // What was not closed is dropped: QSaveFile removes its new file, and a
    // file to be written over in place has not been touched yet.
    if (inPlace_ >= 0)
        ::close(inPlace_);
}

void TextOutputStream::WriteLine(QStringView text)
{
    if (!isOpen())
        return;
    endLine(encoder_.appendToBuffer(room(encoder_.requiredSpace(text.size()) + 1), text));
}

void TextOutputStream::WriteUtf8Line(QByteArrayView text)
{
    if (!isOpen())
        return;
    endLine(std::copy(text.begin(), text.end(), room(text.size() + 1)));
}

char *TextOutputStream::room(qsizetype needed)
{
    if (used_ + needed <= buffer_.size())
        return buffer_.data() + used_;
    if (inPlace_ >= 0) {
        buffer_.resize(std::max({used_ + needed, 2 * buffer_.size(), BufferSize}));
        return buffer_.data() + used_;
    }
    flush();
    if (needed > buffer_.size())
        buffer_.resize(std::max<qsizetype>(needed, BufferSize));
    return buffer_.data();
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
    if (inPlace_ >= 0)
        return closeInPlace();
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

// The old content stays whole until the new one is down: the room is
// reserved first (a full disk fails there, with nothing touched), the new
// bytes go over the old ones and reach the disk, and only then is the file
// cut to their length. What a crash before the cut leaves is the new
// content followed by the end of the old.
bool TextOutputStream::closeInPlace()
{
    const int fd = std::exchange(inPlace_, -1);
    int reserved = 0;
    if (used_ > 0) {
        do
            reserved = ::posix_fallocate(fd, 0, used_);
        while (reserved == EINTR);
    }
    if (reserved != 0 || !writeAt(fd, buffer_.constData(), used_) || ::fsync(fd) != 0 ||
        ::ftruncate(fd, used_) != 0 || ::fsync(fd) != 0)
        failed_ = true;
    ::close(fd);
    buffer_ = QByteArray();
    used_ = 0;
    return !failed_;
}
