#pragma once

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
    // Writes the XML form of from to the working file to and leaves from as
    // it is; the reading back is left to the caller: read receives the tree
    // that from was read as, for the caller to check what it reads from to
    // against. A result that fails that check must not be used. The working
    // file is written as it goes, not synced to disk: on failure it may hold
    // part of the result.
    static bool ToXML(const FolderItem &from, const FolderItem &to, PropertyListTree &read);
    static bool ToBinary(const FolderItem &file);
};
