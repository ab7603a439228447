#include "plist_oracles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Every file of a folder below fuzz/ holds every check of the fuzz program.
void replay(const QString &name)
{
    const QDir folder(QStringLiteral(BRISKO_FUZZ_INPUTS "/") + name);
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << folder.path().toStdString();
    QTemporaryDir work;
    for (const QString &file : files) {
        QFile input(folder.filePath(file));
        ASSERT_TRUE(input.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(plistOracles::Run(input.readAll(), work.path()).join(u'\n').toStdString(), "")
            << file.toStdString();
    }
}

} // namespace

// Some seeds are files that the store does not yet read or save as XML means
// them (no plist element, comments, CDATA, blanks after end tags): this replay
// is switched on once it does.
TEST(plistFuzzInputs, SeedsHoldEveryCheck)
{
    replay(QStringLiteral("corpus"));
}

TEST(plistFuzzInputs, KeptFindingsHoldEveryCheck)
{
    replay(QStringLiteral("regressions"));
}

// The well-formedness check reads as an XML reader does, prefixes of names
// included as they stand.
TEST(plistFuzzInputs, WellFormedIsWhatAnXmlReaderReadsToTheEnd)
{
    const struct
    {
        QByteArray text;
        bool wellFormed;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<plist><dict/></plist>\n", true},
        {"<a:b c:d=\"1\"><!-- x --><![CDATA[<&]]></a:b>", true},
        {QByteArray("\xff\xfe<\0a\0/\0>\0", 10), true},
        {"", false},
        {"<dict><key>a&b</key></dict>", false},
        {"<dict></dict><dict/>", false},
        {"<dict></plist>", false},
        {"bplist00", false},
        // A lone surrogate, which UTF-7 can encode and XML has no place for.
        {"<?xml version=\"1.0\" encoding=\"UTF-7\"?><a>+3DM-</a>", false},
        {"<?xml version=\"1.0\" encoding=\"UTF-7\"?><a>+AOk-</a>", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plistOracles::WellFormed(c.text), c.wellFormed) << c.text.toStdString();
}
