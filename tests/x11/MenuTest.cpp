/*
 * Opens each menu from the keyboard on the main window and grabs it from the screen, checking the
 * count of separators and that no separator row holds dark pixels.
 */
#include "WindowMain.h"
#include "XDriver.h"
#include "XProgram.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

namespace {

using Menus = XProgram;

// Pixels darker than mid-grey: text, never the light line of a separator.
int darkPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}

TEST_F(Menus, SeparatorsAreLinesWithoutText)
{
    QWidget *main = WindowMain::Existing()->Widget();
    const struct
    {
        const char *key;
        int separators;
    } menus[] = {{"alt+f", 1}, {"alt+e", 2}};
    for (const auto &m : menus) {
        SCOPED_TRACE(m.key);
        // The key goes to the active window, and the window is activated again for each menu after
        // the previous one closed.
        XDriver::Activate(main);
        XDriver::Xdotool({"key", m.key});
        QMenu *menu = nullptr;
        ASSERT_TRUE(XDriver::WaitUntil([&] {
            // The menu the key opened is the application's active pop-up.
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        }));
        const QImage shown = XDriver::Grab(menu);
        int separators = 0;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                continue;
            ++separators;
            // The action geometry is in the menu's own coordinates, the same as the grab of the
            // menu window.
            const QImage row = shown.copy(menu->actionGeometry(action));
            EXPECT_EQ(darkPixels(row), 0) << "separator " << separators;
        }
        EXPECT_EQ(separators, m.separators);
        // Closed so that the next key opens its menu and the wait finds that one.
        menu->close();
    }
}

} // namespace
