/*
 * Shared expectations for window tests: one compares a window's title, size and each control's
 * name, index and bounds with a table, the other drives the close shortcut with real key clicks.
 */
#include "WindowChecks.h"

#include "Control.h"
#include "GuiDriver.h"
#include "Window.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

void ExpectLayout(const Window &window, const QString &title, QSize size,
                  const std::vector<ControlPlace> &places)
{
    EXPECT_EQ(window.Title(), title);
    EXPECT_EQ(QSize(window.Width(), window.Height()), size);
    // ASSERT returns from the function on a count mismatch, so the loop never indexes past either
    // list.
    ASSERT_EQ(window.Controls().size(), places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        const Control *c = window.Controls()[i];
        const ControlPlace &place = places[i];
        EXPECT_EQ(c->Name(), place.name);
        EXPECT_EQ(c->Index(), place.index) << place.name.toStdString();
        EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()), place.bounds)
            << place.name.toStdString();
    }
}

void ExpectCommandWCloses(const std::function<Window *()> &open)
{
    // Each modifier set gets a fresh window from open(), since a pass that succeeds closes the one
    // before; processEvents lets that close finish first.
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        Window *w = open();
        GuiDriver::Activate(w->Widget());
        QTest::keyClick(w->Widget(), Qt::Key_W);
        EXPECT_FALSE(w->IsClosed());
        QTest::keyClick(w->Widget(), Qt::Key_W, modifiers);
        EXPECT_TRUE(w->IsClosed());
        QCoreApplication::processEvents();
    }
}
