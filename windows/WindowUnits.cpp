/*
 * Builds the custom-size window, with two digit-only millimetre fields in a group box, an "mm"
 * note beside each field, and a conversion note and OK button below. Each field fills itself from
 * CustomSize when it opens and writes its text back on every change, so CustomSize always holds
 * what is typed. Closing reads CustomSize::Caption and passes it to the main window's size button,
 * if that window still exists.
 */
#include "WindowUnits.h"

#include "BevelButton.h"
#include "CustomSize.h"
#include "GroupBox.h"
#include "PushButton.h"
#include "StaticText.h"
#include "TextField.h"
#include "WindowMain.h"

namespace {

constexpr quint32 noteGrey = 0x4C4C4C;

} // namespace

void WindowUnits::Layout()
{
    SetSize(300, 182);
    SetTitle(QStringLiteral("Untitled"));
    SetFrameButtons(true, true, false);
    SetResizable(true);
    SetMinimumSize(64, 64);
    SetMaximumSize(32000, 32000);
    SetVisible(true);
}

void WindowUnits::CreateControls()
{
    CreateControls0();
}

void WindowUnits::CreateControls0()
{
    // This must be created first: millimetreField places every field inside GroupBox1, which would
    // still be null before this line.
    GroupBox1 = AddControl<GroupBox>(QStringLiteral("GroupBox1"), 20, 14, 260, 90);
    GroupBox1->SetCaption(QStringLiteral("Custom Size"));
    GroupBox1->SetTextSize(11);
    GroupBox1->SetTabIndex(0);

    StaticText1 = AddControl<StaticText>(QStringLiteral("StaticText1"), 35, 39, 50, 20, GroupBox1);
    StaticText1->SetText(QStringLiteral("Width"));
    StaticText1->SetTextAlign(TextAlign::Left);
    StaticText1->SetTabIndex(0);

    StaticText2 = AddControl<StaticText>(QStringLiteral("StaticText2"), 35, 69, 50, 20, GroupBox1);
    StaticText2->SetText(QStringLiteral("Height"));
    StaticText2->SetTextAlign(TextAlign::Left);
    StaticText2->SetTabIndex(1);

    // The rows sit 30 pixels apart: the width field at top 38 lines up with its label at 39 and
    // its "mm" note at 40, and the height row does the same at 68, 69 and 70.
    TextFieldCustomWidth = millimetreField(QStringLiteral("TextFieldCustomWidth"), 38, 3);
    TextFieldCustomWidth->Open = [this] { TextFieldCustomWidth_Open(); };
    TextFieldCustomWidth->TextChange = [this] { TextFieldCustomWidth_TextChange(); };

    TextFieldCustomHeight = millimetreField(QStringLiteral("TextFieldCustomHeight"), 68, 4);
    TextFieldCustomHeight->Open = [this] { TextFieldCustomHeight_Open(); };
    TextFieldCustomHeight->TextChange = [this] { TextFieldCustomHeight_TextChange(); };

    StaticTextTitle1 = note(QStringLiteral("StaticTextTitle1"), 202, 40, 60, TextAlign::Left, GroupBox1);
    StaticTextTitle1->SetText(QStringLiteral("mm"));
    StaticTextTitle1->SetTabIndex(5);

    StaticTextTitle12 = note(QStringLiteral("StaticTextTitle12"), 202, 70, 60, TextAlign::Left, GroupBox1);
    StaticTextTitle12->SetText(QStringLiteral("mm"));
    StaticTextTitle12->SetTabIndex(6);

    PushButton1 = AddControl<PushButton>(QStringLiteral("PushButton1"), 110, 142, 80, 20);
    PushButton1->SetCaption(QStringLiteral("OK"));
    PushButton1->SetDefault(true);
    PushButton1->SetTabIndex(1);
    PushButton1->Action = [this] { PushButton1_Action(); };

    // With a null parent the note sits on the window itself, just under the group box, which ends
    // at 14 + 90 = 104.
    StaticTextTitle11 = note(QStringLiteral("StaticTextTitle11"), 20, 110, 260, TextAlign::Center, nullptr);
    StaticTextTitle11->SetText(QStringLiteral("1 inch = 25.4 mm"));
    StaticTextTitle11->SetTabIndex(2);
}

// Every field gets left 110, width 80, height 22 and GroupBox1 as its parent; only the name, the
// top and the tab index change.
TextField *WindowUnits::millimetreField(const QString &name, int top, int tabIndex)
{
    // Millimetres in whole numbers: digits only, at most four.
    auto *field = AddControl<TextField>(name, 110, top, 80, 22, GroupBox1);
    field->SetDigitsOnly(true);
    field->SetMaximumLength(4);
    field->SetAlignment(TextAlign::Center);
    field->SetTabIndex(tabIndex);
    return field;
}

// The height is fixed at 20, and callers set the text and the tab index afterwards.
StaticText *WindowUnits::note(const QString &name, int left, int top, int width, TextAlign align,
                              Control *parent)
{
    auto *label = AddControl<StaticText>(name, left, top, width, 20, parent);
    label->SetTextSize(11);
    label->SetTextColor(noteGrey);
    label->SetTextAlign(align);
    return label;
}

void WindowUnits::TextFieldCustomWidth_TextChange()
{
    // The raw text is stored at every change, so typing "210" stores "2" and then "21" along the
    // way, and an emptied field stores empty text.
    CustomSize::SetWidth(TextFieldCustomWidth->Text());
}

void WindowUnits::TextFieldCustomWidth_Open()
{
    // The format menu has stored the width before this window can open; the
    // default is the one the caption and the preview use.
    TextFieldCustomWidth->SetText(CustomSize::Width());
    // Only the width is selected, so typing there replaces the old value; the height field keeps
    // its caret.
    TextFieldCustomWidth->SelectAll();
}

void WindowUnits::TextFieldCustomHeight_TextChange()
{
    CustomSize::SetHeight(TextFieldCustomHeight->Text());
}

void WindowUnits::TextFieldCustomHeight_Open()
{
    TextFieldCustomHeight->SetText(CustomSize::Height());
}

void WindowUnits::PushButton1_Action()
{
    // The main window is refreshed in Event_Close, not here.
    Close();
}

void WindowUnits::Event_Close()
{
    QString caption = CustomSize::Caption();
    // A main window that is gone or closing (which quits) is not brought back.
    WindowMain *main = WindowMain::Existing();
    if (!main)
        return;
    main->BevelButtonSize->SetCaption(caption);
    // The caption changes either way, but the preview is redrawn only when a cover is loaded.
    if (!main->theCover.IsNull())
        main->ShowImage();
}
