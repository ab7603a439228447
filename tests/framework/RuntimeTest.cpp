/*
 * Tests the framework runtime: start-up order, quitting, menu shortcuts and dispatch, driven by an
 * application object, a main window with two controls, a second window and a named menu bar. Every
 * handler appends a short string to the shared list `events`, and each test compares that list
 * with the order it expects. Each test first runs RunFrameworkInitialization with `startup`, which
 * registers the application, binds handlers to item names and builds the main window; nothing is
 * shown until Start. The fixture clears the log before each test and calls Finalize after it, so
 * every test begins from a fresh runtime.
 */
#include "Runtime.h"
#include "Application.h"
#include "Control.h"
#include "FolderItem.h"
#include "GuiDriver.h"
#include "ImplicitInstance.h"
#include "MenuBar.h"
#include "PushButton.h"
#include "QuitMenuItem.h"
#include "TextField.h"
#include "Window.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QTest>

namespace {

// Shared log of every event, in the order the handlers ran; the fixture empties it before each
// test.
QStringList events;

class LoggingApp : public Application
{
protected:
    void Event_Open() override { events << "app Open"; }
    void Event_Close() override { events << "app Close"; }
    // Logs only the file's Name, so "/tmp/a.png" arrives as "document a.png".
    void Event_OpenDocument(const FolderItem &item) override { events << "document " + item.Name(); }
    void Event_EnableMenuItems() override { events << "enable"; }
};

// The main window; its close handler quits, so closing it ends the program.
class MainWin : public Window, public ImplicitInstance<MainWin>
{
protected:
    void Layout() override
    {
        SetSize(200, 100);
        SetTitle("Main");
        // Attaches the application's menu bar only when an application object is registered.
        if (Runtime::AppObject())
            SetMenuBar(Runtime::AppObject()->AppMenuBar());
    }
    // Controls are added in this order, and their Open events are expected to fire in the same
    // order.
    void CreateControls() override
    {
        Field = AddControl<TextField>("Field", 10, 10, 100, 22);
        Field->Open = [] { events << "Field Open"; };
        Button = AddControl<PushButton>("Button", 10, 40, 80, 20);
        Button->Open = [] { events << "Button Open"; };
    }
    void Event_Open() override { events << "window Open"; }
    void Event_Close() override
    {
        events << "window Close";
        // This call is what makes closing the main window close the other windows and the
        // application in the quit test.
        Quit();
    }

public:
    TextField *Field = nullptr;
    PushButton *Button = nullptr;
};

// Has no menu bar of its own; the shortcut test uses it to show that commands still reach their
// handlers.
class OtherWin : public Window, public ImplicitInstance<OtherWin>
{
protected:
    void Layout() override { SetSize(100, 100); }
    void Event_Close() override { events << "other Close"; }
};

// Names the item, lets the enabling step manage it, and appends it to `menu`; a shortcut is set
// only after SetText, once the item knows whether it is a separator (text "-" gives one, as
// Item(2) shows).
MenuItem *item(MenuItem *menu, MenuItem *it, const QString &name, const QString &text,
               const QString &shortcut)
{
    it->SetName(name);
    it->SetAutoEnable(true);
    it->SetText(text);
    if (!it->IsSeparator())
        it->SetKeyboardShortcut(shortcut);
    menu->Append(it);
    return it;
}

class TestBar : public MenuBar, public ImplicitInstance<TestBar>
{
public:
    // Five items under File; "Cmd+" shortcuts come out as Ctrl on the item's action, as the menu
    // bar test checks.
    TestBar()
    {
        MenuItem *file = item(this, new MenuItem, "FileMenu", "&File", "");
        item(file, new QuitMenuItem, "FileQuit", "&Quit", "Cmd+Q");
        item(file, new MenuItem, "FileOpenFile", "Open File…", "Cmd+O");
        item(file, new MenuItem, "UntitledSeparator", "-", "");
        item(file, new MenuItem, "FilePreferences", "Preferences…", "Cmd+,");
        item(file, new MenuItem, "FilePlain", "Plain", "");
    }
};

// Registers the application, then binds handlers to item names; MainWin is built last, hidden
// until Start.
void startup()
{
    auto *app = new LoggingApp;
    app->SetMenuBar(TestBar::Instance());
    Runtime::RegisterAppObject(app);
    Runtime::AddMenuHandler("FileOpenFile", [] {
        events << "open file";
        return false;
    });
    Runtime::AddMenuHandler("FilePreferences", [] {
        events << "preferences";
        return false;
    });
    MainWin::Instance();
}

class RuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override { events.clear(); }
    void TearDown() override { Runtime::Finalize(); }
};

