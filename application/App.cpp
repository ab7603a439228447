/*
 * Implements the application object's start, quit, menu lookups and menu actions. At start it
 * builds the preference store from a file in the preferences folder plus a second location, writes
 * it out at once and records the version text; at quit it writes it again. The menu accessors find
 * items in the menu bar by name, so they depend on the names MenuBar1 gives. The actions open the
 * single windows, open web and mail addresses, or pass work to the main window. Every action
 * returns false.
 */
#include "App.h"

#include "AppleMenuItem.h"
#include "GetFolderItem.h"
#include "MakerAddresses.h"
#include "MenuBar.h"
#include "NavigationDialogMBS.h"
#include "NumberText.h"
#include "Picture.h"
#include "PrefsMenuItem.h"
#include "PrinterSetup.h"
#include "PushButton.h"
#include "ShowURL.h"
#include "SpecialFolder.h"
#include "WindowAbout.h"
#include "WindowMain.h"
#include "WindowPrefs.h"
#include "WindowUpdate.h"

namespace {
// One file name, used for both the preferences-folder copy and the fallback.
const QString prefsName = QStringLiteral("brisko210.plist");
}

App *App::Get()
{
    // The cast gives null if the registered object is not an App.
    return dynamic_cast<App *>(AppBase::Get());
}

QString App::VersionText(int major, int minor, int bug, int build)
{
    return Str(major) + QLatin1Char('.') + Str(minor) + QLatin1Char('.') + Str(bug) +
           QStringLiteral(" build ") + Format(build, QStringLiteral("000000"));
}

AppleMenuItem *App::FileAboutBrisko() const
{
    return MenuItem::FindIn<AppleMenuItem>(AppMenuBar(), QStringLiteral("FileAboutBrisko"));
}

AppleMenuItem *App::FileDonate() const
{
    return MenuItem::FindIn<AppleMenuItem>(AppMenuBar(), QStringLiteral("FileDonate"));
}

AppleMenuItem *App::FileCheckforUpdates() const
{
    return MenuItem::FindIn<AppleMenuItem>(AppMenuBar(), QStringLiteral("FileCheckforUpdates"));
}

PrefsMenuItem *App::FilePreferences() const
{
    return MenuItem::FindIn<PrefsMenuItem>(AppMenuBar(), QStringLiteral("FilePreferences"));
}

MenuItem *App::FileOpenFile() const
{
    return MenuItem::FindIn<MenuItem>(AppMenuBar(), QStringLiteral("FileOpenFile"));
}

MenuItem *App::FilePrint() const
{
    return MenuItem::FindIn<MenuItem>(AppMenuBar(), QStringLiteral("FilePrint"));
}

MenuItem *App::FilePageSetup() const
{
    return MenuItem::FindIn<MenuItem>(AppMenuBar(), QStringLiteral("FilePageSetup"));
}

MenuItem *App::HelpMorvetontheWeb() const
{
    return MenuItem::FindIn<MenuItem>(AppMenuBar(), QStringLiteral("HelpMorvetontheWeb"));
}

MenuItem *App::HelpSendusanEmail() const
{
    return MenuItem::FindIn<MenuItem>(AppMenuBar(), QStringLiteral("HelpSendusanEmail"));
}

void App::Event_EnableMenuItems()
{
    // Items are looked up again on every call; any the bar lacks come back null and are skipped.
    for (MenuItem *item : std::initializer_list<MenuItem *>{
             FileAboutBrisko(), FileDonate(), FilePreferences(), FileCheckforUpdates(), FileOpenFile(),
             FilePrint(), FilePageSetup(), HelpMorvetontheWeb(), HelpSendusanEmail()}) {
        if (item)
            item->SetEnabled(true);
    }
}

void App::Event_OpenDocument(const FolderItem &item)
{
    if (IsPictureFileMBS(item))
        WindowMain::Instance()->AddFile(item);
}

void App::Event_Open()
{
    // The store is given both locations; which one it reads or writes is left to plist.
    FolderItem main = SpecialFolder::Preferences().Child(prefsName);
    FolderItem fallback = GetFolderItem(prefsName, 0);
    prefs = std::make_unique<plist>(main, fallback);
    // Saving right after loading writes the file out at start as well as at quit.
    prefs->Save();
    currentversion = VersionText(MajorVersion(), MinorVersion(), BugVersion(), NonReleaseVersion());
}

void App::Event_Close()
{
    // Close can come without Open having made the store, so only an existing store is saved.
    if (prefs)
        prefs->Save();
}

bool App::FileAboutBrisko_Action()
{
    WindowAbout::Instance()->Show();
    return false;
}

bool App::FileOpenFile_Action()
{
    NavigationDialogMBS dialog;
    // The flag value is passed to the dialog unchanged.
    dialog.Options.Flags = 4288;
    dialog.Options.Message = QStringLiteral("Please choose image file:");
    dialog.Options.WindowTitle = QStringLiteral("Select a Cover…");
    dialog.CreateChooseObjectDialog();
    dialog.ShowDialog();
    std::shared_ptr<NavigationDialogResultMBS> result = dialog.Result();
    // Without a result nothing is added and no error is shown.
    if (!result)
        return false;
    FolderItem file = result->File();
    // The same picture check as documents opened on the program, so both paths add only what it
    // accepts.
    if (IsPictureFileMBS(file))
        WindowMain::Instance()->AddFile(file);
    return false;
}

bool App::HelpMorvetontheWeb_Action()
{
    ShowURL(MakerAddresses::Site());
    return false;
}

bool App::HelpSendusanEmail_Action()
{
    ShowURL(QStringLiteral("mailto:") + MakerAddresses::Email());
    return false;
}

bool App::FilePrint_Action()
{
    // Printing goes through the main window's Print button, so the menu and the button share one
    // path; without that button the command does nothing.
    if (auto *print = WindowMain::Instance()->Find<PushButton>(QStringLiteral("PushButtonPrint")))
        print->Push();
    return false;
}

bool App::FileDonate_Action()
{
    ShowURL(MakerAddresses::DonationPage());
    return false;
}

bool App::FilePreferences_Action()
{
    WindowPrefs::Instance()->Show();
    return false;
}

bool App::FilePageSetup_Action()
{
    PrinterSetup setup;
    // Needs the store made in Event_Open. The saved string is empty until a setup has been stored
    // once.
    setup.SetSetupString(prefs->root->GetString(QStringLiteral("PageSetupSettings"), QString()));
    // The string is written back only when the dialog returns true, so a cancelled dialog keeps
    // the old settings.
    if (setup.PageSetupDialog())
        prefs->root->SetString(QStringLiteral("PageSetupSettings"), setup.SetupString());
    return false;
}

bool App::FileCheckforUpdates_Action()
{
    WindowUpdate::Instance()->Show();
    return false;
}
