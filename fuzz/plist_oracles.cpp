#include "plist_oracles.h"

#include "FolderItem.h"
#include "plist.h"
#include "plistDict.h"
#include "plistXmlReader.h"
#include "TextInputStream.h"

#include <memory>
#include <optional>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <vector>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where two texts part: the first line that differs in each, with its number.
template <typename Text> QString difference(const Text &a, const Text &b, char lineEnd)
{
    const auto as = a.split(lineEnd);
    const auto bs = b.split(lineEnd);
    qsizetype line = 0;
    while (line < as.size() && line < bs.size() && as[line] == bs[line])
        ++line;
    auto at = [line](const auto &lines) {
        return line < lines.size() ? QString(lines[line]) : QStringLiteral("(end)");
    };
    return QStringLiteral("line %1: \"%2\" then \"%3\"").arg(line + 1).arg(at(as), at(bs));
}

class Checks
{
public:
    void expect(bool ok, const char *name, const QString &detail = QString())
    {
        if (!ok)
            failed << QLatin1String(name) + (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail);
    }

    // Array elements are keyed "0" to n-1, in the node's order.
    void arrayKeys(const plistDict &node)
    {
        if (!node.isArray)
            return;
        for (qsizetype i = 0; i < node.types.Count(); ++i)
            if (node.types.Key(i) != QString::number(i))
                return expect(false, "array keys in index order", node.name);
    }

    QStringList failed;
};

// What an XML reader, namespaces aside, finds wrong in text first; nothing
// when it reads to the end.
QString xmlError(QByteArrayView text)
{
    QXmlStreamReader xml(text.toByteArray());
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) {
        xml.readNext();
        // The reader lets a lone surrogate through (UTF-7 can make one); XML
        // has no such character.
        if (!xml.name().isValidUtf16() || !xml.text().isValidUtf16())
            xml.raiseError(QStringLiteral("A lone surrogate."));
    }
    if (!xml.hasError())
        return QString();
    return QStringLiteral("line %1, column %2: %3")
        .arg(xml.lineNumber())
        .arg(xml.columnNumber())
        .arg(xml.errorString());
}

// Every node below root, parents before children, at most limit of them.
std::vector<plistDict *> nodes(plistDict *root, size_t limit)
{
    std::vector<plistDict *> all{root};
    for (size_t at = 0; at < all.size() && all.size() < limit; ++at) {
        plistDict *node = all[at];
        for (qsizetype i = 0; i < node->types.Count() && all.size() < limit; ++i) {
            const QString type = node->types.ValueAt(i);
            if (plistDict::SameText(type, u"dict") || plistDict::SameText(type, u"array"))
                if (plistDict *child = node->child(node->types.Key(i)))
                    all.push_back(child);
        }
    }
    return all;
}

void exercise(plist &store, Checks &checks)
{
    store.Find(QStringLiteral("a"));
    while (store.FindNext(QStringLiteral("a")))
        ;
    store.FindNext(QStringLiteral("<"));
    store.Dump();

    const std::vector<plistDict *> all = nodes(store.root.get(), 200);
    for (plistDict *node : all) {
        checks.arrayKeys(*node);
        node->AbsolutePath();
        for (node->MoveFirst(); !node->eof; node->MoveNext()) {
            const QString key = node->CurrentKey();
            if (node->eof)
                break;
            node->GetDouble(key);
            node->GetDate(key);
            node->GetColor(key);
        }
    }
    // Children before their parents: a removal may take a node's subtree along.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        plistDict *node = *it;
        if (node->isArray && node->count() > 0) {
            node->Remove(node->count() / 2);
            node->AppendDict();
            checks.arrayKeys(*node);
        }
    }
}

// What a load and a save of the file at path leave: the tree read and the
// bytes the store wrote. A file in the binary form is written by the store as
// its working copy, which libplist converts; the working copy is what the
// store's own writer made.
struct Round
{
    bool binary = false;
    bool setAside = false;
    QString tree;
    QByteArray saved;
    bool savedExists = false;
};

Round loadAndSave(plist &store, const QString &path)
{
    Round round;
    round.binary = store.isBinary;
    round.setAside = store.errorMessage == QLatin1String("Not a plist file");
    round.tree = store.root->DumpText(1);
    store.Save();
    const QString written = round.binary ? path + QStringLiteral(" temp") : path;
    round.savedExists = QFile::exists(written);
    round.saved = contents(written);
    return round;
}

// The tree that an XML reader reads from the file, as the store keeps its
// values; none when it reads no property list.
std::optional<QString> asXmlReadsIt(const QString &path)
{
    QByteArray text;
    if (std::unique_ptr<TextInputStream> stream = FolderItem(path).OpenAsTextFile())
        while (!stream->IsEOF())
            text.append(stream->ReadUtf8Line()).append('\n');
    QString document = QString::fromUtf8(text);
    if (document.startsWith(QChar(0xfeff)))
        document.remove(0, 1);
    plistDict root;
    root.Load(nullptr, QStringLiteral("root"), false, nullptr, nullptr, false);
    const plistXmlReader::Result read = plistXmlReader::Read(document, root);
    if (read != plistXmlReader::Result::Read && read != plistXmlReader::Result::Guessed)
        return std::nullopt;
    return root.DumpText(1);
}

} // namespace

namespace plistOracles {

bool WellFormed(QByteArrayView text)
{
    return xmlError(text).isEmpty();
}

QStringList Run(QByteArrayView input, const QString &folder)
{
    Checks checks;
    const QString path = QDir(folder).filePath(QStringLiteral("input.plist"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {QStringLiteral("harness: cannot write ") + path};
        file.write(input.data(), input.size());
    }

    // Read as the store decodes the file: a version 1.1 declaration and the
    // like included, which an XML reader of the bytes may refuse.
    const std::optional<QString> xmlTree = asXmlReadsIt(path);
    Round first;
    {
        plist store{FolderItem(path)};
        first = loadAndSave(store, path);
    }
    const QByteArray savedFile = contents(path);
    if (xmlTree && !first.binary && !first.setAside)
        checks.expect(*xmlTree == first.tree,
                      "as XML reads it: a well-formed file reads as an XML reader reads it",
                      difference(*xmlTree, first.tree, '\r'));
    if (WellFormed(input)) {
        const QString error = xmlError(savedFile);
        checks.expect(error.isEmpty(), "well-formed: a well-formed file saves as well-formed XML",
                      error + QStringLiteral(" in\n") + QString::fromUtf8(savedFile.left(2000)));
    }
    {
        plist store{FolderItem(path)};
        checks.expect(first.binary || first.setAside ||
                          store.errorMessage != QLatin1String("Not a plist file"),
                      "read again: a file that was read and saved reads again");
        const Round second = loadAndSave(store, path);
        // Saves go nowhere when a file that cannot be read cannot be set aside.
        if (first.savedExists) {
            checks.expect(second.tree == first.tree,
                          "fixed point: the saved file reads back to the same tree",
                          difference(first.tree, second.tree, '\r'));
            checks.expect(second.saved == first.saved,
                          "fixed point: the saved file saves again byte for byte",
                          difference(first.saved, second.saved, '\n'));
        }
        exercise(store, checks);
        store.Save(true);
    }

    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
    return checks.failed;
}

} // namespace plistOracles
