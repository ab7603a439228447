#include "FolderItem.h"

#include "Picture.h"
#include "TextInputStream.h"
#include "TextOutputStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

FolderItem::FolderItem(const QString &path)
    : path_(path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath())
{
}

bool FolderItem::Exists() const
{
    return !IsNull() && QFileInfo::exists(path_);
}

bool FolderItem::Directory() const
{
    return !IsNull() && QFileInfo(path_).isDir();
}

FolderItem FolderItem::Parent() const
{
    if (IsNull())
        return {};
    return FolderItem(QFileInfo(path_).absolutePath());
}

FolderItem FolderItem::Child(const QString &name) const
{
    if (IsNull())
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

std::unique_ptr<TextInputStream> FolderItem::OpenAsTextFile() const
{
    if (IsNull() || Directory())
        return nullptr;
    return TextInputStream::Open(path_);
}

Picture FolderItem::OpenAsPicture() const
{
    return Picture::Open(*this);
}

std::unique_ptr<TextOutputStream> FolderItem::CreateTextFile() const
{
    if (IsNull() || Directory())
        return nullptr;
    return TextOutputStream::Create(path_);
}

bool FolderItem::CopyFileTo(const FolderItem &destination) const
{
    if (IsNull() || destination.IsNull() || Directory() || destination.Directory())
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
    if (IsNull())
        return false;
    if (Directory())
        return QDir().rmdir(path_);
    return QFile::remove(path_);
}
