/*
 * Tests small platform services, each by its effect. ShowURL passes every address to the installed
 * handler unchanged. Random.InRange covers both ends of a range. The preferences folder follows
 * XDG_CONFIG_HOME and is created when missing. GetFolderItem resolves names in the application
 * folder. FileType lookup works only while the type is registered, clipboard text outlives the
 * Clipboard object, and Color clamps its components.
 */
#include "Clipboard.h"
#include "Color.h"
#include "FileType.h"
#include "GetFolderItem.h"
#include "Random.h"
#include "ShowURL.h"
#include "SpecialFolder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <set>

TEST(ShowURL, HandsTheAddressOnAsGiven)
{
    QStringList opened;
    // The handler replaces opening addresses for real and collects them. It is cleared again
    // before the check, so no later test runs with it.
    SetShowURLHandler([&opened](const QString &address) { opened << address; });
    const QStringList addresses = {
        "http://search.example/find?q=Star Wars: Episode IV",
        "mailto:support@example.com?subject=Brisko 2.1.0",
        "",
    };
    for (const QString &address : addresses)
        ShowURL(address);
    SetShowURLHandler({});
    EXPECT_EQ(opened, addresses);
}

TEST(Random, InRangeCoversBothEnds)
{
    Random random;
    const struct
    {
        int low, high;
    } ranges[] = {{1, 10}, {-3, -1}, {5, 5}, {10, 1}, {INT_MAX - 1, INT_MAX}};
    for (const auto &r : ranges) {
        std::set<int> seen;
        for (int i = 0; i < 1000; ++i)
            seen.insert(random.InRange(r.low, r.high));
        EXPECT_EQ(*seen.begin(), std::min(r.low, r.high));
        EXPECT_EQ(*seen.rbegin(), std::max(r.low, r.high));
        EXPECT_EQ(int(seen.size()), std::abs(r.high - r.low) + 1);
    }
}

TEST(SpecialFolder, PreferencesIsTheConfigFolderCreatedWhenMissing)
{
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // The nested path does not exist yet, so Preferences has to create it to pass the Directory
    // check.
    const QString config = dir.filePath("not/yet");
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    const FolderItem preferences = SpecialFolder::Preferences();
    // The variable is put back before any expectation can fail and end the test early.
    qputenv("XDG_CONFIG_HOME", saved);
    EXPECT_EQ(preferences.AbsolutePath(), config);
    EXPECT_TRUE(preferences.Directory());
}

TEST(GetFolderItem, ResolvesInTheApplicationFolder)
{
    const QDir appDir(QCoreApplication::applicationDirPath());
    EXPECT_EQ(GetFolderItem("brisko210.plist").AbsolutePath(), appDir.filePath("brisko210.plist"));
    EXPECT_EQ(GetFolderItem("brisko210.plist").Parent().AbsolutePath(), appDir.absolutePath());
}

TEST(FileType, LookupIgnoresLetterCaseUntilReleased)
{
    auto anyFile = std::make_unique<FileType>();
    anyFile->Name = "any file";
    anyFile->Extensions = "";
    anyFile->MacType = "????";
    anyFile->MacCreator = "????";
    // Lookup finds nothing before Register, matches the whole name in any letter case but no part
    // of it, and finds nothing again once the object is destroyed.
    EXPECT_EQ(FileType::Lookup("any file"), nullptr);
    anyFile->Register();
    for (const char *name : {"any file", "Any File", "ANY FILE"})
        EXPECT_EQ(FileType::Lookup(name), anyFile.get()) << name;
    EXPECT_EQ(FileType::Lookup("any"), nullptr);
    EXPECT_EQ(FileType::Lookup("Any File")->MacType, "????");
    anyFile.reset();
    EXPECT_EQ(FileType::Lookup("Any File"), nullptr);
}

TEST(Clipboard, TextStaysAfterClose)
{
    Clipboard first;
    first.SetText("one\r");
    // CR endings are kept as given, and the text is read back through a new Clipboard after the
    // first one is closed.
    first.SetText(first.Text() + "two\r");
    first.Close();
    EXPECT_EQ(Clipboard().Text(), "one\rtwo\r");
}

TEST(Color, HoldsComponentsFrom0To255)
{
    EXPECT_EQ(Color(), Color(0, 0, 0));
    const Color c(1, 2, 3);
    EXPECT_EQ(c.Red(), 1);
    EXPECT_EQ(c.Green(), 2);
    EXPECT_EQ(c.Blue(), 3);
    // Out-of-range components are clamped, with -5 becoming 0 and 300 becoming 255.
    EXPECT_EQ(Color(-5, 255, 300), Color(0, 255, 255));
}
