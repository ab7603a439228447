// The tree: child nodes, arrays and their elements, removal, the cursor and
// paths.

#include "plistDict.h"

#include "NumberText.h"
#include "plistChildIndex.h"
#include "plistTypeNames.h"

using namespace plistTypeNames;

// Returns null for 16 children or fewer, and callers then scan childrenNames in order. Above that,
// the index is created on first use and kept in childIndex.
plistChildIndex *plistDict::ChildIndex()
{
    // A few children are searched directly, without an index to keep.
    if (childrenNames.size() <= 16)
        return nullptr;
    if (!childIndex)
        childIndex = std::make_unique<plistChildIndex>();
    return childIndex.get();
}

// Returns the position of the first child whose name matches key exactly, or -1.
qsizetype plistDict::ExactChildPosition(const QString &key)
{
    plistChildIndex *index = ChildIndex();
    return index ? index->Exact(childrenNames, key) : childrenNames.indexOf(key);
}

qsizetype plistDict::ChildPosition(const QString &key)
{
    // An exact match first, so that keys that differ only in letter case
    // each find their own child.
    const qsizetype exact = ExactChildPosition(key);
    if (exact >= 0)
        return exact;
    if (plistChildIndex *index = ChildIndex())
        return index->IgnoringCase(childrenNames, key);
    for (qsizetype i = 0; i < childrenNames.size(); ++i)
        if (SameText(childrenNames[i], key))
            return i;
    return -1;
}

// Returns the first child found under key, or adds a new dict child there. So merely reading a
// missing key adds it. Returns null when the key already holds a plain value, because AddNode
// refuses any key present in types.
plistDict *plistDict::child(const QString &key)
{
    const qsizetype at = ChildPosition(key);
    return at >= 0 ? children[at].get() : AddNode(key, false);
}

// Finds the element whose key is the decimal text of i. Unlike child(), it never adds one and
// returns null when absent.
plistDict *plistDict::index(int i)
{
    const qsizetype at = ExactChildPosition(QString::number(i));
    return at >= 0 ? children[at].get() : nullptr;
}

// children and childrenNames grow together, so position n in one always belongs to position n in
// the other. ChildPosition and the writer's ChildFinder rely on that.
plistDict *plistDict::MakeChild(const QString &key, bool array)
{
    auto node = std::make_unique<plistDict>();
    node->name = key;
    node->isArray = array;
    node->parent = this;
    node->rootClass = rootClass;
    children.push_back(std::move(node));
    childrenNames.append(key);
    return children.back().get();
}

// Fails, with an error set and null returned, when key is present in types under any type.
// Otherwise it records the node's type and adds the child.
plistDict *plistDict::AddNode(const QString &key, bool array)
{
    SetError(false, QString());
    if (types.HasKey(key)) {
        SetError(true, (array ? "Array exists: " : "Child exists: ") + key + " already exists");
        return nullptr;
    }
    types.Set(key, array ? ArrayType : DictType);
    plistDict *made = MakeChild(key, array);
    searched.Set(key, false);
    return made;
}

// Unlike AddNode, this overwrites: it drops the key's children and scalar value and makes a new
// child. types.Set on an existing key is what keeps its place among the entries.
plistDict *plistDict::ReplaceNode(const QString &key, bool array)
{
    SetError(false, QString());
    RemoveChildren(key);
    values.Remove(key);
    types.Set(key, array ? ArrayType : DictType);
    searched.Set(key, false);
    return MakeChild(key, array);
}

void plistDict::AddChild(const QString &key)
{
    AddNode(key, false);
}

bool plistDict::AddArray(const QString &key)
{
    return AddNode(key, true) != nullptr;
}

bool plistDict::CheckArray()
{
    // The error is cleared first, so a success leaves no earlier error behind.
    SetError(false, QString());
    if (isArray)
        return true;
    SetError(true, name + " is not an array");
    return false;
}

bool plistDict::AppendScalar(const QString &typeName, const QString &value)
{
    if (!CheckArray())
        return false;
    // The new key is the element count: an array holding "0", "1" and "2" gets "3". indexOf keeps
    // that index.
    indexOf = count();
    const QString key = QString::number(indexOf);
    types.Set(key, typeName);
    values.Set(key, value);
    return true;
}

plistDict *plistDict::AppendNode(bool array)
{
    if (!CheckArray())
        return nullptr;
    indexOf = count();
    const QString key = QString::number(indexOf);
    types.Set(key, array ? ArrayType : DictType);
    return MakeChild(key, array);
}

void plistDict::AppendInteger(int value)
{
    AppendScalar(IntegerType, QString::number(value));
}

void plistDict::AppendBoolean(bool value)
{
    AppendScalar(BooleanType, value ? TrueText : FalseText);
}

void plistDict::AppendDouble(double value)
{
    AppendScalar(QStringLiteral("double"), Str(value));
}

void plistDict::AppendString(const QString &value)
{
    AppendScalar(StringType, value);
}

