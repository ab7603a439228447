#include "plist.h"

#include "plistConversionCheck.h"
#include "plistPrologue.h"
#include "plistReader.h"
#include "plistXmlReader.h"
#include "PropertyListConverter.h"
#include "PropertyListTree.h"
#include "TextInputStream.h"
#include "TextOutputStream.h"

#include <QRegularExpression>

namespace {

const QStringList NewFileHeaders = {
    QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)"),
    QStringLiteral(R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" )"
                   R"("http://www.apple.com/DTDs/PropertyList-1.0.dtd">)"),
    QStringLiteral(R"(<plist version="1.0">)"),
    QStringLiteral("<dict>"),
};

// The file is written in UTF-8 whatever it was read in: its XML declaration,
// which may run over several lines, must say so where it named the encoding
// the file was read in, at its first "encoding".
void declareUtf8(QStringList &lines, qsizetype first)
{
    qsizetype last = first;
    while (last + 1 < lines.size() && !lines[last].contains(u'>'))
        ++last;
    QString declaration = lines.mid(first, last - first + 1).join(u'\n');
    static const QRegularExpression encoding(
        QStringLiteral(R"(^(\s*<\?xml\s[^>]*?encoding\s*=\s*)(["'])[^"']*\2)"));
    declaration.replace(encoding, QStringLiteral(R"(\1\2UTF-8\2)"));
    const QStringList rewritten = declaration.split(u'\n');
    std::copy(rewritten.begin(), rewritten.end(), lines.begin() + first);
}

// The whole text of a file, its lines ended by LF, as its reader reads it.
QString wholeText(std::unique_ptr<TextInputStream> stream)
{
    QByteArray text;
    if (stream) {
        while (!stream->IsEOF())
            text.append(stream->ReadUtf8Line()).append('\n');
    }
    QString decoded = QString::fromUtf8(text);
    // A byte-order mark is read as the character it is.
    if (decoded.startsWith(QChar(0xfeff)))
        decoded.remove(0, 1);
    return decoded;
}

enum class Aside { Move, Copy };

// Moves or copies the file to its name followed by ".unreadable", or by
// ".unreadable-2" and on when an earlier one is there; the null item when
// that fails.
FolderItem setAside(const FolderItem &file, Aside how)
{
    for (int n = 1; n <= 100; ++n) {
        const QString suffix =
            n == 1 ? QStringLiteral(".unreadable") : QStringLiteral(".unreadable-%1").arg(n);
        const FolderItem aside = file.Parent().Child(file.Name() + suffix);
        if (aside.Taken())
            continue;
        const bool done = how == Aside::Move ? file.MoveFileTo(aside) : file.CopyFileTo(aside);
        return done ? aside : FolderItem();
    }
    return {};
}

} // namespace

plist::plist(const FolderItem &file, const FolderItem &fallback)
{
    Load(file, fallback);
}

plist::plist(const FolderItem &file)
{
    Load(file, file);
}

void plist::Fail(const QString &message)
{
    error = true;
    errorMessage = message;
}

