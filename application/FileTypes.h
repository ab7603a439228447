#pragma once

#include "FileType.h"

#include <memory>

// The file types the program registers: one, for a file of any kind.
class FileTypes
{
public:
    static std::unique_ptr<FileType> pAnyFile;

    // Makes and registers pAnyFile; released, and so unregistered, when the
    // program ends.
    static void Initialize();
};
