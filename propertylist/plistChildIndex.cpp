#include "plistChildIndex.h"

#include "plistDict.h"

namespace {

// Adds the names from position indexed on, each under the position where it
// first stands; starts afresh when the list has become shorter.
template <class KeyOf>
void extend(QHash<QString, qsizetype> &first, qsizetype &indexed, const QStringList &names, KeyOf keyOf)
{
    if (names.size() < indexed) {
        first.clear();
        indexed = 0;
    }
    for (; indexed < names.size(); ++indexed) {
        const QString key = keyOf(names[indexed]);
        if (!first.contains(key))
            first.insert(key, indexed);
    }
}

} // namespace

qsizetype plistChildIndex::Exact(const QStringList &names, const QString &key)
{
    extend(exact_, exactCount_, names, [](const QString &name) { return name; });
    const qsizetype at = exact_.value(key, -1);
    if (at < 0 || names[at] == key)
        return at;
    // The list changed behind the index's back: indexed anew next time.
    Clear();
    return names.indexOf(key);
}

qsizetype plistChildIndex::IgnoringCase(const QStringList &names, const QString &key)
{
    extend(folded_, foldedCount_, names, Folded);
    const qsizetype at = folded_.value(Folded(key), -1);
    if (at < 0 || plistDict::SameText(names[at], key))
        return at;
    Clear();
    for (qsizetype i = 0; i < names.size(); ++i)
        if (plistDict::SameText(names[i], key))
            return i;
    return -1;
}

void plistChildIndex::Clear()
{
    exact_.clear();
    exactCount_ = 0;
    folded_.clear();
    foldedCount_ = 0;
}

QString plistChildIndex::Folded(const QString &key)
{
    QList<uint> codePoints = key.toUcs4();
    for (uint &c : codePoints)
        c = QChar::toCaseFolded(char32_t(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()), codePoints.size());
}