void plist::Load(const FolderItem &firstChoice, const FolderItem &fallback)
{
    // Each load starts from nothing: what an earlier one left would be
    // written again, or would point into the tree it read.
    headers.clear();
    error = false;
    errorMessage.clear();
    isBinary = false;
    org = FolderItem();
    workingCopyUsable = false;
    plistElement = true;
    foundDict = nullptr;
    foundKey.clear();
    foundValue.clear();
    foundType.clear();
    lastSearch.clear();
    root = std::make_unique<plistDict>();
    savePath = firstChoice;
    const FolderItem file = firstChoice.Exists() ? firstChoice : fallback;

    if (!file.Exists()) {
        Fail(fallback.AbsolutePath() + " does not exist");
        StartNewFile(headers.size());
        return;
    }

    // The binary form tells itself by its first six bytes; no more is read,
    // whatever the file holds.
    if (file.ReadStart(6).compare("bplist", Qt::CaseInsensitive) == 0) {
        isBinary = true;
        const FolderItem workingCopy = file.Parent().Child(file.Name() + " temp");
        if (workingCopy.Exists())
            workingCopy.Delete();
        PropertyListTree read;
        QByteArray xml;
        workingCopyUsable = PropertyListConverter::ToXML(file, xml, read);
        org = file;
        savePath = workingCopy;
        if (!workingCopyUsable) {
            Fail(QStringLiteral("Could not convert file to the XML form"));
        } else {
            // The working copy is read as it was converted, in memory: a
            // file that was read is not set aside because its working copy
            // could not be written (a full disk, a folder that takes no new
            // file, a folder under its name). It stays where it is, and each
            // save tries to make the working copy again.
            const bool written = PropertyListConverter::WriteWorkingFile(workingCopy, xml);
            workingText = std::move(xml);
            const bool readWhole = ReadWorkingCopy(read);
            workingText = QByteArray();
            if (readWhole && !written) {
                Fail(QStringLiteral("Could not write ") + workingCopy.AbsolutePath());
                if (file != firstChoice) {
                    // A fallback is then read as one in the XML form is:
                    // saves go to the first choice, which they may reach.
                    isBinary = false;
                    workingCopyUsable = false;
                    org = FolderItem();
                    savePath = firstChoice;
                }
            }
            if (readWhole)
                return;
        }
        // Nothing of the file is read. It is set aside as a file without a
        // property list is, and never replaced; a new file in the XML form
        // takes its place, so that the choices made from now on are kept.
        const QString reason = errorMessage;
        workingCopy.Delete();
        isBinary = false;
        org = FolderItem();
        savePath = firstChoice;
        StartAfresh(file, file == firstChoice, headers.size());
        Fail(reason);
        return;
    }
    std::unique_ptr<TextInputStream> stream = file.OpenAsTextFile();
    const qsizetype firstHeader = headers.size();
    const bool read = ReadHeaders(stream.get(), file);
    if (stream)
        stream->Close();
    if (!read)
        StartAfresh(file, file == firstChoice, firstHeader);
}

// Reads the working copy; false when it holds no top dictionary or the
// store did not read what libplist read from the file, and then nothing is
// read.
bool plist::ReadWorkingCopy(const PropertyListTree &read)
{
    std::unique_ptr<TextInputStream> stream = OpenText(savePath);
    const qsizetype headerCount = headers.size();
    const bool found = ReadHeaders(stream.get(), savePath);
    if (stream)
        stream->Close();
    if (found && plistConversionCheck::Same(*root, read))
        return true;
    Fail(found ? QStringLiteral("Could not convert file to the XML form")
               : QStringLiteral("Not a plist file"));
    root = std::make_unique<plistDict>();
    headers.resize(headerCount);
    return false;
}

// The lines up to the top dictionary's opening tag, then the top dictionary
// itself; false when the file holds none or it cannot be read. A file of
// nothing but blanks holds an empty one.
bool plist::ReadHeaders(TextInputStream *stream, const FolderItem &file)
{
    const qsizetype first = headers.size();
    plistPrologue prologue;
    plistPrologue::Result found = plistPrologue::Result::NotYet;
    while (stream && found == plistPrologue::Result::NotYet && !stream->IsEOF()) {
        headers.append(stream->ReadLine());
        found = prologue.Scan(headers.last());
    }
    if (found == plistPrologue::Result::Dict || found == plistPrologue::Result::EmptyDict) {
        plistElement = prologue.InPlistElement();
        return ReadTop(*stream, prologue, found == plistPrologue::Result::EmptyDict, file, first);
    }
    if (!stream || found != plistPrologue::Result::NotYet || !prologue.Blank())
        return false;
    StartNewFile(first);
    return true;
}

