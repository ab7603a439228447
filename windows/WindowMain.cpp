/*
 * Builds the main window in code and ties its parts together: a title field whose Find button
 * opens a cover search in the browser, an image well that takes a dropped picture or file as
 * theCover, a format popup with a size button for the custom format, and a Print button. ShowImage
 * scales theCover into the well to the chosen format's proportion; printing turns theCover a
 * quarter turn, sizes it from the format and hands it to PrintLayout. The format row and the page
 * setup persist in the preferences, and the search site is read from them. At open, an optional
 * version check may bring up the update window.
 */
#include "WindowMain.h"

#include "AppBase.h"
#include "AppleMenuItem.h"
#include "AutoUpdates.h"
#include "BevelButton.h"
#include "CoverSites.h"
#include "CustomSize.h"
#include "DragItem.h"
#include "Formats.h"
#include "Graphics.h"
#include "ImageWell.h"
#include "Keyboard.h"
#include "MenuBar.h"
#include "NumberText.h"
#include "OpenPrinterDialog.h"
#include "PopupMenu.h"
#include "PrefsMenuItem.h"
#include "PrinterSetup.h"
#include "PrintLayout.h"
#include "PushButton.h"
#include "QuitMenuItem.h"
#include "Random.h"
#include "Runtime.h"
#include "ShowURL.h"
#include "StaticText.h"
#include "TextField.h"
#include "VersionCheck.h"
#include "WindowUnits.h"
#include "WindowUpdate.h"

#include <cmath>

namespace {

constexpr quint32 labelGrey = 0x4C4C4C;

// The window's labels: grey, 11 points, left-aligned.
StaticText *greyLabel(StaticText *label, const QString &text, int tabIndex)
{
    label->SetText(text);
    label->SetTextColor(labelGrey);
    label->SetTextSize(11);
    label->SetTextAlign(TextAlign::Left);
    label->SetTabIndex(tabIndex);
    return label;
}

// EditField1_Open indexes this list with a number drawn from 1 to 10, less one, so it needs ten
// entries.
const char *const exampleTitles[] = {
    "2001: A Space Odyssey",
    "Dr. No",
    "Toy Story",
    "Short Cuts",
    "Miami Vice",
    "Manhattan",
    "Shrek 2",
    "Casino Royale",
    "The Empire Strikes Back",
    "Apocalypse Now",
};

} // namespace

void WindowMain::Layout()
{
    // Without an application object the window gets no menu bar.
    if (AppBase *app = AppBase::Get())
        SetMenuBar(app->AppMenuBar());
    SetSize(400, 400);
    SetResizable(false);
    SetPlacement(Placement::Centered);
    SetFrameButtons(true, true, false);
    SetTitle(QStringLiteral("Brisko"));
    SetVisible(true);
}

void WindowMain::CreateControls()
{
    CreateControls0();
}