TEST_F(RuntimeTest, FirstEventsComeInTheRequiredOrder)
{
    Runtime::RunFrameworkInitialization(startup);
    // Start-up built the main window, but nothing of it has opened yet.
    EXPECT_TRUE(events.isEmpty());
    ASSERT_NE(MainWin::Existing(), nullptr);
    EXPECT_FALSE(MainWin::Existing()->Widget()->isVisible());

    // Expected order: the application, then each control, then the window, then each document.
    Runtime::Start({"/tmp/a.png", "/tmp/b.png"});
    EXPECT_EQ(events, QStringList({"app Open", "Field Open", "Button Open", "window Open", "document a.png",
                                   "document b.png"}));
    EXPECT_TRUE(MainWin::Existing()->Widget()->isVisible());

    // Later documents arrive one event each, at once.
    events.clear();
    Runtime::OpenDocument(FolderItem("/tmp/c.png"));
    EXPECT_EQ(events, QStringList({"document c.png"}));
}

TEST_F(RuntimeTest, ClosingTheMainWindowQuitsOnceAfterClosingTheOthers)
{
    Runtime::RunFrameworkInitialization(startup);
    Runtime::Start();
    OtherWin::Instance();
    events.clear();

    // Close runs MainWin's handler, which quits; the other window and then the application close
    // after it.
    MainWin::Existing()->Widget()->close();
    EXPECT_EQ(events, QStringList({"window Close", "other Close", "app Close"}));
    EXPECT_TRUE(Runtime::Quitting());
    // A second Quit while quitting must not close the application again: "app Close" stays at one.
    Quit();
    EXPECT_EQ(events.count("app Close"), 1);
}

TEST_F(RuntimeTest, ShortcutsCallTheHandlerBoundToTheItemNameFromAnyWindow)
{
    Runtime::RunFrameworkInitialization(startup);
    Runtime::Start();
    QWidget *main = MainWin::Existing()->Widget();
    GuiDriver::Activate(main);
    events.clear();

    // Ctrl+O and Ctrl+, are the actions made from "Cmd+O" and "Cmd+,".
    QTest::keyClick(main, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(main, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(events.contains("open file"));
    EXPECT_TRUE(events.contains("preferences"));
    // The menu-enabling step ran before the shortcut was matched.
    EXPECT_TRUE(events.contains("enable"));

    // The same commands from a window without a menu bar of its own.
    QWidget *other = OtherWin::Instance()->Widget();
    GuiDriver::Activate(other);
    events.clear();
    QTest::keyClick(other, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(events.count("open file"), 1);

    // The quit item quits; no handler is bound to it.
    events.clear();
    // FileQuit is a QuitMenuItem, so Ctrl+Q quits with no handler bound.
    QTest::keyClick(other, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(Runtime::Quitting());
    EXPECT_EQ(events.count("app Close"), 1);
}

TEST_F(RuntimeTest, MenuBarItemsAndTheEnablingStep)
{
    Runtime::RunFrameworkInitialization(startup);
    TestBar *bar = TestBar::Instance();
    MenuItem *file = bar->Child("FileMenu");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Count(), 5);
    EXPECT_TRUE(file->Item(2)->IsSeparator());
    EXPECT_EQ(bar->FindItem("FileOpenFile")->KeyboardShortcut(), "Cmd+O");
    EXPECT_EQ(bar->FindItem("FileOpenFile")->Action()->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(bar->FindItem("FilePreferences")->Action()->shortcut(), QKeySequence("Ctrl+,"));

    // No menu command and no enabling step before the application has opened.
    bar->FindItem("FileOpenFile")->Choose();
    Runtime::EnableMenuItems();
    EXPECT_TRUE(events.isEmpty());

    Runtime::Start();
    // With auto-enable off, the enabling step leaves FilePlain disabled while the auto-enabled
    // FileQuit is enabled.
    bar->FindItem("FilePlain")->SetAutoEnable(false);
    Runtime::EnableMenuItems();
    EXPECT_FALSE(bar->FindItem("FilePlain")->Enabled());
    EXPECT_TRUE(bar->FindItem("FileQuit")->Enabled());
    EXPECT_TRUE(events.contains("enable"));
    bar->FindItem("FileOpenFile")->Choose();
    EXPECT_TRUE(events.contains("open file"));
}

TEST_F(RuntimeTest, EditCommandsWithoutHandlersActOnTheFocusedField)
{
    Runtime::RunFrameworkInitialization(startup);
    Runtime::Start();
    MainWin *w = MainWin::Existing();
    GuiDriver::Activate(w->Widget());
    w->Field->SetText("hello");
    w->Field->Widget()->setFocus();
    // Belongs to no menu bar; its name alone chooses the built-in select-all, which selects all 5
    // characters of "hello".
    auto *edit = new MenuItem;
    edit->SetName("EditSelectAll");
    edit->Choose();
    EXPECT_EQ(w->Field->SelLength(), 5);
    delete edit;
}

TEST(ApplicationTest, VersionNumbersComeFromTheBuild)
{
    // Fixed build numbers: 2.1.0, with a non-release number of zero or more.
    EXPECT_EQ(Application::MajorVersion(), 2);
    EXPECT_EQ(Application::MinorVersion(), 1);
    EXPECT_EQ(Application::BugVersion(), 0);
    EXPECT_GE(Application::NonReleaseVersion(), 0);
}

} // namespace
