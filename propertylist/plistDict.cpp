#include "plistDict.h"

#include "MsgBox.h"
#include "NumberText.h"
#include "plist.h"
#include "plistReader.h"
#include "TextOutputStream.h"

#include <QHash>

namespace {

const QString StringType = QStringLiteral("string");
const QString IntegerType = QStringLiteral("integer");
const QString BooleanType = QStringLiteral("boolean");
const QString TrueText = QStringLiteral("true");
const QString FalseText = QStringLiteral("false");

bool isContainer(QStringView typeName)
{
    return plistDict::SameText(typeName, u"dict") || plistDict::SameText(typeName, u"array");
}

void appendEscaped(QString &line, QStringView value)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (c != u'<' && c != u'>')
            continue;
        line.append(value.mid(from, i - from));
        line.append(c == u'<' ? u"&lt;" : u"&gt;");
        from = i + 1;
    }
    line.append(value.mid(from));
}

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
    WriteLines(level, [&out](QStringView line) { out.WriteLine(line); });
}

void plistDict::WriteLines(int level, const std::function<void(QStringView)> &sink) const
{
    // Nodes waiting for their remaining entries; an explicit stack instead of
    // recursion, so that any depth of nesting can be written.
    struct Frame
    {
        const plistDict *node;
        int level;
        const char16_t *closeTag; // written at level - 1 when the node is done
        qsizetype entry = 0;
        ChildFinder finder;
        std::vector<const plistDict *> pendingChildren;
        size_t nextChild = 0;
        bool arrayEntry = false;
    };
    std::vector<std::unique_ptr<Frame>> stack;
    auto push = [&stack](const plistDict *node, int level, const char16_t *closeTag) {
        stack.push_back(std::unique_ptr<Frame>(new Frame{
            node, level, closeTag, 0, ChildFinder(node->children, node->childrenNames), {}, 0, false}));
    };

    QString line;
    QString tabs;
    auto start = [&line, &tabs](int level) {
        line.resize(0);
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
                sink(line);
                continue;
            }
            startWith(f.level, f.arrayEntry ? u"<array>" : u"<dict>");
            sink(line);
            push(child, f.level + 1, f.arrayEntry ? u"</array>" : u"</dict>");
            continue;
        }
        if (f.entry >= f.node->types.Count()) {
            if (f.closeTag) {
                startWith(f.level - 1, f.closeTag);
                sink(line);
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
            sink(line);
        }
        if (isContainer(typeName)) {
            f.arrayEntry = SameText(typeName, u"array");
            f.finder.find(key, f.pendingChildren);
            f.nextChild = 0;
            continue;
        }
        const QString *value = f.node->values.Lookup(key);
        const QStringView text = value ? QStringView(*value) : QStringView();
        if (SameText(typeName, u"data")) {
            startWith(f.level, u"<data>");
            sink(line);
            start(f.level);
            appendEscaped(line, text);
            sink(line);
            startWith(f.level, u"</data>");
            sink(line);
        } else if (SameText(typeName, u"boolean")) {
            startWith(f.level, SameText(text, u"true") ? u"<true/>" : u"<false/>");
            sink(line);
        } else {
            startWith(f.level, u"<");
            line.append(typeName);
            line.append(u'>');
            appendEscaped(line, text);
            line.append(u"</");
            line.append(typeName);
            line.append(u'>');
            sink(line);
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
    QString escaped;
    escaped.reserve(s.size() + 16);
    appendEscaped(escaped, s);
    return escaped;
}

QString plistDict::CodeToBrackets(const QString &s)
{
    if (!s.contains(u'&'))
        return s;
    QString decoded = s;
    decoded.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    decoded.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return decoded;
}

bool plistDict::SameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

QString plistDict::StripAll(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i].unicode() < 32)
        ++i;
    return s.mid(i);
}
