#pragma once

#include "ImplicitInstance.h"
#include "TextAlign.h"
#include "Window.h"

class Control;
class GroupBox;
class PushButton;
class StaticText;
class TextField;

// The width and height of the custom format in millimetres. Every change is
// stored at once, so there is nothing to cancel; closing the window brings the
// main window's size caption and preview up to date.
class WindowUnits : public Window, public ImplicitInstance<WindowUnits>
{
public:
    GroupBox *GroupBox1 = nullptr;
    StaticText *StaticText1 = nullptr;
    StaticText *StaticText2 = nullptr;
    TextField *TextFieldCustomWidth = nullptr;
    TextField *TextFieldCustomHeight = nullptr;
    StaticText *StaticTextTitle1 = nullptr;
    StaticText *StaticTextTitle12 = nullptr;
    PushButton *PushButton1 = nullptr;
    StaticText *StaticTextTitle11 = nullptr;

protected:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    void TextFieldCustomWidth_TextChange();
    void TextFieldCustomWidth_Open();
    void TextFieldCustomHeight_TextChange();
    void TextFieldCustomHeight_Open();
    void PushButton1_Action();

    void Event_Close() override;

private:
    TextField *millimetreField(const QString &name, int top, int tabIndex);
    // A small grey label.
    StaticText *note(const QString &name, int left, int top, int width, TextAlign align, Control *parent);
};