void WindowMain::CreateControls0()
{
    EditField1 = AddControl<TextField>(QStringLiteral("EditField1"), 100, 20, 200, 22);
    EditField1->SetTabIndex(1);
    EditField1->Open = [this] { EditField1_Open(); };
    EditField1->TextChange = [this] { EditField1_TextChange(); };

    StaticTextTitle = greyLabel(AddControl<StaticText>(QStringLiteral("StaticTextTitle"), 25, 22, 50, 20),
                                QStringLiteral("title"), 2);

    PushButtonFind = AddControl<PushButton>(QStringLiteral("PushButtonFind"), 325, 21, 50, 20);
    PushButtonFind->SetCaption(QStringLiteral("Find"));
    PushButtonFind->SetDefault(true);
    PushButtonFind->SetEnabled(true);
    PushButtonFind->SetTabIndex(3);
    PushButtonFind->Action = [this] { PushButtonFind_Action(); };

    PushButtonPrint = AddControl<PushButton>(QStringLiteral("PushButtonPrint"), 150, 360, 100, 20);
    PushButtonPrint->SetCaption(QStringLiteral("Print…"));
    // Off until a picture is taken; a drop or AddFile turns it on.
    PushButtonPrint->SetEnabled(false);
    PushButtonPrint->SetTabIndex(4);
    PushButtonPrint->Action = [this] { PushButtonPrint_Action(); };

    ImageWellMain = AddControl<ImageWell>(QStringLiteral("ImageWellMain"), 20, 55, 360, 250);
    ImageWellMain->SetEnabled(true);
    ImageWellMain->SetTabIndex(5);
    ImageWellMain->Open = [this] { ImageWellMain_Open(); };
    ImageWellMain->DropObject = [this](DragItem &item, int action) {
        ImageWellMain_DropObject(item, action);
    };

    // A child of the well, over its middle, telling how to start; it is hidden once a picture is
    // shown or a file is dropped.
    StaticTextDrop =
        AddControl<StaticText>(QStringLiteral("StaticTextDrop"), 81, 145, 238, 71, ImageWellMain);
    StaticTextDrop->SetMultiline(true);
    greyLabel(StaticTextDrop,
              QStringLiteral("1. find and download your cover on the web\r\r"
                             "2. drop it here or open using the file menu\r\r"
                             "3. print, done"),
              0);

    PopupMenuFormat = AddControl<PopupMenu>(QStringLiteral("PopupMenuFormat"), 150, 318, 100, 20);
    PopupMenuFormat->SetInitialValue(Formats::MenuRows());
    // Row 0 at first; PopupMenuFormat_Open then selects the stored row.
    PopupMenuFormat->SetListIndex(0);
    PopupMenuFormat->SetTabIndex(6);
    PopupMenuFormat->Open = [this] { PopupMenuFormat_Open(); };
    PopupMenuFormat->Change = [this] { PopupMenuFormat_Change(); };

    StaticTextTitle1 = greyLabel(AddControl<StaticText>(QStringLiteral("StaticTextTitle1"), 25, 320, 100, 20),
                                 QStringLiteral("select format:"), 7);

    BevelButtonSize = AddControl<BevelButton>(QStringLiteral("BevelButtonSize"), 275, 318, 100, 21);
    BevelButtonSize->SetCaption(QStringLiteral("22,0 x 10,8"));
    // Enabled only while the last row, Custom, is chosen.
    BevelButtonSize->SetEnabled(false);
    BevelButtonSize->SetTextSize(11);
    BevelButtonSize->SetTabIndex(10);
    BevelButtonSize->Action = [this] { BevelButtonSize_Action(); };
    BevelButtonSize->Open = [this] { BevelButtonSize_Open(); };
}

void WindowMain::EditField1_Open()
{
    Random generator;
    int number = generator.InRange(1, 10);
    // The drawn number counts from 1, the list from 0.
    EditField1->SetText(QString::fromUtf8(exampleTitles[number - 1]));
    EditField1->SetSelStart(0);
    // The whole example is selected, so typing replaces it.
    EditField1->SetSelLength(int(EditField1->Text().length()));
}

void WindowMain::EditField1_TextChange()
{
    // An empty title leaves nothing to search for, so Find is off.
    PushButtonFind->SetEnabled(EditField1->Text().length() > 0);
}

void WindowMain::PushButtonFind_Action()
{
    // The site number the preferences window stores, 0 when none was chosen.
    int site = AppBase::Prefs()->GetInteger(QStringLiteral("PrefsSite"), 0);
    ShowURL(CoverSites::SearchAddress(site, EditField1->Text()));
    // A click leaves the focus on the button, where the next title typed
    // would go and every blank would search again: back to the title,
    // selected so that typing replaces it.
    EditField1->SetFocus();
    EditField1->SelectAll();
}

void WindowMain::PushButtonPrint_Action()
{
    // Nothing to print before a picture has been taken.
    if (theCover.IsNull())
        return;
    // The cover itself stays as it is: the preview is never turned.
    Picture p = theCover.Rotate270MBS();

    Formats::Format format = Formats::Find(PopupMenuFormat->Text());
    Formats::PrintSize size = Formats::Printed(format);
    // A custom 200 x 100 mm prints about 283 points across and 567 down.
    if (format == Formats::Custom) {
        // Turned a quarter turn: the custom height runs across the page.
        size.across = PrintLayout::Points(CustomSize::Height());
        size.down = PrintLayout::Points(CustomSize::Width());
    }

    PrinterSetup s;
    QString stored = AppBase::Prefs()->GetString(QStringLiteral("PageSetupSettings"), QString());
    // The page setup dialog comes up only on the first print; its settings are kept only when it
    // is confirmed, and a later print reuses them without asking. A cancelled dialog stores
    // nothing and the print goes ahead with the setup as it is.
    if (stored.isEmpty()) {
        if (s.PageSetupDialog())
            AppBase::Prefs()->SetString(QStringLiteral("PageSetupSettings"), s.SetupString());
    } else {
        s.SetSetupString(stored);
    }

    std::unique_ptr<Graphics> g = OpenPrinterDialog(s);
    // No surface, nothing printed.
    if (!g)
        return;
    // The setup's width and height are the printable area the layout centres on.
    PrintLayout layout(size.across, size.down, s.Width(), s.Height());
    // The CD front prints as a folded insert; every other format, Custom included, as a plain one.
    if (Formats::Find(PopupMenuFormat->Text()) == Formats::CDFront)
        layout.DrawFolded(*g, p);
    else
        layout.DrawPlain(*g, p);
    // Letting go of the surface prints the page.
}

