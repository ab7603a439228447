/*
 * Holds registered types in one process-wide list. Register adds a type once, and the destructor
 * removes it so Lookup never returns a destroyed type. Lookup returns the first name match in
 * registration order.
 */
#include "FileType.h"

#include <QList>

namespace {

QList<const FileType *> &registry()
{
    static QList<const FileType *> types;
    return types;
}

} // namespace

FileType::~FileType()
{
    registry().removeAll(this);
}

void FileType::Register()
{
    if (!registry().contains(this))
        registry().append(this);
}

const FileType *FileType::Lookup(const QString &name)
{
    for (const FileType *type : registry()) {
        if (type->Name.compare(name, Qt::CaseInsensitive) == 0)
            return type;
    }
    return nullptr;
}
