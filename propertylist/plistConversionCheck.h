#pragma once

class plistDict;
class PropertyListTree;

// Whether the tree that the store read from the XML conversion of a file holds
// what libplist read from that file: the same entries in the same order, of
// the same types, with texts that an XML reader takes for the same values.
// Dates are not compared: the XML form keeps them to the second only.
class plistConversionCheck
{
public:
    static bool Same(const plistDict &root, const PropertyListTree &read);

private:
    class Walk;
};
