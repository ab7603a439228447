/*
 * Tests the Window base class through Dialog, which is both a Window and an ImplicitInstance, so
 * Instance builds and opens one shared dialog and Existing reports it without building one.
 * Dialog's overrides feed the file-level counters and the pushed list, so each test reads what
 * happened from them. SetUp clears those before every test and TearDown calls Runtime::Finalize
 * after it. The tests cover building once and anew after closing, a window closed from its own
 * handler, keyboard closing, the default button, and bounds.
 */
#include "Window.h"
#include "GuiDriver.h"
#include "ImplicitInstance.h"
#include "Keyboard.h"
#include "PushButton.h"
#include "Runtime.h"
#include "TextField.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

namespace {

// These globals outlive any Dialog, so a dialog built anew keeps adding to the same counts; only
// SetUp zeroes them.
int opens = 0;
int closes = 0;
QStringList pushed;

class Dialog : public Window, public ImplicitInstance<Dialog>
{
public:
    TextField *Field = nullptr;
    PushButton *OK = nullptr;
    PushButton *Shut = nullptr;
    // Written by Shut's action right after Close, so the test can see afterwards what held while
    // the handler was still running.
    bool aliveInHandler = false;

protected:
    void Layout() override
    {
        // The first test reads these values back: width 300, height 220, title "Preferences".
        SetSize(300, 220);
        SetTitle("Preferences");
        SetPlacement(Placement::Centered);
    }
    void CreateControls() override
    {
        Field = AddControl<TextField>("Field", 10, 10, 100, 22);
        OK = AddControl<PushButton>("OK", 120, 180, 60, 20);
        OK->SetCaption("OK");
        // Being the default button is what lets Return in the text field push OK in the Return
        // test.
        OK->SetDefault(true);
        // The action only records its name, so a test can count pushes by the size of pushed.
        OK->Action = [] { pushed << "OK"; };
        Shut = AddControl<PushButton>("Shut", 10, 180, 60, 20);
        // Captures this: the test expects the dialog to survive Close until the event loop next
        // runs, so the captured pointer is still usable here.
        Shut->Action = [this] {
            Close();
            // Still alive while its own handler runs.
            aliveInHandler = Window::IsAlive(this) && IsClosed();
        };
    }
    void Event_Open() override { ++opens; }
    void Event_Close() override { ++closes; }
    // The test sends W with Control and Shift, so the key text may be an upper-case W; the
    // case-insensitive compare accepts both cases.
    bool Event_KeyDown(const QString &key) override
    {
        if (Keyboard::CommandKey() && key.compare("w", Qt::CaseInsensitive) == 0)
            Close();
        return false;
    }
};

class WindowTest : public ::testing::Test
{
protected:
    // Both counters and pushed start empty, so every count a test checks comes from that test
    // alone.
    void SetUp() override { opens = closes = 0, pushed.clear(); }
    void TearDown() override { Runtime::Finalize(); }
};

TEST_F(WindowTest, ImplicitInstanceIsBuiltOnceAndAnewAfterClosing)
{
    EXPECT_EQ(Dialog::Existing(), nullptr);
    Dialog *first = Dialog::Instance();
    EXPECT_EQ(Dialog::Instance(), first);
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(first->Widget()->isVisible());
    EXPECT_EQ(first->Title(), "Preferences");
    EXPECT_EQ(first->Width(), 300);
    EXPECT_EQ(first->Height(), 220);

    first->Close();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Dialog::Existing(), nullptr);
    // A second Close on a closed window must not raise Event_Close again, so closes stays 1.
    first->Close();
    EXPECT_EQ(closes, 1);

    // The closed window is let go from the event loop.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Window::IsAlive(first));
    // With the old dialog gone, Instance builds and opens a new one, which takes opens from 1 to
    // 2.
    Dialog *second = Dialog::Instance();
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(Dialog::Instance(), second);
}

TEST_F(WindowTest, AWindowClosedByItsOwnHandlerOutlivesTheHandler)
{
    Dialog *w = Dialog::Instance();
    // Push runs Shut's action at once, so aliveInHandler is set before the next line reads it.
    w->Shut->Push();
    EXPECT_TRUE(w->aliveInHandler);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Window::IsAlive(w));
}

TEST_F(WindowTest, CommandWClosesButAPlainWDoesNot)
{
    Dialog *w = Dialog::Instance();
    GuiDriver::Activate(w->Widget());
    w->Field->Widget()->setFocus();

    // Without the command modifier, W is typed into the field and the dialog stays open.
    QTest::keyClick(w->Field->Widget(), Qt::Key_W);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(w->Field->Text(), "w");
    QTest::keyClick(w->Field->Widget(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(w->Widget()->isVisible());
}

TEST_F(WindowTest, ReturnPushesTheDefaultButtonOnlyWhenEnabled)
{
    Dialog *w = Dialog::Instance();
    GuiDriver::Activate(w->Widget());
    w->Field->Widget()->setFocus();
    // Return in the focused field goes to the default button, so OK's action adds "OK".
    QTest::keyClick(w->Field->Widget(), Qt::Key_Return);
    EXPECT_EQ(pushed, QStringList({"OK"}));

    w->OK->SetEnabled(false);
    // Once OK is disabled, neither a direct Push nor Return runs its action, so pushed keeps its
    // one entry.
    w->OK->Push();
    QTest::keyClick(w->Field->Widget(), Qt::Key_Return);
    EXPECT_EQ(pushed.size(), 1);
}

TEST_F(WindowTest, BoundsAndTitleCanBeReadAndSet)
{
    Dialog *w = Dialog::Instance();
    w->SetTitle("Moved");
    w->SetLeft(40);
    w->SetTop(50);
    w->SetWidth(310);
    w->SetHeight(230);
    EXPECT_EQ(w->Title(), "Moved");
    EXPECT_EQ(w->Left(), 40);
    EXPECT_EQ(w->Top(), 50);
    EXPECT_EQ(w->Width(), 310);
    EXPECT_EQ(w->Height(), 230);
}

} // namespace
