#include "plistDict.h"

#include "CheckBox.h"
#include "Clipboard.h"
#include "Listbox.h"
#include "MsgBox.h"
#include "NumberText.h"
#include "plist.h"
#include "plistReader.h"
#include "PopupMenu.h"
#include "RadioButton.h"
#include "StaticText.h"
#include "TextField.h"
#include "TextOutputStream.h"
#include "Window.h"

#include <algorithm>
#include <QHash>

namespace {

const QString StringType = QStringLiteral("string");
const QString IntegerType = QStringLiteral("integer");
const QString BooleanType = QStringLiteral("boolean");
const QString TrueText = QStringLiteral("true");
const QString FalseText = QStringLiteral("false");
const QString RealType = QStringLiteral("real");
const QString DateType = QStringLiteral("date");
const QString DataType = QStringLiteral("data");
const QString DictType = QStringLiteral("dict");
const QString ArrayType = QStringLiteral("array");

bool isContainer(QStringView typeName)
{
    return plistDict::SameText(typeName, u"dict") || plistDict::SameText(typeName, u"array");
}

// A line being put together for the writer: plain appends into storage
// that is kept from line to line.
class LineBuffer
{
public:
    void clear() { size_ = 0; }
    QStringView view() const { return QStringView(text_.constData(), size_); }

    void append(QStringView piece)
    {
        if (size_ + piece.size() > text_.size())
            text_.resize(std::max(size_ + piece.size(), 2 * text_.size() + 64));
        std::copy(piece.begin(), piece.end(), text_.data() + size_);
        size_ += piece.size();
    }

    // The value with "<" and ">" written as "&lt;" and "&gt;".
    void appendEscaped(QStringView value)
    {
        if (!value.contains(u'<') && !value.contains(u'>')) {
            append(value);
            return;
        }
        qsizetype from = 0;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const char16_t c = value[i].unicode();
            if (c != u'<' && c != u'>')
                continue;
            append(value.mid(from, i - from));
            append(c == u'<' ? u"&lt;" : u"&gt;");
            from = i + 1;
        }
        append(value.mid(from));
    }

private:
    QString text_;
    qsizetype size_ = 0;
};

// Finds the children of a key. Small nodes are searched directly; a large
// one gets an index at its first look-up, so that writing stays linear.
class ChildFinder
{
public:
    ChildFinder(const std::vector<std::unique_ptr<plistDict>> &children, const QStringList &names)
        : children_(children), names_(names)
    {
    }

    void find(const QString &key, std::vector<const plistDict *> &found)
    {
        found.clear();
        if (names_.size() <= 16) {
            for (qsizetype i = 0; i < names_.size(); ++i)
                if (names_[i] == key)
                    found.push_back(children_[i].get());
            return;
        }
        if (next_.empty())
            buildIndex();
        for (qsizetype i = first_.value(key, -1); i >= 0; i = next_[i])
            found.push_back(children_[i].get());
    }

private:
    void buildIndex()
    {
        next_.assign(names_.size(), -1);
        first_.reserve(names_.size());
        for (qsizetype i = names_.size() - 1; i >= 0; --i) {
            auto it = first_.find(names_[i]);
            if (it == first_.end()) {
                first_.insert(names_[i], i);
            } else {
                next_[i] = it.value();
                it.value() = i;
            }
        }
    }

    const std::vector<std::unique_ptr<plistDict>> &children_;
    const QStringList &names_;
    QHash<QString, qsizetype> first_;
    std::vector<qsizetype> next_;
};

} // namespace

plistDict::plistDict() = default;

plistDict::~plistDict()
{
    // Take the subtree apart without recursion: a deeply nested file must
    // not run the stack out.
    std::vector<std::unique_ptr<plistDict>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<plistDict> node = std::move(pending.back());
        pending.pop_back();
        for (auto &child : node->children)
            pending.push_back(std::move(child));
        node->children.clear();
    }
}

void plistDict::Begin(const QString &key, bool isArray, plistDict *parent, plist *rootClass)
{
    values = Dictionary<QString>();
    types = Dictionary<QString>();
    name = key;
    this->parent = parent;
    this->rootClass = rootClass;
    this->isArray = isArray;
    indexOf = -1;
}