void WindowMain::ImageWellMain_Open()
{
    ImageWellMain->AcceptFileDrop(QStringLiteral("Any File"));
    ImageWellMain->AcceptPictureDrop();
}

void WindowMain::ImageWellMain_DropObject(DragItem &item, int)
{
    // A picture carried by the drag wins over a file.
    if (item.PictureAvailable()) {
        // Data that claims to be a picture but does not decode changes nothing.
        Picture picture = item.Picture();
        if (picture.IsNull())
            return;
        theCover = picture;
        PushButtonPrint->SetEnabled(true);
        ShowImage();
    } else if (item.FolderItemAvailable()) {
        // A file goes through AddFile, which decodes it.
        AddFile(item.FolderItem());
    }
}

void WindowMain::AddFile(const FolderItem &item)
{
    // The hint goes even for a file that is not a picture; then theCover and the preview stay as
    // they were, but Print is turned off until a picture arrives.
    StaticTextDrop->SetVisible(false);
    // A file is a picture when it decodes; decoding it once answers both
    // whether it is one and what it shows.
    Picture picture = item.OpenAsPicture();
    if (picture.IsNull()) {
        PushButtonPrint->SetEnabled(false);
        return;
    }
    // theFile changes only when the file decoded.
    theFile = item;
    theCover = picture;
    ShowImage();
    PushButtonPrint->SetEnabled(true);
}

void WindowMain::PopupMenuFormat_Open()
{
    // Row 2 is DVD, row 1 being a separator; a stored row whose text names no format, such as a
    // separator, falls back to it.
    int row = AppBase::Prefs()->GetInteger(QStringLiteral("PopFormat"), 2);
    if (Formats::Find(PopupMenuFormat->List(row)) == Formats::None)
        row = 2;
    int before = PopupMenuFormat->ListIndex();
    // Either way the change handler runs once, storing the row and setting the size button's
    // caption.
    PopupMenuFormat->SetListIndex(row);
    // Selecting the row already selected raises no change by itself.
    if (before == row)
        PopupMenuFormat_Change();
}

void WindowMain::PopupMenuFormat_Change()
{
    int row = PopupMenuFormat->ListIndex();
    AppBase::Prefs()->SetInteger(QStringLiteral("PopFormat"), row);
    // The last row is Custom, the only format whose size can be changed.
    BevelButtonSize->SetEnabled(row == PopupMenuFormat->ListCount() - 1);
    Formats::Format format = Formats::Find(PopupMenuFormat->Text());
    // A row that names no format leaves the caption as it was.
    if (format == Formats::Custom)
        BevelButtonSize->SetCaption(CustomSize::Caption());
    else if (format != Formats::None)
        BevelButtonSize->SetCaption(Formats::Caption(format));
    // The preview follows the format only when there is a cover to show.
    if (!theCover.IsNull())
        ShowImage();
}

void WindowMain::BevelButtonSize_Open()
{
    // Custom's caption is also set when the button opens, by the same last-row test as the change
    // handler.
    if (PopupMenuFormat->ListIndex() == PopupMenuFormat->ListCount() - 1)
        BevelButtonSize->SetCaption(CustomSize::Caption());
}

void WindowMain::BevelButtonSize_Action()
{
    WindowUnits::Instance()->Show();
}

