/*
 * Makes the one catch-all file type, registers it, and has the framework reset the pointer at
 * finalize.
 */
#include "FileTypes.h"

#include "Runtime.h"

std::unique_ptr<FileType> FileTypes::pAnyFile;

void FileTypes::Initialize()
{
    pAnyFile = std::make_unique<FileType>();
    pAnyFile->Name = QStringLiteral("any file");
    pAnyFile->Extensions = QString();
    pAnyFile->MacType = QStringLiteral("????");
    pAnyFile->MacCreator = QStringLiteral("????");
    pAnyFile->Register();
    Runtime::AtFinalize([] { pAnyFile.reset(); });
}