void plistDict::Load(TextInputStream *stream, const QString &key, bool isArray, plistDict *parent,
                     plist *rootClass, bool doRead)
{
    Begin(key, isArray, parent, rootClass);
    if (!doRead || !stream)
        return;
    plistReader(*stream).Read(*this);
}

void plistDict::Write(TextOutputStream &out, int level) const
{
    WriteLines(level, false, [&out](QStringView line) { out.WriteLine(line); });
}

void plistDict::WriteLines(int level, bool searchLines, const std::function<void(QStringView)> &sink) const
{
    // Nodes waiting for their remaining entries; an explicit stack instead of
    // recursion, so that any depth of nesting can be written.
    struct Frame
    {
        const plistDict *node;
        int level;
        const char16_t *closeTag; // written at level - 1 when the node is done
        qsizetype entry = 0;
        qsizetype value = 0; // where the next value text is likely to stand
        ChildFinder finder;
        std::vector<const plistDict *> pendingChildren;
        size_t nextChild = 0;
        bool arrayEntry = false;
    };
    std::vector<std::unique_ptr<Frame>> stack;
    auto push = [&stack](const plistDict *node, int level, const char16_t *closeTag) {
        stack.push_back(std::unique_ptr<Frame>(new Frame{
            node, level, closeTag, 0, 0, ChildFinder(node->children, node->childrenNames), {}, 0, false}));
    };

    LineBuffer line;
    QString tabs;
    auto start = [&line, &tabs](int level) {
        line.clear();
        if (level <= 0)
            return;
        if (tabs.size() < level)
            tabs.fill(u'\t', level);
        line.append(QStringView(tabs).left(level));
    };
    auto startWith = [&](int level, QStringView text) {
        start(level);
        line.append(text);
    };

    push(this, level, nullptr);
    while (!stack.empty()) {
        Frame &f = *stack.back();
        if (f.nextChild < f.pendingChildren.size()) {
            const plistDict *child = f.pendingChildren[f.nextChild++];
            if (child->count() == 0) {
                startWith(f.level, f.arrayEntry ? u"<array/>" : u"<dict/>");
                sink(line.view());
                continue;
            }
            startWith(f.level, f.arrayEntry ? u"<array>" : u"<dict>");
            sink(line.view());
            push(child, f.level + 1, f.arrayEntry ? u"</array>" : u"</dict>");
            continue;
        }
        if (f.entry >= f.node->types.Count()) {
            if (f.closeTag) {
                startWith(f.level - 1, f.closeTag);
                sink(line.view());
            }
            stack.pop_back();
            continue;
        }

        const QString &key = f.node->types.Key(f.entry);
        const QString &typeName = f.node->types.ValueAt(f.entry);
        ++f.entry;
        if (!f.node->isArray) {
            startWith(f.level, u"<key>");
            line.append(key);
            line.append(u"</key>");
            sink(line.view());
            if (searchLines) {
                startWith(f.level, f.node->searched.HasKey(key) ? u"<search/>" : u"<nosearch/>");
                sink(line.view());
            }
        }
        if (isContainer(typeName)) {
            f.arrayEntry = SameText(typeName, u"array");
            f.finder.find(key, f.pendingChildren);
            f.nextChild = 0;
            continue;
        }
        // Values mostly stand in the order of the entries: try the next one
        // before looking the key up.
        const Dictionary<QString> &values = f.node->values;
        const qsizetype at =
            f.value < values.Count() && values.Key(f.value) == key ? f.value : values.IndexOf(key);
        const QStringView text = at >= 0 ? QStringView(values.ValueAt(at)) : QStringView();
        f.value = at + 1;
        if (SameText(typeName, u"data")) {
            startWith(f.level, u"<data>");
            sink(line.view());
            start(f.level);
            line.appendEscaped(text);
            sink(line.view());
            startWith(f.level, u"</data>");
            sink(line.view());
        } else if (SameText(typeName, u"boolean")) {
            startWith(f.level, SameText(text, u"true") ? u"<true/>" : u"<false/>");
            sink(line.view());
        } else {
            startWith(f.level, u"<");
            line.append(typeName);
            line.append(u">");
            line.appendEscaped(text);
            line.append(u"</");
            line.append(typeName);
            line.append(u">");
            sink(line.view());
        }
    }
}

