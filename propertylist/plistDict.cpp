// The node itself: its place in a tree, errors, and the string, integer and
// boolean values.

#include "plistDict.h"

#include "MsgBox.h"
#include "NumberText.h"
#include "plist.h"
#include "plistChildIndex.h"
#include "plistReader.h"
#include "plistTypeNames.h"

using namespace plistTypeNames;

plistDict::plistDict() = default;

plistDict::~plistDict()
{
    // Take the subtree apart without recursion: a deeply nested file must
    // not run the stack out.
    std::vector<std::unique_ptr<plistDict>> pending = std::move(children);
    // Each node's children are moved onto pending before the node is destroyed, so every
    // destructor that runs here finds an empty children list and never recurses.
    while (!pending.empty()) {
        std::unique_ptr<plistDict> node = std::move(pending.back());
        pending.pop_back();
        for (auto &child : node->children)
            pending.push_back(std::move(child));
        node->children.clear();
    }
}

// Resets the entry table and the node's name and place; indexOf goes back to -1.
void plistDict::Begin(const QString &key, bool isArray, plistDict *parent, plist *rootClass)
{
    types.Clear();
    name = key;
    this->parent = parent;
    this->rootClass = rootClass;
    this->isArray = isArray;
    indexOf = -1;
}

// With doRead false or a null stream only Begin runs; otherwise plistReader fills this node from
// the stream.
void plistDict::Load(TextInputStream *stream, const QString &key, bool isArray, plistDict *parent,
                     plist *rootClass, bool doRead)
{
    Begin(key, isArray, parent, rootClass);
    if (!doRead || !stream)
        return;
    plistReader(*stream).Read(*this);
}

// A node with no rootClass reports nothing. Each call overwrites the flag and message, so a later
// success clears an earlier failure. A message box appears only for failures in debug mode.
void plistDict::SetError(bool failed, const QString &message)
{
    if (!rootClass)
        return;
    rootClass->error = failed;
    rootClass->errorMessage = message;
    if (failed && rootClass->debug)
        MsgBox(message);
}

// Clears any earlier error first. Type names match ignoring case: a stored "String" checked
// against "string" gives 1.
int plistDict::CheckType(const QString &key, const QString &typeName)
{
    SetError(false, QString());
    const QString *stored = types.Lookup(key);
    if (!stored)
        return 2;
    if (SameText(*stored, typeName))
        return 1;
    SetError(true, "Type Mismatch: " + key + " is a " + *stored);
    return 0;
}

bool plistDict::TypeOK(const QString &key)
{
    const QString t = types.Value(key);
    // A dict or array entry has no scalar value, so asking for one is an error.
    if (isContainer(t)) {
        SetError(true, "Illegal Type: " + key + " is a " + t);
        return false;
    }
    return true;
}

bool plistDict::Exists(const QString &key) const
{
    return types.HasKey(key);
}

int plistDict::count() const
{
    return int(types.Count());
}

QString plistDict::GetType(const QString &key) const
{
    return types.Value(key);
}

// A missing key is first stored as a string entry holding the default, so the lookup below finds
// it. A dict or array entry yields the empty text.
QString plistDict::GetValue(const QString &key, const QString &defaultValue)
{
    if (!Exists(key))
        SetString(key, defaultValue);
    SetError(false, QString());
    if (const auto value = values.Lookup(key))
        return TypeOK(key) ? *value : QString();
    SetError(true, "Key " + key + " does not exist");
    return QString();
}

QString plistDict::GetValue(const QString &key)
{
    return GetValue(key, QString());
}

QString plistDict::GetString(const QString &key, const QString &defaultValue)
{
    return GetValue(key, defaultValue);
}

QString plistDict::GetString(const QString &key)
{
    return GetString(key, QString());
}

// The default is stored as an integer entry. A date entry reports a mismatch and returns -1, while
// a dict or array entry returns 0. Other texts are converted through CDbl, then ToInteger.
int plistDict::GetInteger(const QString &key, int defaultValue)
{
    if (!Exists(key))
        SetInteger(key, double(defaultValue));
    if (!TypeOK(key))
        return 0;
    if (SameText(GetType(key), u"date")) {
        SetError(true, "Type Mismatch: " + key + " is a date");
        return -1;
    }
    return ToInteger(CDbl(GetValue(key)));
}

int plistDict::GetInteger(const QString &key)
{
    return GetInteger(key, 0);
}

// Any entry whose type is not boolean fails with the empty result false. The value counts as true
// only when its text matches TrueText, ignoring case.
bool plistDict::GetBoolean(const QString &key, bool defaultValue)
{
    if (!Exists(key))
        SetBoolean(key, defaultValue);
    const QString typeName = GetType(key);
    if (!SameText(typeName, BooleanType)) {
        SetError(true, "Type Mismatch: " + key + " is a " + typeName);
        return false;
    }
    return SameText(values.Value(key), TrueText);
}

bool plistDict::GetBoolean(const QString &key)
{
    // The one-argument form defaults to true, not false.
    return GetBoolean(key, true);
}

// An entry of another type is left untouched. A new or same-typed entry gets the value, and its
// search mark is reset so a later search sees it again.
void plistDict::Store(const QString &key, const QString &typeName, const QString &value)
{
    if (CheckType(key, typeName) == 0)
        return;
    types.Set(key, typeName);
    values.Set(key, value);
    searched.Set(key, false);
}

void plistDict::SetString(const QString &key, const QString &value)
{
    Store(key, StringType, value);
}

void plistDict::SetInteger(const QString &key, double value)
{
    Store(key, IntegerType, Format(value, QStringLiteral("-#")));
}

void plistDict::SetBoolean(const QString &key, bool value)
{
    Store(key, BooleanType, value ? TrueText : FalseText);
}

bool plistDict::SameTextUnicode(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Only leading control characters go: "\t\tab c" gives "ab c", and a leading space stays.
QString plistDict::StripAll(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i].unicode() < 32)
        ++i;
    return s.mid(i);
}
