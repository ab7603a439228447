#pragma once

#include "Color.h"
#include "Date.h"
#include "Dictionary.h"
#include "plistEntries.h"
#include "plistSearchMarks.h"

#include <functional>
#include <memory>
#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

class CheckBox;
class Listbox;
class plist;
class plistChildIndex;
class plistReader;
class PopupMenu;
class RadioButton;
class StaticText;
class TextField;
class TextInputStream;
class TextOutputStream;
class Window;
using EditField = TextField;

// One node of a property-list tree: a dictionary or an array. Every entry has
// a key and a type name; a scalar entry keeps its value as text, a dict or
// array entry has a child node instead. Typed accessors convert at each call
// and report failures through the owning plist instead of failing.
//
// Keys are compared exactly (letter case counts), as the file format does;
// type names are compared without regard to letter case.
//
// The operations live in one file per concern: plistDict.cpp (the node and
// its string, integer and boolean values), plistDictTree.cpp, plistDictValues.cpp
// (reals, data, dates, colours), plistDictWriter.cpp, plistDump.cpp,
// plistDictBinding.cpp (windows and controls); reading is plistReader's.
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

    // Reals, dates, data and colours. A colour is a "string" entry of six
    // hexadecimal digits; a date keeps its calendar fields as they are.
    void SetDouble(const QString &key, double value);
    void SetReal(const QString &key, double value);
    double GetDouble(const QString &key, double defaultValue);
    double GetDouble(const QString &key);
    double GetReal(const QString &key, double defaultValue);
    double GetReal(const QString &key);
    void SetData(const QString &key, const QString &text);
    QString GetData(const QString &key, const QString &defaultValue);
    QString GetData(const QString &key);
    void SetDate(const QString &key, const Date &value);
    // No date for a dict or array entry.
    std::optional<Date> GetDate(const QString &key, const Date &defaultValue);
    std::optional<Date> GetDate(const QString &key);
    void SetColor(const QString &key, const Color &value);
    Color GetColor(const QString &key, const Color &defaultValue);
    Color GetColor(const QString &key);

    // The child node of a dict or array entry, made as a dict entry when the
    // key is new; none when the key holds a scalar.
    plistDict *child(const QString &key);
    // The child node of array element i; none when there is none.
    plistDict *index(int i);
    void AddChild(const QString &key);
    bool AddArray(const QString &key);
    bool CheckArray();

    // Appending to an array node: the new element's key is the number of
    // entries before it.
    void AppendInteger(int value);
    void AppendBoolean(bool value);
    void AppendDouble(double value);
    void AppendString(const QString &value);
    void AppendData(const QString &value);
    void AppendDate(const Date &value);
    void AppendColor(const Color &value);
    void AppendDict();
    void AppendArray();

    // Removes array element i; the elements after it move down by one.
    void Remove(int i);
    // A text that reads as a number is an element index, any other a key.
    void Remove(const QString &keyOrIndex);

    // A cursor over the node's keys, in the node's order.
    void MoveFirst();
    void MoveNext();
    void MoveLast();
    QString CurrentKey();

    // ":root:a:b" for the node b in the dict a of a file's top node.
    QString AbsolutePath();

    // Appends the node's text, in the writer's layout with a search line
    // after each key, to the clipboard's text.
    void Dump(int level);
    QString DumpText(int level) const;

    // Windows and controls: each Set copies the state into the node, each Get
    // copies it back, storing the present state first when the node has none.
    void SetWindow(const QString &key, Window &w);
    void GetWindow(const QString &key, Window &w);
    void AppendWindow(Window &w);
    void SetListbox(Listbox &lb);
    void SetPopup(PopupMenu &pm);
    void GetListbox(Listbox &lb, bool select);
    void GetPopup(PopupMenu &pm, bool select);
    void AppendListbox(Listbox &lb);
    void AppendPopup(PopupMenu &pm);
    void SetList(const QString &key, const QStringList &list, int first, int last);
    // Mode 0 gives the texts from index 0; any other mode puts an empty text
    // before them.
    void GetList(const QString &key, QStringList &list, int mode);
    void AppendList(const QStringList &list, int first, int last);
    void SetEditField(EditField &field);
    void GetEditField(EditField &field);
    void SetCheckbox(CheckBox &box);
    void GetCheckbox(CheckBox &box);
    void SetStaticText(StaticText &label);
    void GetStaticText(StaticText &label);
    void SetRadio(RadioButton &button);
    void GetRadio(RadioButton &button);

    // The file's escapes for angle brackets, and their inverse. Nothing else
    // is escaped: an ampersand stays as it is both ways.
    static QString BracketsToCode(const QString &s);
    static QString CodeToBrackets(const QString &s);
    static QString CodeToBrackets(QStringView s);
    // Text equality that ignores letter case, as the store compares type names.
    static bool SameText(QStringView a, QStringView b)
    {
        if (a.size() != b.size())
            return false;
        // Tags and type names are ASCII: compare those here, leave the rest to Qt.
        for (qsizetype i = 0; i < a.size(); ++i) {
            const char16_t x = a[i].unicode();
            const char16_t y = b[i].unicode();
            if (x == y)
                continue;
            if ((x | y) >= 128)
                return SameTextUnicode(a, b);
            const char16_t lower = x | 0x20;
            if (lower != (y | 0x20) || lower < u'a' || lower > u'z')
                return false;
        }
        return true;
    }

    // One table of entries serves as both: types by key, values by key.
    plistEntries types;
    plistValues values{types};
    QString name;
    int indexOf = -1;
    bool isArray = false;
    plistDict *parent = nullptr;
    int currentIndex = 0;
    bool eof = false;
    plistSearchMarks searched{types};