// The last header line ends with the top dictionary's opening tag, which an
// empty one written "<dict/>" gets in its full form ("<dict>"); whatever
// follows the tag on that line is read as the first of its entries. False
// when the file cannot be read.
//
// The reader is made for the writer's layout. Where a file strides outside
// it, the file is read again as XML, and that reading holds unless the file
// is no XML at all; a file that may be XML but that the XML reader cannot
// take is not read.
bool plist::ReadTop(TextInputStream &stream, const plistPrologue &prologue, bool empty,
                    const FolderItem &file, qsizetype firstHeader)
{
    QString &line = headers.last();
    const QString rest = line.mid(prologue.End());
    if (!empty)
        line = line.left(prologue.End());
    else if (prologue.Start() >= 0)
        line = line.left(prologue.Start()) + QStringLiteral("<dict>");
    else
        line = line.left(prologue.End() - 2) + u'>';
    // Only now: the tag was found at places in the lines as they were read.
    if (stream.Converted())
        declareUtf8(headers, firstHeader);
    root->Load(nullptr, QStringLiteral("root"), false, nullptr, this, false);
    if (empty)
        return true;
    if (!rest.trimmed().isEmpty())
        stream.PutBack(rest);
    plistReader reader(stream);
    reader.ReadToTheEnd(*root);
    if (!reader.OutsideLayout())
        return true;
    auto xmlRoot = std::make_unique<plistDict>();
    xmlRoot->Load(nullptr, QStringLiteral("root"), false, nullptr, this, false);
    const plistXmlReader::Result xml = plistXmlReader::Read(wholeText(OpenText(file)), *xmlRoot);
    bool guessed = reader.Guessed();
    switch (xml) {
    case plistXmlReader::Result::Read:
    case plistXmlReader::Result::Guessed:
        root = std::move(xmlRoot);
        guessed = xml == plistXmlReader::Result::Guessed;
        break;
    case plistXmlReader::Result::BeyondTheReader:
        root = std::make_unique<plistDict>();
        return false;
    case plistXmlReader::Result::NotRead:
        break;
    }
    // Only a file that saves write over needs its copy.
    if (guessed && !isBinary && file == savePath)
        KeepOriginal(file);
    return true;
}

// A broken file whose reading had to drop or guess something is kept as it
// was before the first save writes over it; where no copy can be made, saves
// go nowhere.
void plist::KeepOriginal(const FolderItem &file)
{
    const FolderItem copy = setAside(file, Aside::Copy);
    if (copy.IsNull()) {
        savePath = FolderItem();
        Fail(QStringLiteral("Could not keep a copy of ") + file.AbsolutePath());
    } else {
        Fail(QStringLiteral("Not all of the file could be read: it was kept as ") + copy.AbsolutePath());
    }
}

std::unique_ptr<TextInputStream> plist::OpenText(const FolderItem &file) const
{
    return workingText.isNull() ? file.OpenAsTextFile() : TextInputStream::FromBytes(workingText);
}

// A file that holds no property list is never written over: it is set aside
// under a name that says so, and a new file is started in its place, so that
// the settings work again. A fallback stays where it is, as saves do not go
// there.
void plist::StartAfresh(const FolderItem &file, bool firstChoice, qsizetype firstHeader)
{
    workingCopyUsable = false;
    Fail(QStringLiteral("Not a plist file"));
    // Only a regular file is moved: a folder, a pipe or a device under the
    // name stays, and saves go nowhere.
    if (firstChoice && (!file.RegularFile() || !setAside(file, Aside::Move)))
        savePath = FolderItem();
    StartNewFile(firstHeader);
}

// An empty root under the header lines of a new file, in place of the lines
// read from firstHeader on.
void plist::StartNewFile(qsizetype firstHeader)
{
    headers.resize(firstHeader);
    headers += NewFileHeaders;
    plistElement = true;
    root->Load(nullptr, QStringLiteral("root"), false, nullptr, this, false);
}

void plist::Save(bool cleanup)
{
    // The working copy is made anew, in place of a link that stands under
    // its name, never through it; the file that was read may be a link,
    // which its replacement follows.
    bool written = false;
    if (std::unique_ptr<TextOutputStream> out =
            isBinary ? savePath.CreateWorkingFile() : savePath.CreateTextFile()) {
        for (const QString &line : std::as_const(headers))
            out->WriteLine(line);
        root->Write(*out, 1);
        out->WriteLine(QStringLiteral("</dict>"));
        if (plistElement)
            out->WriteLine(QStringLiteral("</plist>"));
        written = out->Close();
        if (!written)
            Fail(QStringLiteral("Could not write file"));
    } else {
        Fail(QStringLiteral("Could not open file for saving"));
    }

    if (isBinary && written) {
        // The file that was read is replaced only by a working copy that
        // came from it, written whole by this save, and has been converted
        // back and checked; the copy takes its place in one step.
        const bool converted = workingCopyUsable && PropertyListConverter::ToBinary(savePath);
        if (!converted)
            Fail(QStringLiteral("Could not convert file to the binary form"));
        else if (!savePath.CopyFileTo(org))
            Fail(QStringLiteral("Could not replace ") + org.AbsolutePath());
    }

    if (cleanup)
        Cleanup();
}

void plist::Save()
{
    Save(false);
}

void plist::Cleanup()
{
    // A folder under the working copy's name is not the store's.
    if (isBinary && !savePath.Directory())
        savePath.Delete();
}
