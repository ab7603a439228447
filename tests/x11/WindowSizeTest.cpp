/*
 * Asks the window manager through xdotool to resize each fixed window and checks that neither its
 * outer size nor its content size changed. A resize of the custom-size window, which the manager
 * does perform, marks when the earlier request has been answered.
 */
#include "Window.h"
#include "WindowAbout.h"
#include "WindowMain.h"
#include "WindowPrefs.h"
#include "WindowUnits.h"
#include "WindowUpdate.h"
#include "XDriver.h"
#include "XProgram.h"

#include <QWidget>

namespace {

using WindowSize = XProgram;

TEST_F(WindowSize, OnlyTheCustomSizeWindowCanBeResized)
{
    const std::vector<Window *> fixed = {WindowMain::Existing(), WindowUpdate::Instance(),
                                         WindowPrefs::Instance(), WindowAbout::Instance()};
    QWidget *resizable = WindowUnits::Instance()->Widget();
    for (Window *w : fixed) {
        SCOPED_TRACE(w->Title().toStdString());
        const QSize before = w->Widget()->size();
        // The content size reported by the window itself, checked apart from the widget's size.
        const QSize content(w->Width(), w->Height());
        XDriver::Xdotool({"windowsize", XDriver::WindowId(w->Widget()), "800", "700"});
        // The window manager answers in order: once it has resized the
        // custom-size window, it has answered the request before.
        const int width = resizable->width() + 10;
        XDriver::Xdotool({"windowsize", XDriver::WindowId(resizable), QString::number(width), "300"});
        ASSERT_TRUE(XDriver::WaitUntil([&] { return resizable->width() == width; }));
        EXPECT_EQ(w->Widget()->width(), before.width());
        EXPECT_EQ(w->Widget()->height(), before.height());
        EXPECT_EQ(w->Width(), content.width());
        EXPECT_EQ(w->Height(), content.height());
    }
}

} // namespace
