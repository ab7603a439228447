#pragma once

#include "ImplicitInstance.h"
#include "Window.h"

class CheckBox;
class GroupBox;
class PushButton;
class RadioButtonSite;

// The cover-art site that Find searches and whether the update check runs at
// start-up. Every choice is stored the moment it is made.
class WindowPrefs : public Window, public ImplicitInstance<WindowPrefs>
{
public:
    GroupBox *GroupBox1 = nullptr;
    PushButton *PushButton1 = nullptr;
    CheckBox *CheckBox1 = nullptr;

protected:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    // Shared by the three site buttons, told apart by their index.
    void RadioButtonSite_Action(RadioButtonSite &button);
    void RadioButtonSite_Open();
    void PushButton1_Action();
    void CheckBox1_Action();
    void CheckBox1_Open();

    bool Event_KeyDown(const QString &key) override;
};
