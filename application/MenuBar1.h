#pragma once

#include "ImplicitInstance.h"
#include "MenuBar.h"

// The menu bar of the application and of the main window: File, Edit, Help.
class MenuBar1 : public MenuBar, public ImplicitInstance<MenuBar1>
{
public:
    MenuBar1();

private:
    void Untitled0();
    void Untitled1();
    void Untitled2();

    // A menu title on the bar.
    void addMenu(const QString &name, const QString &text);
    // An item at the end of the menu of that title.
    void addItem(const QString &menu, MenuItem *item, const QString &name, const QString &text,
                 const QString &shortcut = QString());
};
