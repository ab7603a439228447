#pragma once

#include <memory>
#include <QString>

class Picture;
class TextInputStream;
class TextOutputStream;

// A reference to a file or folder by its path. The file need not exist.
// A default-constructed FolderItem refers to nothing (IsNull).
class FolderItem
{
public:
    FolderItem() = default;
    explicit FolderItem(const QString &path);

    bool IsNull() const { return path_.isEmpty(); }
    explicit operator bool() const { return !IsNull(); }
    bool operator==(const FolderItem &other) const = default;

    bool Exists() const;
    bool Directory() const;
    FolderItem Parent() const;
    FolderItem Child(const QString &name) const;
    QString Name() const;
    QString AbsolutePath() const;
    // The path quoted so that a POSIX shell takes it as one word.
    QString ShellPath() const;

    // Null when the file cannot be opened.
    std::unique_ptr<TextInputStream> OpenAsTextFile() const;
    // No picture when the file cannot be read as one.
    Picture OpenAsPicture() const;
    // Null when the file cannot be created. The old content stays until the
    // stream is closed, and is then replaced in one step.
    std::unique_ptr<TextOutputStream> CreateTextFile() const;
    // Copies to the destination's folder and name, replacing in one step
    // whatever the destination held; false (and the destination as it was)
    // when that fails.
    bool CopyFileTo(const FolderItem &destination) const;
    // Moves the file to the destination, which must not exist; false, and
    // nothing changed, when it exists or the move fails.
    bool MoveFileTo(const FolderItem &destination) const;
    bool Delete() const;

private:
    QString path_;
};
