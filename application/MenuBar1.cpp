/*
 * Builds the File, Edit and Help menus in that order. Each menu title is appended to the bar
 * first, and its items are then appended beneath it by name. Item names are the keys App and
 * Startup use to find items and attach handlers, so renaming one here breaks those lookups.
 * Separators are items whose text is "-".
 */
#include "MenuBar1.h"

#include "AppleMenuItem.h"
#include "PrefsMenuItem.h"
#include "QuitMenuItem.h"

MenuBar1::MenuBar1()
{
    // Order of these calls is the order of the menus on the bar.
    Untitled0();
    Untitled1();
    Untitled2();
}

void MenuBar1::Untitled0()
{
    const QString file = QStringLiteral("FileMenu");
    addMenu(file, QStringLiteral("&File"));
    // The special item classes are created here and only given a name, text and shortcut, the same
    // as plain items.
    addItem(file, new QuitMenuItem, QStringLiteral("FileQuit"), QStringLiteral("&Quit"),
            QStringLiteral("Cmd+Q"));
    addItem(file, new MenuItem, QStringLiteral("FileOpenFile"), QStringLiteral("Open File…"),
            QStringLiteral("Cmd+O"));
    // Text "-" makes a separator; addItem then leaves its shortcut unset.
    addItem(file, new MenuItem, QStringLiteral("UntitledSeparator"), QStringLiteral("-"));
    addItem(file, new MenuItem, QStringLiteral("FilePageSetup"), QStringLiteral("Page Setup"),
            QStringLiteral("Cmd+Shift+P"));
    addItem(file, new MenuItem, QStringLiteral("FilePrint"), QStringLiteral("Print…"),
            QStringLiteral("Cmd+P"));
    addItem(file, new PrefsMenuItem, QStringLiteral("FilePreferences"), QStringLiteral("Preferences…"),
            QStringLiteral("Cmd+,"));
    addItem(file, new AppleMenuItem, QStringLiteral("FileAboutBrisko"), QStringLiteral("About Brisko…"));
    addItem(file, new AppleMenuItem, QStringLiteral("FileDonate"), QStringLiteral("Donate…"));
    addItem(file, new AppleMenuItem, QStringLiteral("FileCheckforUpdates"),
            QStringLiteral("Check for Updates…"));
}

void MenuBar1::Untitled1()
{
    const QString edit = QStringLiteral("EditMenu");
    addMenu(edit, QStringLiteral("&Edit"));
    addItem(edit, new MenuItem, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), QStringLiteral("Cmd+Z"));
    addItem(edit, new MenuItem, QStringLiteral("UntitledMenu1"), QStringLiteral("-"));
    addItem(edit, new MenuItem, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QStringLiteral("Cmd+X"));
    addItem(edit, new MenuItem, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QStringLiteral("Cmd+C"));
    addItem(edit, new MenuItem, QStringLiteral("EditPaste"), QStringLiteral("&Paste"),
            QStringLiteral("Cmd+V"));
    addItem(edit, new MenuItem, QStringLiteral("EditClear"), QStringLiteral("&Delete"));
    addItem(edit, new MenuItem, QStringLiteral("UntitledMenu0"), QStringLiteral("-"));
    addItem(edit, new MenuItem, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"),
            QStringLiteral("Cmd+A"));
}

void MenuBar1::Untitled2()
{
    const QString help = QStringLiteral("HelpMenu");
    addMenu(help, QStringLiteral("Help"));
    addItem(help, new MenuItem, QStringLiteral("HelpMorvetontheWeb"), QStringLiteral("Morvet on the Web"));
    addItem(help, new MenuItem, QStringLiteral("HelpSendusanEmail"), QStringLiteral("Send us an Email"));
}

void MenuBar1::addMenu(const QString &name, const QString &text)
{
    auto *title = new MenuItem;
    title->SetName(name);
    title->SetAutoEnable(true);
    title->SetText(text);
    // A title never has a shortcut; it gets an empty one explicitly.
    title->SetKeyboardShortcut(QString());
    Append(title);
}

void MenuBar1::addItem(const QString &menu, MenuItem *item, const QString &name, const QString &text,
                       const QString &shortcut)
{
    item->SetName(name);
    item->SetAutoEnable(true);
    item->SetText(text);
    // Separators are skipped, so a shortcut passed with one is dropped.
    if (!item->IsSeparator())
        item->SetKeyboardShortcut(shortcut);
    // Child finds the title by the name given to addMenu, so addMenu for that name must run first.
    Child(menu)->Append(item);
}