void plistDict::AppendData(const QString &value)
{
    AppendScalar(DataType, value);
}

void plistDict::AppendDate(const Date &value)
{
    AppendScalar(DateType, DateText(value));
}

void plistDict::AppendColor(const Color &value)
{
    // A colour is stored under the string type, as six hex digits.
    AppendScalar(StringType, ColorText(value));
}

void plistDict::AppendDict()
{
    AppendNode(false);
}

void plistDict::AppendArray()
{
    AppendNode(true);
}

// Removes every child named exactly key. It walks backwards so a removal does not shift the
// entries still to be visited. The child index is cleared because the positions it holds change.
void plistDict::RemoveChildren(const QString &key)
{
    if (childIndex)
        childIndex->Clear();
    for (qsizetype i = childrenNames.size() - 1; i >= 0; --i) {
        if (childrenNames[i] == key) {
            childrenNames.removeAt(i);
            children.erase(children.begin() + i);
        }
    }
}

void plistDict::RemoveKey(const QString &key)
{
    values.Remove(key);
    types.Remove(key);
    // Every child of the key goes with it: one left behind would be found by
    // child() and never written.
    RemoveChildren(key);
}

// Example: in an array of 4, removing 1 moves elements 2 and 3 to keys 1 and 2, and their child
// nodes are renamed to match. An index out of range sets "Subscript out of range" and changes
// nothing.
void plistDict::Remove(int i)
{
    if (!CheckArray())
        return;
    const int last = count() - 1;
    if (i < 0 || i > last) {
        SetError(true, QStringLiteral("Subscript out of range"));
        return;
    }
    RemoveChildren(QString::number(i));
    // Each element takes the place of the one before it, so the keys keep
    // their places in the node's order and stay in index order: all in one
    // move when the keys are the positions, as in an array that was read or
    // appended to, else key by key.
    if (!types.RemoveMovingDown(i))
        MoveElementsDown(i, last);
    if (childIndex)
        childIndex->Clear();
    for (qsizetype c = 0; c < childrenNames.size(); ++c) {
        bool isNumber = false;
        const int n = childrenNames[c].toInt(&isNumber);
        // Only names in canonical decimal form between i+1 and last are renamed, so a name such as
        // "02" keeps its name.
        if (isNumber && n > i && n <= last && childrenNames[c] == QString::number(n)) {
            childrenNames[c] = QString::number(n - 1);
            children[c]->name = childrenNames[c];
        }
    }
}

void plistDict::MoveElementsDown(int i, int last)
{
    for (int j = i + 1; j <= last; ++j) {
        const QString from = QString::number(j);
        const QString to = QString::number(j - 1);
        const QString *stored = types.Lookup(from);
        // When the element above has no entry, the one below is cleared, leaving no stale entry in
        // its place.
        if (!stored) {
            types.Remove(to);
            values.Remove(to);
            continue;
        }
        types.Set(to, QString(*stored));
        if (const auto value = values.Lookup(from))
            values.Set(to, *value);
        else
            values.Remove(to);
    }
    const QString lastKey = QString::number(last);
    types.Remove(lastKey);
    values.Remove(lastKey);
}

// Numeric text, such as "2" or "2.0", removes an array element by index. Any other text removes a
// key.
void plistDict::Remove(const QString &keyOrIndex)
{
    if (IsNumeric(keyOrIndex))
        Remove(ToInteger(CDbl(keyOrIndex)));
    else
        RemoveKey(keyOrIndex);
}

void plistDict::MoveFirst()
{
    currentIndex = 0;
    eof = false;
}

void plistDict::MoveNext()
{
    // Stepping past the last entry wraps the cursor to 0 and sets eof. That also happens on the
    // first step in an empty node.
    ++currentIndex;
    if (currentIndex > count() - 1) {
        currentIndex = 0;
        eof = true;
    }
}

// For an empty node this gives -1, and CurrentKey then sets eof and returns an empty key.
void plistDict::MoveLast()
{
    currentIndex = count() - 1;
}

QString plistDict::CurrentKey()
{
    if (currentIndex >= 0 && currentIndex < count())
        return types.Key(currentIndex);
    eof = true;
    currentIndex = 0;
    return QString();
}

// Example: node "b" under "a" under "root" gives ":root:a:b". The result is also kept in path.
QString plistDict::AbsolutePath()
{
    path = ":" + name;
    if (parent)
        BuildPath(parent, path);
    return path;
}

void plistDict::BuildPath(plistDict *ancestor, const QString &pathSoFar)
{
    // Up the ancestors in a loop, not by recursion: any depth of tree works.
    QStringList names;
    for (plistDict *node = ancestor; node; node = node->parent) {
        // The climb stops at the first ancestor named "root" in any letter case and writes it as
        // "root". Ancestors above it are left out.
        if (SameText(node->name, u"root")) {
            names.append(QStringLiteral("root"));
            break;
        }
        names.append(node->name);
    }
    QString built;
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        built += ":" + names[i];
    path = built + pathSoFar;
}
