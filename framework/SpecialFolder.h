#pragma once

#include "FolderItem.h"

// Folders the system keeps for the user.
class SpecialFolder
{
public:
    // The user's configuration folder (XDG_CONFIG_HOME where set), created
    // when it is missing.
    static FolderItem Preferences();
};
