/*
 * Clicks Find on the in-process main window through xdotool, as a person would, then types a new
 * title and checks where the keystrokes land: in the title field, with no second address opened.
 */
#include "PushButton.h"
#include "TextField.h"
#include "WindowMain.h"
#include "XDriver.h"
#include "XProgram.h"

#include <QWidget>

namespace {

using Find = XProgram;

TEST_F(Find, AfterAClickOnFindTheNextTitleGoesToTheTitleField)
{
    WindowMain *w = WindowMain::Existing();
    QWidget *window = w->Widget();
    XDriver::Activate(window);
    // xdotool's mousemove with --window takes coordinates relative to that window, so the button's
    // centre is mapped into the top-level widget.
    const QPoint find =
        w->PushButtonFind->Widget()->mapTo(window, w->PushButtonFind->Widget()->rect().center());
    XDriver::Xdotool({"mousemove", "--window", XDriver::WindowId(window), QString::number(find.x()),
                      QString::number(find.y()), "click", "1"});
    // The fixture's handler adds every address the program asks to show to opened, so one entry
    // means the click went through.
    ASSERT_TRUE(XDriver::WaitUntil([&] { return opened.size() == 1; }));

    // A blank in the new title presses nothing.
    XDriver::Xdotool({"type", "Blade Runner"});
    EXPECT_TRUE(XDriver::WaitUntil([&] { return w->EditField1->Text() == "Blade Runner"; }, 5000))
        << w->EditField1->Text().toStdString();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(w->EditField1->Widget()->hasFocus());
}

} // namespace