void WindowMain::ShowImage()
{
    StaticTextDrop->SetVisible(false);
    Formats::Format format = Formats::Find(PopupMenuFormat->Text());
    if (format == Formats::None)
        return;
    double r = Formats::Proportion(format);
    if (format == Formats::Custom) {
        double width = Val(CustomSize::Width());
        double height = Val(CustomSize::Height());
        // A side that is not above 0 gives 0, which ends in the blank case below.
        r = width > 0 && height > 0 ? width / height : 0;
    }
    int wd = ImageWellMain->Width();
    int ht = ImageWellMain->Height();
    double width = 0, height = 0;
    // In the 360 x 250 well: a DVD at 1.5 fills the width, 340 x about 227; a Blu-Ray at about
    // 1.44 fills the height, about 331 x 230.
    if (Formats::FittedToWidth(format, r)) {
        width = wd - 20;
        height = r > 0 ? (wd - 20) / r : 0;
    } else {
        height = ht - 20;
        // The CD front is always square, as tall as the well allows.
        width = format == Formats::CDFront ? ht - 20 : (ht - 20) * r;
    }
    // No usable size: the well shows nothing until the next usable one.
    if (!std::isfinite(width) || !std::isfinite(height) || width < 1 || height < 1) {
        ImageWellMain->SetImage(Picture());
        return;
    }
    ImageWellMain->SetImage(theCover.ScaleMBS(ToInteger(width), ToInteger(height), false, 0));
}

void WindowMain::Event_Close()
{
    Quit(0);
}

bool WindowMain::Event_KeyDown(const QString &key)
{
    if (Keyboard::CommandLetter(key, u'w'))
        Close();
    return false;
}

void WindowMain::Event_Open()
{
    // The update check runs only when the preference allows it.
    if (!AutoUpdates::On())
        return;
    // Fetch lets other handlers run while it waits, hence the check below.
    QString reply = VersionCheck::Fetch();
    // Quitting may have begun meanwhile: then no window may come up.
    if (reply.isEmpty() || Runtime::Quitting())
        return;
    // The build number at the reply's end against this program's own build.
    if (VersionCheck::NamesNewerBuild(reply, Application::NonReleaseVersion()))
        WindowUpdate::Instance()->Show();
}

MenuItem *WindowMain::FileMenu() const
{
    // Each accessor looks its item up by name in the window's menu bar on every call; nothing is
    // cached.
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("FileMenu"));
}

QuitMenuItem *WindowMain::FileQuit() const
{
    return MenuItem::FindIn<QuitMenuItem>(WindowMenuBar(), QStringLiteral("FileQuit"));
}

MenuItem *WindowMain::FileOpenFile() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("FileOpenFile"));
}

MenuItem *WindowMain::UntitledSeparator() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("UntitledSeparator"));
}

MenuItem *WindowMain::FilePageSetup() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("FilePageSetup"));
}

MenuItem *WindowMain::FilePrint() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("FilePrint"));
}

PrefsMenuItem *WindowMain::FilePreferences() const
{
    return MenuItem::FindIn<PrefsMenuItem>(WindowMenuBar(), QStringLiteral("FilePreferences"));
}

AppleMenuItem *WindowMain::FileAboutBrisko() const
{
    return MenuItem::FindIn<AppleMenuItem>(WindowMenuBar(), QStringLiteral("FileAboutBrisko"));
}

AppleMenuItem *WindowMain::FileDonate() const
{
    return MenuItem::FindIn<AppleMenuItem>(WindowMenuBar(), QStringLiteral("FileDonate"));
}

AppleMenuItem *WindowMain::FileCheckforUpdates() const
{
    return MenuItem::FindIn<AppleMenuItem>(WindowMenuBar(), QStringLiteral("FileCheckforUpdates"));
}

MenuItem *WindowMain::EditMenu() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("EditMenu"));
}

MenuItem *WindowMain::EditUndo() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("EditUndo"));
}

MenuItem *WindowMain::UntitledMenu1() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("UntitledMenu1"));
}

MenuItem *WindowMain::EditCut() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("EditCut"));
}

MenuItem *WindowMain::EditCopy() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("EditCopy"));
}

MenuItem *WindowMain::EditPaste() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("EditPaste"));
}

MenuItem *WindowMain::EditClear() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("EditClear"));
}

MenuItem *WindowMain::UntitledMenu0() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("UntitledMenu0"));
}

MenuItem *WindowMain::EditSelectAll() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("EditSelectAll"));
}

MenuItem *WindowMain::HelpMenu() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("HelpMenu"));
}

MenuItem *WindowMain::HelpMorvetontheWeb() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("HelpMorvetontheWeb"));
}

MenuItem *WindowMain::HelpSendusanEmail() const
{
    return MenuItem::FindIn<MenuItem>(WindowMenuBar(), QStringLiteral("HelpSendusanEmail"));
}
