#pragma once

#include "FolderItem.h"

// What the user chose in the choose-a-file dialog.
class NavigationDialogResultMBS
{
public:
    explicit NavigationDialogResultMBS(FolderItem file) : file_(std::move(file)) {}

    FolderItem File() const { return file_; }

private:
    FolderItem file_;
};
