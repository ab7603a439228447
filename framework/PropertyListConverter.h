#pragma once

#include <QByteArray>

class FolderItem;
class PropertyListTree;

// Converts a property-list file between the XML form and the binary form. A
// conversion in place either replaces the file in one step with a result that
// has been read back and checked against what was read, or leaves the file
// exactly as it was and answers false. XML is read as an XML reader reads it,
// and the XML written is made for the store's own reader.
class PropertyListConverter
{
public:
    static bool ToXML(const FolderItem &file);
    // The XML form of from, in memory, with from left as it is; the reading
    // back is left to the caller: read receives the tree that from was read
    // as, for the caller to check what it reads from xml against. A result
    // that fails that check must not be used. False, with nothing handed
    // over, when from cannot be converted.
    static bool ToXML(const FolderItem &from, QByteArray &xml, PropertyListTree &read);
    // Writes bytes to a working file made anew, in place of whatever stood
    // under its name but a folder: a link there is removed, never followed
    // (FolderItem::CreateNewFile). It is written as it goes, not synced to
    // disk; one that could not be written whole is removed.
    static bool WriteWorkingFile(const FolderItem &to, QByteArrayView bytes);
    static bool ToBinary(const FolderItem &file);
};