protected:
    // s without its leading characters below code 32.
    static QString StripAll(const QString &s);
    // Hands each line that Write writes, in UTF-8 and without its line end,
    // to sink; with
    // searchLines, a dict node's key lines are followed by their search mark.
    void WriteLines(int level, bool searchLines, const std::function<void(QByteArrayView)> &sink) const;
    bool TypeOK(const QString &key);
    // 2: no entry for the key; 1: the entry has this type; 0: another type.
    int CheckType(const QString &key, const QString &typeName);
    // Two digits for a calendar field.
    static QString MakeTwo(int n);

    // The child nodes of the dict and array entries, in the order they were
    // added, each beside its key in childrenNames (both from index 0). The
    // look-up index follows appends; any other change must clear it.
    std::vector<std::unique_ptr<plistDict>> children;
    QStringList childrenNames;
    plist *rootClass = nullptr;

private:
    friend class plistConversionCheck;
    friend class plistReader;
    friend class plistXmlReader;

    static bool SameTextUnicode(QStringView a, QStringView b);

    // Makes the node a fresh, empty node of this name and place in a tree.
    void Begin(const QString &key, bool isArray, plistDict *parent, plist *rootClass);
    void Store(const QString &key, const QString &typeName, const QString &value);
    double GetNumber(const QString &key);
    bool AppendScalar(const QString &typeName, const QString &value);
    plistDict *AppendNode(bool array);
    plistDict *AddNode(const QString &key, bool array);
    // A new child node for the entry of key, in the entry's place.
    plistDict *ReplaceNode(const QString &key, bool array);
    plistDict *MakeChild(const QString &key, bool array);
    void RemoveKey(const QString &key);
    // Element j takes key j - 1, for j from i + 1 to last; the key of last goes.
    void MoveElementsDown(int i, int last);
    void RemoveChildren(const QString &key);
    void BuildPath(plistDict *ancestor, const QString &pathSoFar);
    // The position in childrenNames of the child of key: the first exact
    // match, else the first that ignores letter case; -1 when none.
    qsizetype ChildPosition(const QString &key);
    qsizetype ExactChildPosition(const QString &key);
    plistChildIndex *ChildIndex();
    // The "elements" array of a list box's or pop-up menu's new entry.
    plistDict *NewListEntry(const QString &key, const QString &text);
    void StoreWindow(plistDict &entry, Window &w);
    static QString ControlKey(const QString &name, int index);
    static QString DateText(const Date &d);
    static QString ColorText(const Color &c);

    QString path;
    // Built at the first look-up in a node with many children.
    std::unique_ptr<plistChildIndex> childIndex;
};
