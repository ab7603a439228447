#pragma once

class FolderItem;

// Converts a property-list file in place between the XML form and the binary
// form. A conversion either replaces the file in one step with a result that
// has been read back and checked against what was read, or leaves the file
// exactly as it was and answers false. XML is read as an XML reader reads it,
// and the XML written is made for the store's own reader.
class PropertyListConverter
{
public:
    static bool ToXML(const FolderItem &file);
    static bool ToBinary(const FolderItem &file);
};
