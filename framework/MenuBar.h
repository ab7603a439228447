#pragma once

#include "MenuItem.h"

class QMenuBar;

// The menu bar: its items are the menu titles, each holding its menu's items.
// One menu bar may serve the application and several windows.
class MenuBar : public MenuItem
{
public:
    // A menu bar widget for one window, built from the items.
    QMenuBar *CreateMenuBarWidget(QWidget *parent) const;
    // Lets the commands' shortcuts work in that window.
    void AddShortcutsTo(QWidget *window) const { AddShortcuts(window); }
};
