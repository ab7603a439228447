#pragma once

#include "ImplicitInstance.h"
#include "Window.h"

class CheckBox;
class PushButton;
class StaticText;

// Shows the running version beside the version file fetched anew each time
// the window is built, and offers the download when that names a newer build.
class WindowUpdate : public Window, public ImplicitInstance<WindowUpdate>
{
public:
    PushButton *PushButtonClose = nullptr;
    StaticText *StaticText1 = nullptr;
    StaticText *StaticTextCurrent = nullptr;
    StaticText *StaticText3 = nullptr;
    StaticText *StaticTextLatest = nullptr;
    PushButton *PushButtonDownload = nullptr;
    PushButton *PushButtonNews = nullptr;
    PushButton *PushButtonVisit = nullptr;
    CheckBox *CheckBox1 = nullptr;

protected:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    void PushButtonClose_Action();
    void StaticTextCurrent_Open();
    void PushButtonDownload_Action();
    void PushButtonNews_Action();
    void PushButtonVisit_Action();
    void CheckBox1_Action();
    void CheckBox1_Open();

    void Event_Open() override;
};
