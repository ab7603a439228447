/*
 * Names a file by its absolute path text. When the text cannot round-trip to the file's bytes, the
 * exact bytes are also kept, and such items are only queried and read. Checks, reads and creation
 * work on the raw bytes through POSIX calls, so links, pipes and devices are handled deliberately.
 * Copying, moving and deleting go through Qt on the text path.
 */
#include "FolderItem.h"

#include "Picture.h"
#include "TextInputStream.h"
#include "TextOutputStream.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kind of file at a path given in bytes; 0 when there is none.
mode_t kindAt(const QByteArray &path)
{
    struct stat info;
    // stat follows links, so a dangling link gives 0 and a link to a folder gives S_IFDIR.
    return ::stat(path.constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// A new file at a path given in bytes, made in place of whatever stood there
// but a folder, without following a link; -1 when it cannot be made. What
// another process makes there in the meantime is removed too, a few times.
int createNew(const QByteArray &path)
{
    // Up to three rounds of removing what stands there and creating a fresh file exclusively.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat info;
        // lstat sees a link itself rather than its target, so the link is unlinked instead of
        // followed. A folder, or a failed unlink, ends the attempt.
        if (::lstat(path.constData(), &info) == 0 && (S_ISDIR(info.st_mode) || ::unlink(path.constData()) != 0))
            return -1;
        int fd;
        // O_EXCL with O_NOFOLLOW fails rather than open anything that reappeared under the name.
        // The call is retried when a signal interrupts it.
        do
            fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        // Only EEXIST, which means something was made there after the unlink, starts another
        // round.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

FolderItem::FolderItem(const QString &path)
    : path_(path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath())
{
}

FolderItem FolderItem::FromNativePath(const QByteArray &path)
{
    const QString text = QFile::decodeName(path);
    // The text is used only when encoding it gives back exactly the same bytes.
    if (QFile::encodeName(text) == path)
        return FolderItem(text);
    FolderItem item;
    item.native_ = path;
    // A relative path is made absolute against the working folder. If that folder cannot be read,
    // the result is a null item.
    if (!path.startsWith('/')) {
        char folder[PATH_MAX];
        if (!::getcwd(folder, sizeof folder))
            return {};
        item.native_ = QByteArray(folder) + '/' + path;
    }
    // The text is kept so that IsNull is false and Name works, but it may not match the bytes
    // exactly.
    item.path_ = QFile::decodeName(item.native_);
    return item;
}

bool FolderItem::Exists() const
{
    if (!NamedByText())
        return kindAt(native_) != 0;
    return !IsNull() && QFileInfo::exists(path_);
}

bool FolderItem::Taken() const
{
    const QByteArray native = NamedByText() ? QFile::encodeName(path_) : native_;
    struct stat info;
    // lstat succeeds on a link that leads nowhere, which is how Taken differs from Exists.
    return !IsNull() && ::lstat(native.constData(), &info) == 0;
}

bool FolderItem::Directory() const
{
    if (!NamedByText())
        return kindAt(native_) == S_IFDIR;
    return !IsNull() && QFileInfo(path_).isDir();
}

bool FolderItem::RegularFile() const
{
    return !IsNull() && kindAt(NamedByText() ? QFile::encodeName(path_) : native_) == S_IFREG;
}

FolderItem FolderItem::Parent() const
{
    // Paths exist only for items named by text. A native-only item has no parent or child.
    if (IsNull() || !NamedByText())
        return {};
    return FolderItem(QFileInfo(path_).absolutePath());
}

FolderItem FolderItem::Child(const QString &name) const
{
    if (IsNull() || !NamedByText())
        return {};
    return FolderItem(QDir(path_).filePath(name));
}

QString FolderItem::Name() const
{
    return QFileInfo(path_).fileName();
}

QString FolderItem::AbsolutePath() const
{
    return path_;
}

QString FolderItem::ShellPath() const
{
    QString quoted = path_;
    // Each quote closes, is escaped, and reopens. For example, it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool FolderItem::OpenForReading(QFile &file, bool unbuffered) const
{
    if (IsNull())
        return false;
    // Opened by its bytes without waiting on a pipe, and taken only when it
    // is a regular file: a pipe or a device under the name is never read.
    const QByteArray native = NamedByText() ? QFile::encodeName(path_) : native_;
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info;
    const QIODevice::OpenMode mode =
        unbuffered ? QIODevice::ReadOnly | QIODevice::Unbuffered : QIODevice::ReadOnly;
    // fstat checks the descriptor actually opened, so nothing can be swapped in between. With
    // AutoCloseHandle the QFile owns the descriptor from here on.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && file.open(fd, mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

QByteArray FolderItem::ReadStart(qsizetype bytes) const
{
    QFile file;
    // The file is closed when the local QFile goes out of scope.
    return OpenForReading(file) ? file.read(bytes) : QByteArray();
}

std::unique_ptr<TextInputStream> FolderItem::OpenAsTextFile() const
{
    if (!NamedByText())
        return nullptr;
    return TextInputStream::Open(*this);
}

Picture FolderItem::OpenAsPicture() const
{
    return Picture::Open(*this);
}

std::unique_ptr<TextOutputStream> FolderItem::CreateTextFile() const
{
    if (IsNull() || !NamedByText())
        return nullptr;
    // A pipe or a device is neither written to nor replaced by a file.
    if (const mode_t kind = kindAt(QFile::encodeName(path_)); kind != 0 && kind != S_IFREG)
        return nullptr;
    return TextOutputStream::Create(path_);
}

bool FolderItem::CreateNewFile(QFile &file) const
{
    if (IsNull() || !NamedByText())
        return false;
    const int fd = createNew(QFile::encodeName(path_));
    if (fd < 0)
        return false;
    if (file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

std::unique_ptr<TextOutputStream> FolderItem::CreateWorkingFile() const
{
    if (IsNull() || !NamedByText())
        return nullptr;
    const int fd = createNew(QFile::encodeName(path_));
    return fd < 0 ? nullptr : TextOutputStream::IntoNewFile(fd);
}

bool FolderItem::CopyFileTo(const FolderItem &destination) const
{
    if (IsNull() || destination.IsNull() || !NamedByText() || !destination.NamedByText() || Directory() ||
        destination.Directory())
        return false;
    QFile source(path_);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(destination.path_);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        // The file is copied in chunks of 1 MiB.
        const QByteArray chunk = source.read(1 << 20);
        // An empty read before the end means a read error. cancelWriting leaves the destination as
        // it was.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return false;
        }
    }
    return target.commit();
}

bool FolderItem::MoveFileTo(const FolderItem &destination) const
{
    if (IsNull() || destination.IsNull() || Directory())
        return false;
    return QFile::rename(path_, destination.path_);
}

bool FolderItem::Delete() const
{
    if (IsNull() || !NamedByText())
        return false;
    // rmdir removes only an empty folder.
    if (Directory())
        return QDir().rmdir(path_);
    return QFile::remove(path_);
}
