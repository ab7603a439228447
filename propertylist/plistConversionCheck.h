#pragma once

class plistDict;
class PropertyListTree;

// Whether the tree that the store read from the XML conversion of a file holds
// what libplist read from that file: the same entries in the same order, of
// the same types, with texts that an XML reader takes for the same values.
// Reals and dates are not compared: the XML form keeps neither exactly.
class plistConversionCheck
{
public:
    static bool Same(const plistDict &root, const PropertyListTree &read);

private:
    class Walk;
};
