#pragma once

#include "MenuItem.h"

// The item that belongs in the application menu where the system has one.
class AppleMenuItem : public MenuItem
{
};
