/*
 * Builds the preferences window in code: one radio button per cover search site in a group box, an
 * OK button and a check box for the update check at startup. A button's index in the indexed set
 * equals the site number stored under "PrefsSite", which the main window's Find button reads. Each
 * choice is stored as soon as it is clicked; OK and Command-W only close the window.
 */
#include "WindowPrefs.h"

#include "AppBase.h"
#include "AutoUpdates.h"
#include "CheckBox.h"
#include "CoverSites.h"
#include "GroupBox.h"
#include "Keyboard.h"
#include "PushButton.h"
#include "RadioButtonSite.h"

namespace {

// The set's name, shared by creating the buttons and finding one again.
const QString siteSet = QStringLiteral("RadioButtonSite");

} // namespace

void WindowPrefs::Layout()
{
    SetSize(300, 220);
    SetTitle(QStringLiteral("Preferences"));
    SetResizable(false);
    SetFrameButtons(true, true, false);
    SetPlacement(Placement::Centered);
}

void WindowPrefs::CreateControls()
{
    CreateControls0();
}

void WindowPrefs::CreateControls0()
{
    GroupBox1 = AddControl<GroupBox>(QStringLiteral("GroupBox1"), 20, 15, 260, 120);
    GroupBox1->SetCaption(QStringLiteral("search site:"));
    GroupBox1->SetTextSize(11);
    GroupBox1->SetTabIndex(0);

    for (int index = 0; index < CoverSites::Count; ++index) {
        // Buttons 30 points apart inside the group: site 0 at 40, site 1 at 70.
        auto *site = AddControl<RadioButtonSite>(siteSet, 35, 40 + 30 * index, 230, 20, GroupBox1, index);
        QString caption = CoverSites::HostName(index);
        // Site 0 is also what the main window searches when nothing is stored.
        if (index == 0)
            caption += QStringLiteral(" (default)");
        site->SetCaption(caption);
        site->SetTextSize(0);
        site->SetValue(false);
        site->SetTabIndex(index);
        // Every button gets the same open handler, so the stored button is selected once per
        // button.
        site->Open = [this] { RadioButtonSite_Open(); };
        // The button is captured, so its handler stores that button's own index.
        site->Action = [this, site] { RadioButtonSite_Action(*site); };
    }

    PushButton1 = AddControl<PushButton>(QStringLiteral("PushButton1"), 120, 180, 60, 20);
    PushButton1->SetCaption(QStringLiteral("OK"));
    PushButton1->SetDefault(true);
    PushButton1->SetTabIndex(1);
    PushButton1->Action = [this] { PushButton1_Action(); };

    CheckBox1 = AddControl<CheckBox>(QStringLiteral("CheckBox1"), 35, 145, 230, 20);
    CheckBox1->SetCaption(QStringLiteral("Check for updates at startup"));
    CheckBox1->SetTextSize(11);
    CheckBox1->SetValue(false);
    CheckBox1->SetTabIndex(2);
    CheckBox1->Open = [this] { CheckBox1_Open(); };
    CheckBox1->Action = [this] { CheckBox1_Action(); };
}

void WindowPrefs::RadioButtonSite_Action(RadioButtonSite &button)
{
    AppBase::Prefs()->SetInteger(QStringLiteral("PrefsSite"), button.Index());
}

void WindowPrefs::RadioButtonSite_Open()
{
    int site = AppBase::Prefs()->GetInteger(QStringLiteral("PrefsSite"), 0);
    // A stored site outside the set selects nothing, and stores nothing
    // until the user chooses.
    if (site < 0 || site >= CoverSites::Count)
        return;
    if (auto *button = Find<RadioButtonSite>(siteSet, site))
        button->SetValue(true);
}

void WindowPrefs::PushButton1_Action()
{
    Close();
}

void WindowPrefs::CheckBox1_Action()
{
    // Stored at the click, not at OK.
    AutoUpdates::Set(CheckBox1->Value());
}

void WindowPrefs::CheckBox1_Open()
{
    CheckBox1->SetValue(AutoUpdates::On());
}

bool WindowPrefs::Event_KeyDown(const QString &key)
{
    if (Keyboard::CommandLetter(key, u'w'))
        Close();
    return false;
}
