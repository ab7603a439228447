#pragma once

#include "MenuItem.h"

// The item that quits the program when no handler is bound to its name.
class QuitMenuItem : public MenuItem
{
};
