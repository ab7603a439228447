#pragma once

#include "AppBase.h"

class AppleMenuItem;
class MenuItem;
class PrefsMenuItem;

// The application object: loads the preferences at start and writes them at
// once and again at quit, hands pictures opened on the program to the main
// window and carries the menu commands.
class App : public AppBase
{
public:
    // The registered application object.
    static App *Get();

    // "2.1.0 build 000007": the build number padded to six digits.
    static QString VersionText(int major, int minor, int bug, int build);

    AppleMenuItem *FileAboutBrisko() const;
    AppleMenuItem *FileDonate() const;
    AppleMenuItem *FileCheckforUpdates() const;
    PrefsMenuItem *FilePreferences() const;
    MenuItem *FileOpenFile() const;
    MenuItem *FilePrint() const;
    MenuItem *FilePageSetup() const;
    MenuItem *HelpMorvetontheWeb() const;
    MenuItem *HelpSendusanEmail() const;

    bool FileAboutBrisko_Action();
    bool FileOpenFile_Action();
    bool HelpMorvetontheWeb_Action();
    bool HelpSendusanEmail_Action();
    bool FilePrint_Action();
    bool FileDonate_Action();
    bool FilePreferences_Action();
    bool FilePageSetup_Action();
    bool FileCheckforUpdates_Action();

protected:
    void Event_EnableMenuItems() override;
    void Event_OpenDocument(const FolderItem &item) override;
    void Event_Open() override;
    void Event_Close() override;
};
