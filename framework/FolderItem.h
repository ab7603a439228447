#pragma once

#include <memory>
#include <QByteArray>
#include <QString>

class Picture;
class QFile;
class TextInputStream;
class TextOutputStream;

// A reference to a file or folder by its path. The file need not exist.
// A default-constructed FolderItem refers to nothing (IsNull).
class FolderItem
{
public:
    FolderItem() = default;
    explicit FolderItem(const QString &path);
    // A path in the file system's own bytes, as a command line gives it. A
    // name that is not valid UTF-8 has no exact text: such an item can be
    // read, but nothing is created, copied or deleted through it.
    static FolderItem FromNativePath(const QByteArray &path);

    bool IsNull() const { return path_.isEmpty(); }
    explicit operator bool() const { return !IsNull(); }
    bool operator==(const FolderItem &other) const = default;

    bool Exists() const;
    // Something stands under the name: unlike Exists, a link that leads
    // nowhere counts too.
    bool Taken() const;
    bool Directory() const;
    // A file of data, not a folder, a pipe or a device (links followed).
    bool RegularFile() const;
    FolderItem Parent() const;
    FolderItem Child(const QString &name) const;
    QString Name() const;
    QString AbsolutePath() const;
    // The path quoted so that a POSIX shell takes it as one word.
    QString ShellPath() const;

    // Opens a regular file for reading, without waiting on a pipe or a
    // device; false when it cannot. Unbuffered for a reader that keeps a
    // buffer of its own.
    bool OpenForReading(QFile &file, bool unbuffered = false) const;
    // The first bytes of a regular file; empty when it cannot be read.
    QByteArray ReadStart(qsizetype bytes) const;
    // Null when the file cannot be opened.
    std::unique_ptr<TextInputStream> OpenAsTextFile() const;
    // No picture when the file cannot be read as one.
    Picture OpenAsPicture() const;
    // Null when the file cannot be created, or when something else than a
    // regular file stands under the name. The old content stays until the
    // stream is closed, and is then replaced in one step.
    std::unique_ptr<TextOutputStream> CreateTextFile() const;
    // A new, empty regular file made under the name and opened for writing,
    // in place of whatever stood there but a folder: a link is removed, never
    // followed, and nothing is made where it points. False when that fails.
    bool CreateNewFile(QFile &file) const;
    // A working file made anew so (CreateNewFile), written at Close; null
    // when it cannot be made. Unlike CreateTextFile, the old content is gone
    // as soon as the stream is open.
    std::unique_ptr<TextOutputStream> CreateWorkingFile() const;
    // Copies to the destination's folder and name, replacing in one step
    // whatever the destination held; false (and the destination as it was)
    // when that fails.
    bool CopyFileTo(const FolderItem &destination) const;
    // Moves the file to the destination, which must not exist; false, and
    // nothing changed, when it exists or the move fails.
    bool MoveFileTo(const FolderItem &destination) const;
    bool Delete() const;

private:
    // Whether the text of the path names the file exactly.
    bool NamedByText() const { return native_.isEmpty(); }

    QString path_;
    // The absolute path's bytes, only when its text cannot name the file.
    QByteArray native_;
};
