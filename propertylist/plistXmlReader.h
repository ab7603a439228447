#pragma once

#include <QString>

class plistDict;

// Reads the XML form as an XML reader reads it, for a file that stands outside
// the layout plistReader is made for: comments, CDATA sections, blanks inside
// tags or between elements, a text after an end tag. It builds the tree that
// plistReader builds from the same content in the writer's layout, so that
// the file saves to what an XML reader reads as the same values:
// - a value keeps only "&lt;" and "&gt;" decoded, other references as they
//   are written, and a line break as CR; a CDATA section is put in that form
//   (its "&" as "&amp;");
// - a key is kept as written, a line break in it as a reference;
// - what plistReader drops (the characters below code 32 that begin a
//   value's later line) is kept as a reference.
class plistXmlReader
{
public:
    enum class Result {
        Read,
        // Read, but a key or a value held an element, which no property
        // list holds: its text was taken, its tags were not.
        Guessed,
        // Not well-formed XML, or no property list: its top element is no
        // dictionary (nor a plist element whose first is one).
        NotRead,
        // It may well be XML, but it holds what the XML reader cannot take.
        BeyondTheReader,
    };

    // Reads the top dictionary of the document into root, a node just set
    // up for it; when that fails, root holds what was read so far.
    static Result Read(const QString &document, plistDict &root);
};
