#pragma once

#include <QString>

// A kind of file the program takes, known by name. A registered type stays
// in the registry until it is destroyed.
class FileType
{
public:
    FileType() = default;
    ~FileType();
    FileType(const FileType &) = delete;
    FileType &operator=(const FileType &) = delete;

    QString Name;
    QString MacType;
    QString MacCreator;
    // Empty for a file of any kind.
    QString Extensions;

    void Register();
    // The registered type of that name, ignoring letter case; null when none.
    static const FileType *Lookup(const QString &name);
};
