#include "TextOutputStream.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <QFile>
#include <sys/file.h>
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

bool writeAt(int fd, QByteArrayView bytes, off_t offset)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + at, size_t(bytes.size() - at), offset + at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
    }
    return true;
}

// Writes bytes over a file of old bytes without cutting it first, and without
// reserving room (posix_fallocate): some file systems cannot, NFS version 3
// among them. The part beyond the old end goes first; a disk too full for it
// fails there, and the file is cut back to its old length, whole. Once that
// part is on disk, the new bytes go over the old ones, reach the disk, and
// only then is the file cut to their length. What a crash leaves before that
// is the old content followed by the end of the new, or the new content
// followed by the end of the old.
bool writeOver(int fd, QByteArrayView bytes, off_t old)
{
    const off_t size = bytes.size();
    if (size > old) {
        if (!writeAt(fd, bytes.sliced(old), old) || ::fsync(fd) != 0) {
            // A full disk takes the room back.
            [[maybe_unused]] const int cut = ::ftruncate(fd, old);
            return false;
        }
        if (old == 0)
            return true;
    }
    return writeAt(fd, bytes.first(std::min(size, old)), 0) && ::fsync(fd) == 0 &&
           (size >= old || (::ftruncate(fd, size) == 0 && ::fsync(fd) == 0));
}

// An exclusive lock on the whole file, waiting for it: saves in place from
// other processes (or other descriptions of the file) follow one another
// rather than tear each other's bytes. A file system that keeps no locks is
// written all the same.
void lockWhole(int fd)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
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

std::unique_ptr<TextOutputStream> TextOutputStream::IntoNewFile(int fd)
{
    std::unique_ptr<TextOutputStream> stream(new TextOutputStream(QString()));
    stream->inPlace_ = fd;
    return stream;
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

void TextOutputStream::Write(QByteArrayView bytes)
{
    if (!isOpen() || bytes.isEmpty())
        return;
    char *end = std::copy(bytes.begin(), bytes.end(), room(bytes.size()));
    used_ = end - buffer_.constData();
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

// The old content stays whole until the new one is down (writeOver), and
// no other save in place of the file writes in the meantime: the lock is held
// from before the old length is looked at until the file is closed.
bool TextOutputStream::closeInPlace()
{
    const int fd = std::exchange(inPlace_, -1);
    lockWhole(fd);
    struct stat info;
    if (::fstat(fd, &info) != 0 || !writeOver(fd, QByteArrayView(buffer_.constData(), used_), info.st_size))
        failed_ = true;
    ::close(fd);
    buffer_ = QByteArray();
    used_ = 0;
    return !failed_;
}
