#include "plist.h"

#include "plistConversionCheck.h"
#include "PropertyListConverter.h"
#include "PropertyListTree.h"
#include "TextInputStream.h"
#include "TextOutputStream.h"

namespace {

const QStringList NewFileHeaders = {
    QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)"),
    QStringLiteral(R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" )"
                   R"("http://www.apple.com/DTDs/PropertyList-1.0.dtd">)"),
    QStringLiteral(R"(<plist version="1.0">)"),
    QStringLiteral("<dict>"),
};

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
    root = std::make_unique<plistDict>();
    savePath = firstChoice;
    const FolderItem file = firstChoice.Exists() ? firstChoice : fallback;

    if (!file.Exists()) {
        Fail(fallback.AbsolutePath() + " does not exist");
        headers += NewFileHeaders;
        root->Load(nullptr, QStringLiteral("root"), false, nullptr, this, false);
        return;
    }

    std::unique_ptr<TextInputStream> stream = file.OpenAsTextFile();
    const QString firstLine = stream ? stream->ReadLine() : QString();
    if (stream)
        stream->Close();
    if (firstLine.left(6).compare(QLatin1String("bplist"), Qt::CaseInsensitive) == 0) {
        isBinary = true;
        const FolderItem workingCopy = file.Parent().Child(file.Name() + " temp");
        if (workingCopy.Exists())
            workingCopy.Delete();
        PropertyListTree read;
        workingCopyUsable = PropertyListConverter::ToXML(file, workingCopy, read);
        org = file;
        savePath = workingCopy;
        if (!workingCopyUsable || !ReadWorkingCopy(read)) {
            // Nothing of the file is read, and it stays as it is: no save
            // replaces it. The working copy is what a failed conversion
            // leaves: a copy of the file.
            file.CopyFileTo(workingCopy);
            Fail(QStringLiteral("Could not convert file to the XML form"));
        }
        return;
    } else {
        stream = file.OpenAsTextFile();
    }
    ReadHeaders(stream.get());
    if (stream)
        stream->Close();
}

// Reads the working copy; false when the store did not read what libplist
// read from the file, and then nothing is read.
bool plist::ReadWorkingCopy(const PropertyListTree &read)
{
    std::unique_ptr<TextInputStream> stream = savePath.OpenAsTextFile();
    const qsizetype headerCount = headers.size();
    ReadHeaders(stream.get());
    if (stream)
        stream->Close();
    if (!workingCopyUsable || plistConversionCheck::Same(*root, read))
        return true;
    workingCopyUsable = false;
    root = std::make_unique<plistDict>();
    headers.resize(headerCount);
    return false;
}

// The lines up to and including the top dictionary's "<dict>", then the
// top dictionary itself.
void plist::ReadHeaders(TextInputStream *stream)
{
    bool found = false;
    while (stream && !found && !stream->IsEOF()) {
        headers.append(stream->ReadLine());
        found = headers.last().compare(QLatin1String("<dict>"), Qt::CaseInsensitive) == 0;
    }
    if (!found) {
        // Without its top dictionary the tree is not the file's: what a save
        // would write must never take the place of the file that was read.
        workingCopyUsable = false;
        Fail(QStringLiteral("Not a plist file"));
        return;
    }
    root->Load(stream, QStringLiteral("root"), false, nullptr, this, true);
}

void plist::Save(bool cleanup)
{
    if (std::unique_ptr<TextOutputStream> out = savePath.CreateTextFile()) {
        for (const QString &line : std::as_const(headers))
            out->WriteLine(line);
        root->Write(*out, 1);
        out->WriteLine(QStringLiteral("</dict>"));
        out->WriteLine(QStringLiteral("</plist>"));
        if (!out->Close())
            Fail(QStringLiteral("Could not write file"));
    } else {
        Fail(QStringLiteral("Could not open file for saving"));
    }

    if (isBinary) {
        // The file that was read is replaced only by a working copy that
        // came from it and has been converted back and checked; the copy
        // takes its place in one step.
        const bool converted =
            workingCopyUsable && savePath.Exists() && PropertyListConverter::ToBinary(savePath);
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
    if (isBinary)
        savePath.Delete();
}
