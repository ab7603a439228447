#pragma once

#include "FolderItem.h"
#include "plist.h"
#include "plistDict.h"
#include "TextInputStream.h"
#include "TextOutputStream.h"

#include <gtest/gtest.h>
#include <memory>
#include <QFile>
#include <QTemporaryDir>

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's lines, split at LF only, so that a CR inside a value shows.
inline QStringList fileLines(const QString &path)
{
    QByteArray bytes = readFile(path);
    if (bytes.isEmpty())
        return {};
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    QStringList lines;
    for (const QByteArray &line : bytes.split('\n'))
        lines << QString::fromUtf8(line);
    return lines;
}

// What Write writes for the node, line by line.
inline QStringList written(const plistDict &node, int level = 0)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("written");
    auto out = FolderItem(path).CreateTextFile();
    node.Write(*out, level);
    out->Close();
    return fileLines(path);
}

// A node read from body by Load, as a child reads the lines after its
// opening tag; rest gets the lines left in the stream after it.
inline std::unique_ptr<plistDict> readNode(const QByteArray &body, bool isArray = false,
                                           QStringList *rest = nullptr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("body");
    writeFile(path, body);
    auto stream = FolderItem(path).OpenAsTextFile();
    auto node = std::make_unique<plistDict>();
    node->Load(stream.get(), "node", isArray, nullptr, nullptr, true);
    while (rest && !stream->IsEOF())
        *rest << stream->ReadLine();
    return node;
}

// The node's entries as "key type value" texts, in the node's order.
inline QStringList entries(const plistDict &node)
{
    QStringList result;
    for (qsizetype i = 0; i < node.types.Count(); ++i) {
        const QString &key = node.types.Key(i);
        const auto value = node.values.Lookup(key);
        result << key + " " + node.types.ValueAt(i) + (value ? " " + *value : QString());
    }
    return result;
}

// A store read from a file body in a temporary folder, with its error state
// at hand.
class StoreTest : public testing::Test
{
protected:
    void load(const QByteArray &body)
    {
        writeFile(dir.filePath("p.plist"), body);
        store = std::make_unique<plist>(FolderItem(dir.filePath("p.plist")));
        root = store->root.get();
    }

    // Saves the store and reads the file back into a new one.
    void saveAndReload()
    {
        store->Save();
        store = std::make_unique<plist>(FolderItem(dir.filePath("p.plist")));
        root = store->root.get();
    }

    void expectError(const QString &message)
    {
        EXPECT_TRUE(store->error);
        EXPECT_EQ(store->errorMessage, message);
    }

    void expectNoError()
    {
        EXPECT_FALSE(store->error) << store->errorMessage.toStdString();
        EXPECT_EQ(store->errorMessage, "");
    }

    QTemporaryDir dir;
    std::unique_ptr<plist> store;
    plistDict *root = nullptr;
};
