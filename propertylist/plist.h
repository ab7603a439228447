#pragma once

#include "FolderItem.h"
#include "plistDict.h"

#include <memory>
#include <QString>
#include <QStringList>

class plistPrologue;
class PropertyListTree;
class TextInputStream;

// A property-list file held in memory: the tree of its top dictionary, the
// lines that stand before it, where it came from and where it goes back to,
// and the last error. A file in the binary form is read through a working
// copy in the XML form beside it (its name followed by " temp"), which Save
// converts back and puts in the place of the file that was read. Where the
// working copy cannot be written, the file is read all the same and stays as
// it is until a save can write one.
//
// Nothing here throws: failures are left in error and errorMessage, which
// nothing here clears but a new Load (the nodes clear them at each value
// access).
class plist
{
public:
    // Reads file, or fallback when file does not exist.
    plist(const FolderItem &file, const FolderItem &fallback);
    explicit plist(const FolderItem &file);
    plist(const plist &) = delete;
    plist &operator=(const plist &) = delete;

    void Save(bool cleanup);
    void Save();
    // Starts afresh: nothing that an earlier Load left stays.
    void Load(const FolderItem &file, const FolderItem &fallback);
    // Deletes the working copy of a file read in the binary form.
    void Cleanup();

    // Puts the whole file, in the writer's layout with a search line after
    // each key, on the clipboard in place of its text; lines end in CR.
    void Dump();

    // The search for a text within the value texts of the tree, in the order
    // of a depth-first walk; each entry is reported once until the search
    // starts afresh. The found fields describe the last hit.
    bool Find(const QString &text);
    bool FindNext(const QString &text);
    // Makes every value of the node and below it a candidate again.
    void ClearSearch(plistDict *node);

    std::unique_ptr<plistDict> root;
    bool error = false;
    QString errorMessage;
    bool isBinary = false;
    FolderItem org;
    bool debug = false;
    plistDict *foundDict = nullptr;
    QString foundKey;
    QString foundValue;
    QString foundType;
    bool brk = false;
    bool findingNext = false;
    int untitled = 0;

protected:
    FolderItem savePath;
    // The lines written before the top dictionary's entries, from index 0.
    QStringList headers;

private:
    // The next hit below node that has not been reported; mode "valueSearch"
    // looks at values, "keySearch" at keys.
    bool ReadStructure(plistDict *node, const QString &text, const QString &mode);
    bool ReadWorkingCopy(const PropertyListTree &read);
    bool ReadHeaders(TextInputStream *stream, const FolderItem &file);
    bool ReadTop(TextInputStream &stream, const plistPrologue &prologue, bool empty, const FolderItem &file,
                 qsizetype firstHeader);
    void KeepOriginal(const FolderItem &file);
    void StartAfresh(const FolderItem &file, bool firstChoice, qsizetype firstHeader);
    void StartNewFile(qsizetype firstHeader);
    void Fail(const QString &message);
    // The file's text; the working copy's from workingText while that is read.
    std::unique_ptr<TextInputStream> OpenText(const FolderItem &file) const;

    QString lastSearch;
    // The top dictionary stands in a plist element: a file without one,
    // which XML allows, is closed without one too.
    bool plistElement = true;
    // The working copy was made from the file read by a conversion that
    // succeeded, and its top dictionary was read; only then may it take
    // that file's place.
    bool workingCopyUsable = false;
    // The working copy as it was converted, while Load reads it.
    QByteArray workingText;
};
