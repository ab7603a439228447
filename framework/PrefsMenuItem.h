#pragma once

#include "MenuItem.h"

// The item that opens the preferences.
class PrefsMenuItem : public MenuItem
{
};
