#pragma once

#include "Dictionary.h"

#include <functional>
#include <memory>
#include <QString>
#include <QStringList>
#include <vector>

class plist;
class plistReader;
class TextInputStream;
class TextOutputStream;

// One node of a property-list tree: a dictionary or an array. Every entry has
// a key and a type name; a scalar entry keeps its value as text, a dict or
// array entry has a child node instead. Typed accessors convert at each call
// and report failures through the owning plist instead of failing.
//
// Keys are compared exactly (letter case counts), as the file format does;
// type names are compared without regard to letter case.
class plistDict
{
public:
    plistDict();
    ~plistDict();
    plistDict(const plistDict &) = delete;
    plistDict &operator=(const plistDict &) = delete;

    // Reads the node's entries from the stream, which stands on the line after
    // the node's opening tag, and leaves it after the line that ended the node.
    // With doRead false (or no stream) the node stays empty.
    void Load(TextInputStream *stream, const QString &key, bool isArray, plistDict *parent, plist *rootClass,
              bool doRead);
    // Writes the node's entries, and those of its children, at the given
    // depth of tab indentation; not the node's own opening and closing lines.
    void Write(TextOutputStream &out, int level) const;

    void SetError(bool failed, const QString &message);

    bool Exists(const QString &key) const;
    int count() const;
    // The entry's type name; the empty text for a key the node does not hold.
    QString GetType(const QString &key) const;

    // A getter of a missing key first adds it with the default.
    QString GetValue(const QString &key, const QString &defaultValue);
    QString GetValue(const QString &key);
    QString GetString(const QString &key, const QString &defaultValue);
    QString GetString(const QString &key);
    int GetInteger(const QString &key, int defaultValue);
    int GetInteger(const QString &key);
    bool GetBoolean(const QString &key, bool defaultValue);
    bool GetBoolean(const QString &key);

    // A setter stores nothing over an entry of another type.
    void SetString(const QString &key, const QString &value);
    void SetInteger(const QString &key, double value);
    void SetBoolean(const QString &key, bool value);

    // The file's escapes for angle brackets, and their inverse. Nothing else
    // is escaped: an ampersand stays as it is both ways.
    static QString BracketsToCode(const QString &s);
    static QString CodeToBrackets(const QString &s);
    // Text equality that ignores letter case, as the store compares type names.
    static bool SameText(QStringView a, QStringView b);

    Dictionary<QString> values;
    Dictionary<QString> types;
    QString name;
    int indexOf = -1;
    bool isArray = false;
    plistDict *parent = nullptr;
    int currentIndex = 0;
    bool eof = false;
    Dictionary<bool> searched;

protected:
    // s without its leading characters below code 32.
    static QString StripAll(const QString &s);
    // Hands each line that Write writes, without its line end, to sink.
    void WriteLines(int level, const std::function<void(QStringView)> &sink) const;
    bool TypeOK(const QString &key);
    // 2: no entry for the key; 1: the entry has this type; 0: another type.
    int CheckType(const QString &key, const QString &typeName);

    // The child nodes of the dict and array entries, in the order they were
    // added, each beside its key in childrenNames (both from index 0).
    std::vector<std::unique_ptr<plistDict>> children;
    QStringList childrenNames;
    plist *rootClass = nullptr;

private:
    friend class plistReader;

    // Makes the node a fresh, empty node of this name and place in a tree.
    void Begin(const QString &key, bool isArray, plistDict *parent, plist *rootClass);
    void Store(const QString &key, const QString &typeName, const QString &value);

    QString path;
};
