/*
 * Builds the update window, with the running and latest versions, Download, What's New and Visit
 * buttons, and a start-up check box. The current version and the check box fill themselves when
 * they open, and ticking the box stores the choice at once. Event_Open fetches the latest version
 * and shows it only if the window is still open, the program isn't quitting and the reply isn't
 * empty. It enables Download and What's New only when that reply names a newer build.
 */
#include "WindowUpdate.h"

#include "AppBase.h"
#include "Application.h"
#include "AutoUpdates.h"
#include "CheckBox.h"
#include "MakerAddresses.h"
#include "PushButton.h"
#include "Runtime.h"
#include "ShowURL.h"
#include "StaticText.h"
#include "VersionCheck.h"

namespace {

constexpr quint32 captionGrey = 0x666666;
constexpr quint32 valueBlack = 0x191919;

// Applies the six display settings to a freshly added label and returns it, so creating and
// styling fit in one assignment.
StaticText *label(StaticText *text, const QString &caption, int size, bool bold, quint32 colour,
                  TextAlign align, int tabIndex)
{
    text->SetText(caption);
    text->SetTextSize(size);
    text->SetBold(bold);
    text->SetTextColor(colour);
    text->SetTextAlign(align);
    text->SetTabIndex(tabIndex);
    return text;
}

} // namespace

void WindowUpdate::Layout()
{
    SetSize(300, 200);
    SetTitle(QStringLiteral("Untitled"));
    SetResizable(false);
    SetFrameButtons(true, true, false);
    SetPlacement(Placement::Default);
}

void WindowUpdate::CreateControls()
{
    CreateControls0();
}

void WindowUpdate::CreateControls0()
{
    PushButtonClose = AddControl<PushButton>(QStringLiteral("PushButtonClose"), 180, 120, 100, 20);
    PushButtonClose->SetCaption(QStringLiteral("Close"));
    PushButtonClose->SetDefault(true);
    PushButtonClose->SetTabIndex(0);
    PushButtonClose->Action = [this] { PushButtonClose_Action(); };

    StaticText1 = label(AddControl<StaticText>(QStringLiteral("StaticText1"), 20, 20, 80, 20),
                        QStringLiteral("your version"), 11, false, captionGrey, TextAlign::Right, 1);

    // "format" is only a starting text; StaticTextCurrent_Open replaces it.
    StaticTextCurrent = label(AddControl<StaticText>(QStringLiteral("StaticTextCurrent"), 110, 19, 165, 20),
                              QStringLiteral("format"), 14, true, valueBlack, TextAlign::Left, 2);
    StaticTextCurrent->Open = [this] { StaticTextCurrent_Open(); };

    StaticText3 = label(AddControl<StaticText>(QStringLiteral("StaticText3"), 20, 50, 80, 20),
                        QStringLiteral("latest version"), 11, false, captionGrey, TextAlign::Right, 3);

    // "searching…" stays on screen if the fetch returns empty text or the window has closed.
    StaticTextLatest = label(AddControl<StaticText>(QStringLiteral("StaticTextLatest"), 110, 49, 165, 20),
                             QStringLiteral("searching…"), 14, true, valueBlack, TextAlign::Left, 4);

    PushButtonDownload = AddControl<PushButton>(QStringLiteral("PushButtonDownload"), 20, 120, 100, 20);
    PushButtonDownload->SetCaption(QStringLiteral("Download "));
    // Download and What's New stay disabled until Event_Open finds a newer build, so a failed
    // fetch leaves them unusable.
    PushButtonDownload->SetEnabled(false);
    PushButtonDownload->SetTabIndex(5);
    PushButtonDownload->Action = [this] { PushButtonDownload_Action(); };

    PushButtonNews = AddControl<PushButton>(QStringLiteral("PushButtonNews"), 20, 90, 100, 20);
    PushButtonNews->SetCaption(QStringLiteral("What's New?"));
    PushButtonNews->SetEnabled(false);
    PushButtonNews->SetTabIndex(8);
    PushButtonNews->Action = [this] { PushButtonNews_Action(); };

    PushButtonVisit = AddControl<PushButton>(QStringLiteral("PushButtonVisit"), 180, 90, 100, 20);
    PushButtonVisit->SetCaption(QStringLiteral("Visit our Site"));
    PushButtonVisit->SetTabIndex(9);
    PushButtonVisit->Action = [this] { PushButtonVisit_Action(); };

    CheckBox1 = AddControl<CheckBox>(QStringLiteral("CheckBox1"), 60, 160, 180, 20);
    CheckBox1->SetCaption(QStringLiteral("Check for updates at startup"));
    CheckBox1->SetTextSize(11);
    // This false is overwritten by CheckBox1_Open with the stored setting.
    CheckBox1->SetValue(false);
    CheckBox1->SetTabIndex(10);
    CheckBox1->Open = [this] { CheckBox1_Open(); };
    CheckBox1->Action = [this] { CheckBox1_Action(); };
}

void WindowUpdate::PushButtonClose_Action()
{
    Close();
}

void WindowUpdate::StaticTextCurrent_Open()
{
    StaticTextCurrent->SetText(AppBase::Get()->currentversion);
}

void WindowUpdate::PushButtonDownload_Action()
{
    ShowURL(MakerAddresses::DiskImage());
    // Only Download closes the window afterwards; News and Visit leave it open.
    Close();
}

void WindowUpdate::PushButtonNews_Action()
{
    ShowURL(MakerAddresses::NewsPage());
}

void WindowUpdate::PushButtonVisit_Action()
{
    ShowURL(MakerAddresses::Site());
}

void WindowUpdate::CheckBox1_Action()
{
    AutoUpdates::Set(CheckBox1->Value());
}

void WindowUpdate::CheckBox1_Open()
{
    CheckBox1->SetValue(AutoUpdates::On());
}

void WindowUpdate::Event_Open()
{
    // The reply is used only after the checks below.
    QString reply = VersionCheck::Fetch();
    // The window may have been closed, or the program begun to quit, meanwhile.
    if (IsClosed() || Runtime::Quitting() || reply.isEmpty())
        return;
    StaticTextLatest->SetText(reply);
    // The comparison uses Application::NonReleaseVersion, not the currentversion text shown in
    // StaticTextCurrent.
    if (VersionCheck::NamesNewerBuild(reply, Application::NonReleaseVersion())) {
        // Both buttons are enabled together, and nothing here disables them again.
        PushButtonDownload->SetEnabled(true);
        PushButtonNews->SetEnabled(true);
    }
}
