#include "FolderItem.h"

#include "Picture.h"
#include "TextInputStream.h"
#include "TextOutputStream.h"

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
    return ::stat(path.constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

} // namespace

FolderItem::FolderItem(const QString &path)
    : path_(path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath())
{
}

FolderItem FolderItem::FromNativePath(const QByteArray &path)
{
    const QString text = QFile::decodeName(path);
    if (QFile::encodeName(text) == path)
        return FolderItem(text);
    FolderItem item;
    item.native_ = path;
    if (!path.startsWith('/')) {
        char folder[PATH_MAX];
        if (!::getcwd(folder, sizeof folder))
            return {};
        item.native_ = QByteArray(folder) + '/' + path;
    }
    item.path_ = QFile::decodeName(item.native_);
    return item;
}

bool FolderItem::Exists() const
{
    if (!NamedByText())
        return kindAt(native_) != 0;
    return !IsNull() && QFileInfo::exists(path_);
}

bool FolderItem::Directory() const
{
    if (!NamedByText())
        return kindAt(native_) == S_IFDIR;
    return !IsNull() && QFileInfo(path_).isDir();
}

FolderItem FolderItem::Parent() const
{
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
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool FolderItem::OpenForReading(QFile &file) const
{
    if (IsNull())
        return false;
    if (NamedByText()) {
        file.setFileName(path_);
        return QFileInfo(path_).isFile() && file.open(QIODevice::ReadOnly);
    }
    // Only the bytes name this file: it is opened by them, without waiting
    // on a pipe, and taken only when it is a regular file.
    const int fd = ::open(native_.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

std::unique_ptr<TextInputStream> FolderItem::OpenAsTextFile() const
{
    if (IsNull() || !NamedByText() || Directory())
        return nullptr;
    return TextInputStream::Open(path_);
}

Picture FolderItem::OpenAsPicture() const
{
    return Picture::Open(*this);
}

std::unique_ptr<TextOutputStream> FolderItem::CreateTextFile() const
{
    if (IsNull() || !NamedByText() || Directory())
        return nullptr;
    return TextOutputStream::Create(path_);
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
        const QByteArray chunk = source.read(1 << 20);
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
    if (Directory())
        return QDir().rmdir(path_);
    return QFile::remove(path_);
}