void plistDict::SetError(bool failed, const QString &message)
{
    if (!rootClass)
        return;
    rootClass->error = failed;
    rootClass->errorMessage = message;
    if (failed && rootClass->debug)
        MsgBox(message);
}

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

QString plistDict::GetValue(const QString &key, const QString &defaultValue)
{
    if (!Exists(key))
        SetString(key, defaultValue);
    SetError(false, QString());
    if (const QString *value = values.Lookup(key))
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
    return GetBoolean(key, true);
}

void plistDict::Store(const QString &key, const QString &typeName, const QString &value)
{
    if (CheckType(key, typeName) == 0)
        return;
    values.Set(key, value);
    types.Set(key, typeName);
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

QString plistDict::BracketsToCode(const QString &s)
{
    if (!s.contains(u'<') && !s.contains(u'>'))
        return s;
    LineBuffer escaped;
    escaped.appendEscaped(s);
    return escaped.view().toString();
}

QString plistDict::CodeToBrackets(const QString &s)
{
    return std::find(s.begin(), s.end(), u'&') != s.end() ? CodeToBrackets(QStringView(s)) : s;
}

QString plistDict::CodeToBrackets(QStringView s)
{
    if (std::find(s.begin(), s.end(), u'&') == s.end())
        return s.toString();
    // One pass: replacing "&lt;" first and then "&gt;" gives the same, as
    // neither replacement can make the other's code.
    QString decoded(s.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(decoded.data());
    char16_t *const begin = out;
    const char16_t *p = s.utf16();
    const char16_t *const end = p + s.size();
    while (p < end) {
        if (p[0] == u'&' && end - p >= 4 && (p[1] == u'l' || p[1] == u'g') && p[2] == u't' && p[3] == u';') {
            *out++ = p[1] == u'l' ? u'<' : u'>';
            p += 4;
        } else {
            *out++ = *p++;
        }
    }
    decoded.resize(out - begin);
    return decoded;
}

bool plistDict::SameTextUnicode(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString plistDict::StripAll(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i].unicode() < 32)
        ++i;
    return s.mid(i);
}

// Reals, dates, data and colours.

void plistDict::SetDouble(const QString &key, double value)
{
    Store(key, RealType, Str(value));
}

void plistDict::SetReal(const QString &key, double value)
{
    SetDouble(key, value);
}

double plistDict::GetNumber(const QString &key)
{
    if (!TypeOK(key))
        return 0.0;
    if (SameText(GetType(key), DateType)) {
        SetError(true, "Type Mismatch: " + key + " is a date");
        return -1.0;
    }
    return CDbl(GetValue(key));
}

double plistDict::GetDouble(const QString &key, double defaultValue)
{
    if (!Exists(key))
        SetDouble(key, defaultValue);
    return GetNumber(key);
}

double plistDict::GetDouble(const QString &key)
{
    return GetDouble(key, 0.0);
}

double plistDict::GetReal(const QString &key, double defaultValue)
{
    if (!Exists(key))
        SetReal(key, defaultValue);
    return GetNumber(key);
}

double plistDict::GetReal(const QString &key)
{
    return GetReal(key, 0.0);
}

void plistDict::SetData(const QString &key, const QString &text)
{
    // A dict or array turned into data no longer has a child: one left behind
    // would be found by child() yet never written.
    if (isContainer(types.Value(key)))
        RemoveChildren(key);
    values.Set(key, text);
    types.Set(key, DataType);
    searched.Set(key, false);
}

QString plistDict::GetData(const QString &key, const QString &defaultValue)
{
    return GetValue(key, defaultValue);
}

QString plistDict::GetData(const QString &key)
{
    return GetData(key, QString());
}

QString plistDict::MakeTwo(int n)
{
    return n < 10 ? "0" + QString::number(n) : QString::number(n);
}

QString plistDict::DateText(const Date &d)
{
    return QString::number(d.Year()) + "-" + MakeTwo(d.Month()) + "-" + MakeTwo(d.Day()) + "T" +
           MakeTwo(d.Hour()) + ":" + MakeTwo(d.Minute()) + ":" + MakeTwo(d.Second()) + "Z";
}

void plistDict::SetDate(const QString &key, const Date &value)
{
    Store(key, DateType, DateText(value));
}

std::optional<Date> plistDict::GetDate(const QString &key, const Date &defaultValue)
{
    if (!Exists(key))
        SetDate(key, defaultValue);
    if (!TypeOK(key))
        return std::nullopt;
    Date date;
    const QString s = GetValue(key);
    QString datePart = s;
    QString timePart;
    const qsizetype t = s.indexOf(u'T', 0, Qt::CaseInsensitive);
    if (t >= 0) {
        datePart = s.left(t);
        timePart = s.mid(t + 1);
        if (timePart.endsWith(u'Z', Qt::CaseInsensitive))
            timePart.chop(1);
    }
    const QStringList fields = datePart.split(u'-');
    const QString month = fields.value(1), day = fields.value(2), year = fields.value(0);
    if (!ParseDate(month + "/" + day + "/" + year, date)) {
        SetError(true, "Could not create date object from " + key + "(" + s + ")");
        return date;
    }
    if (!timePart.isEmpty()) {
        const QStringList time = timePart.split(u':');
        date.SetHour(ToInteger(CDbl(time.value(0))));
        date.SetMinute(ToInteger(CDbl(time.value(1))));
        date.SetSecond(ToInteger(CDbl(time.value(2))));
    }
    return date;
}

std::optional<Date> plistDict::GetDate(const QString &key)
{
    return GetDate(key, Date());
}

QString plistDict::ColorText(const Color &c)
{
    return QStringLiteral("%1%2%3")
        .arg(c.Red(), 2, 16, QLatin1Char('0'))
        .arg(c.Green(), 2, 16, QLatin1Char('0'))
        .arg(c.Blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

void plistDict::SetColor(const QString &key, const Color &value)
{
    Store(key, StringType, ColorText(value));
}

Color plistDict::GetColor(const QString &key, const Color &defaultValue)
{
    if (!Exists(key))
        SetColor(key, defaultValue);
    const QString typeName = GetType(key);
    if (!SameText(typeName, StringType)) {
        SetError(true, "Type Mismatch: " + key + " is a " + typeName);
        return Color();
    }
    const QString s = GetValue(key);
    auto component = [](const QString &hex) { return ToInteger(CDbl("&h" + hex)); };
    return Color(component(s.mid(0, 2)), component(s.mid(2, 2)), component(s.right(2)));
}

Color plistDict::GetColor(const QString &key)
{
    return GetColor(key, Color());
}

// Tree structure, arrays and cursor.

plistDict *plistDict::child(const QString &key)
{
    // An exact match first, so that keys that differ only in letter case
    // each find their own child.
    const qsizetype exact = childrenNames.indexOf(key);
    if (exact >= 0)
        return children[exact].get();
    for (qsizetype i = 0; i < childrenNames.size(); ++i)
        if (SameText(childrenNames[i], key))
            return children[i].get();
    AddChild(key);
    const qsizetype added = childrenNames.indexOf(key);
    return added >= 0 ? children[added].get() : nullptr;
}

plistDict *plistDict::index(int i)
{
    const qsizetype at = childrenNames.indexOf(QString::number(i));
    return at >= 0 ? children[at].get() : nullptr;
}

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

void plistDict::RemoveChildren(const QString &key)
{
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
    // their places in the node's order and stay in index order.
    for (int j = i + 1; j <= last; ++j) {
        const QString from = QString::number(j);
        const QString to = QString::number(j - 1);
        const QString *stored = types.Lookup(from);
        if (!stored) {
            types.Remove(to);
            values.Remove(to);
            continue;
        }
        types.Set(to, QString(*stored));
        if (const QString *value = values.Lookup(from))
            values.Set(to, *value);
        else
            values.Remove(to);
    }
    const QString lastKey = QString::number(last);
    types.Remove(lastKey);
    values.Remove(lastKey);
    for (qsizetype c = 0; c < childrenNames.size(); ++c) {
        bool isNumber = false;
        const int n = childrenNames[c].toInt(&isNumber);
        if (isNumber && n > i && n <= last && childrenNames[c] == QString::number(n)) {
            childrenNames[c] = QString::number(n - 1);
            children[c]->name = childrenNames[c];
        }
    }
}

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
    ++currentIndex;
    if (currentIndex > count() - 1) {
        currentIndex = 0;
        eof = true;
    }
}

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

// Debugging dump.

QString plistDict::DumpText(int level) const
{
    QString text;
    WriteLines(level, true, [&text](QStringView line) {
        text.append(line);
        text.append(u'\r');
    });
    return text;
}

void plistDict::Dump(int level)
{
    Clipboard clipboard;
    clipboard.SetText(clipboard.Text() + DumpText(level));
    clipboard.Close();
}

// Windows and controls.

QString plistDict::ControlKey(const QString &name, int index)
{
    return name + "." + QString::number(index);
}

void plistDict::StoreWindow(plistDict &entry, Window &w)
{
    entry.SetString(QStringLiteral("windowName"), w.Title());
    const QString posKey = QStringLiteral("WindowPos");
    if (!entry.Exists(posKey))
        entry.AddChild(posKey);
    plistDict *pos = entry.child(posKey);
    if (!pos)
        return;
    pos->SetInteger(QStringLiteral("left"), w.Left());
    pos->SetInteger(QStringLiteral("top"), w.Top());
    pos->SetInteger(QStringLiteral("width"), w.Width());
    pos->SetInteger(QStringLiteral("height"), w.Height());
}

void plistDict::SetWindow(const QString &key, Window &w)
{
    if (!Exists(key))
        AddChild(key);
    searched.Set(key, false);
    if (plistDict *entry = child(key))
        StoreWindow(*entry, w);
}

void plistDict::GetWindow(const QString &key, Window &w)
{
    if (!Exists(key))
        SetWindow(key, w);
    plistDict *entry = child(key);
    if (!entry)
        return;
    w.SetTitle(entry->GetString(QStringLiteral("windowName")));
    plistDict *pos = entry->child(QStringLiteral("WindowPos"));
    if (!pos)
        return;
    w.SetLeft(pos->GetInteger(QStringLiteral("left")));
    w.SetTop(pos->GetInteger(QStringLiteral("top")));
    w.SetWidth(pos->GetInteger(QStringLiteral("width")));
    w.SetHeight(pos->GetInteger(QStringLiteral("height")));
}

void plistDict::AppendWindow(Window &w)
{
    if (plistDict *element = AppendNode(false))
        StoreWindow(*element, w);
}

plistDict *plistDict::NewListEntry(const QString &key, const QString &text)
{
    if (Exists(key))
        RemoveKey(key);
    AddChild(key);
    searched.Set(key, false);
    plistDict *entry = child(key);
    if (!entry)
        return nullptr;
    entry->SetString(QStringLiteral("default"), text);
    const QString elements = QStringLiteral("elements");
    return entry->AddArray(elements) ? entry->child(elements) : nullptr;
}

void plistDict::SetListbox(Listbox &lb)
{
    plistDict *elements = NewListEntry(ControlKey(lb.Name(), lb.Index()), lb.Text());
    if (!elements)
        return;
    const int columns = lb.ColumnCount();
    for (int row = 0; row < lb.ListCount(); ++row) {
        if (columns <= 1) {
            elements->AppendString(lb.List(row));
            continue;
        }
        elements->AppendArray();
        if (plistDict *cells = elements->index(row))
            for (int column = 0; column < columns; ++column)
                cells->AppendString(lb.Cell(row, column));
    }
}

void plistDict::SetPopup(PopupMenu &pm)
{
    plistDict *elements = NewListEntry(ControlKey(pm.Name(), pm.Index()), pm.Text());
    if (!elements)
        return;
    for (int row = 0; row < pm.ListCount(); ++row)
        elements->AppendString(pm.List(row));
}

void plistDict::GetListbox(Listbox &lb, bool select)
{
    const QString key = ControlKey(lb.Name(), lb.Index());
    if (!Exists(key))
        SetListbox(lb);
    plistDict *entry = child(key);
    if (!entry)
        return;
    const QString stored = entry->GetString(QStringLiteral("default"));
    plistDict *elements = entry->child(QStringLiteral("elements"));
    if (!elements)
        return;
    // The count is taken once: reading an element that is missing adds it.
    const int n = elements->count();
    for (int i = 0; i < n; ++i) {
        // Each stored row goes into the row just added, also when the list
        // box held rows before.
        lb.AddRow(QString());
        const int row = lb.ListCount() - 1;
        plistDict *cells = lb.ColumnCount() < 2 ? nullptr : elements->index(i);
        if (cells) {
            const int cellCount = cells->count();
            for (int c = 0; c < cellCount && c < lb.ColumnCount(); ++c)
                lb.SetCell(row, c, cells->GetString(QString::number(c)));
        } else {
            lb.SetCell(row, 0, elements->GetString(QString::number(i)));
        }
        if (select && SameText(lb.List(row), stored))
            lb.SetListIndex(row);
    }
}

void plistDict::GetPopup(PopupMenu &pm, bool select)
{
    const QString key = ControlKey(pm.Name(), pm.Index());
    if (!Exists(key))
        SetPopup(pm);
    plistDict *entry = child(key);
    if (!entry)
        return;
    const QString stored = entry->GetString(QStringLiteral("default"));
    plistDict *elements = entry->child(QStringLiteral("elements"));
    if (!elements)
        return;
    const int n = elements->count();
    for (int i = 0; i < n; ++i) {
        const QString t = elements->GetString(QString::number(i));
        pm.AddRow(t);
        if (select && SameText(t, stored))
            pm.SetListIndex(pm.ListCount() - 1);
    }
}

void plistDict::AppendListbox(Listbox &lb)
{
    if (CheckArray())
        SetListbox(lb);
}

void plistDict::AppendPopup(PopupMenu &pm)
{
    if (CheckArray())
        SetPopup(pm);
}

namespace {

// The range of list to store: a first index beyond the list starts at 0, a
// last index beyond it stops at its end.
std::pair<int, int> listRange(const QStringList &list, int first, int last)
{
    const int top = int(list.size()) - 1;
    if (first > top || first < 0)
        first = 0;
    if (last > top)
        last = top;
    return {first, last};
}

void appendTexts(plistDict &array, const QStringList &list, int first, int last)
{
    const auto [from, to] = listRange(list, first, last);
    for (int i = from; i <= to; ++i)
        array.AppendString(list[i]);
}

} // namespace

void plistDict::SetList(const QString &key, const QStringList &list, int first, int last)
{
    if (Exists(key))
        RemoveKey(key);
    if (!AddArray(key))
        return;
    searched.Set(key, false);
    if (plistDict *array = child(key))
        appendTexts(*array, list, first, last);
}

void plistDict::GetList(const QString &key, QStringList &list, int mode)
{
    QStringList texts;
    if (mode != 0)
        texts.append(QString());
    if (plistDict *array = child(key)) {
        const int n = array->count();
        for (int i = 0; i < n; ++i)
            texts.append(array->GetString(QString::number(i)));
    }
    list = texts;
}

void plistDict::AppendList(const QStringList &list, int first, int last)
{
    if (plistDict *array = AppendNode(true))
        appendTexts(*array, list, first, last);
}

void plistDict::SetEditField(EditField &field)
{
    SetString(field.Name(), field.Text());
}

void plistDict::GetEditField(EditField &field)
{
    field.SetText(GetString(field.Name(), field.Text()));
}

void plistDict::SetCheckbox(CheckBox &box)
{
    SetBoolean(box.Name(), box.Value());
}

void plistDict::GetCheckbox(CheckBox &box)
{
    box.SetValue(GetBoolean(box.Name(), box.Value()));
}

void plistDict::SetStaticText(StaticText &label)
{
    SetString(label.Name(), label.Caption());
}

void plistDict::GetStaticText(StaticText &label)
{
    label.SetCaption(GetString(label.Name(), label.Caption()));
}

void plistDict::SetRadio(RadioButton &button)
{
    SetBoolean(button.Name(), button.Value());
}

void plistDict::GetRadio(RadioButton &button)
{
    button.SetValue(GetBoolean(button.Name(), button.Value()));
}
