#pragma once

class FolderItem;
class PropertyListTree;

// Converts a property-list file in place between the XML form and the binary
// form. A conversion either replaces the file in one step with a result that
// has been read back and checked against what was read, or leaves the file
// exactly as it was and answers false. XML is read as an XML reader reads it,
// and the XML written is made for the store's own reader.
class PropertyListConverter
{
public:
    static bool ToXML(const FolderItem &file);
    // The same conversion, with the reading back left to the caller: read
    // receives the tree that the file was read as, for the caller to check
    // what it reads from the result against. A result that fails that check
    // must not be used.
    static bool ToXML(const FolderItem &file, PropertyListTree &read);
    static bool ToBinary(const FolderItem &file);
};
