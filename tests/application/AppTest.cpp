/*
 * Runs the whole program in-process and drives it through menus, shortcuts and modal dialogs. Each
 * test then checks the windows, the menu bar and the preferences file it wrote. SetUp points the
 * preferences folder at a fresh temporary directory and records every address the program opens.
 * TearDown finalizes the runtime and removes the copy beside the program. A test must call start
 * after SetUp, and must Quit and Finalize before starting a second time. The update tests point
 * LocalVersionFile at a local HTTP server and reset it with UseNoVersionFile before the server
 * goes away.
 */
#include "App.h"
#include "AppleMenuItem.h"
#include "CheckBox.h"
#include "GuiDriver.h"
#include "ImageWell.h"
#include "LocalVersionFile.h"
#include "MenuBar1.h"
#include "ModalDialogs.h"
#include "PopupMenu.h"
#include "PrefsMenuItem.h"
#include "PushButton.h"
#include "QuitMenuItem.h"
#include "RadioButtonSite.h"
#include "Runtime.h"
#include "ShowURL.h"
#include "Startup.h"
#include "StaticText.h"
#include "TestPictures.h"
#include "TextField.h"
#include "WindowAbout.h"
#include "WindowMain.h"
#include "WindowPrefs.h"
#include "WindowUpdate.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// One file name is used for both places the program may read: the preferences folder and the
// program's own folder.
const QString prefsName = "brisko210.plist";

// The whole program, started in-process on a fresh preferences folder.
class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This is set before the runtime starts, so the program's preferences folder is the
        // temporary directory and mainPrefs names the file it reads and writes.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // Addresses are only collected here, never opened;
        // MakerLinksOpenInTheBrowserAndMailProgram reads them in the order the commands ran.
        SetShowURLHandler([this](const QString &address) { opened << address; });
    }
    void TearDown() override
    {
        // The handler is cleared first, then the runtime is finalized. The file beside the program
        // is removed because it lies outside the temporary directory and would otherwise be read
        // by the next test's start.
        SetShowURLHandler({});
        Runtime::Finalize();
        QFile::remove(besideApp());
    }

    void start(const QStringList &documents = {})
    {
        // Framework initialization with Startup must come before Start. The documents are handed
        // over as if given on the command line.
        Runtime::RunFrameworkInitialization(Startup);
        Runtime::Start(documents);
    }
    QString mainPrefs() const { return QDir(config.path()).filePath(prefsName); }
    // This is the folder of the running test binary, which is shared by every test, hence the
    // removal in TearDown.
    static QString besideApp() { return QDir(QCoreApplication::applicationDirPath()).filePath(prefsName); }
    static QString read(const QString &path)
    {
        QFile f(path);
        // An unreadable or missing file gives an empty string, so a contains check fails instead
        // of the test stopping.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static void writePrefs(const QString &path, const QString &entries)
    {
        // The given entries are wrapped in the XML declaration, doctype, plist and dict lines.
        // Entries are expected to be whole tab-indented lines that end with a newline.
        TestPictures::WriteFile(path, ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                       "<plist version=\"1.0\">\n<dict>\n" +
                                       entries + "</dict>\n</plist>\n")
                                          .toUtf8());
    }
    QString picture(const QString &name)
    {
        QString path = QDir(config.path()).filePath(name);
        // A 30 by 20 noise picture saved as PNG in the temporary folder, so the program accepts it
        // as a cover.
        TestPictures::WriteFile(path, TestPictures::Encoded(TestPictures::Noise(30, 20), "PNG"));
        return path;
    }

    QTemporaryDir config;
    QStringList opened;
};

TEST_F(AppTest, FirstStartWritesThePreferencesAtOnceAndTheReadKeysAtQuit)
{
    // The file exists right after start but holds no keys yet; the keys are written only when the
    // program quits.
    start();
    ASSERT_TRUE(QFile::exists(mainPrefs()));
    EXPECT_FALSE(read(mainPrefs()).contains("<key>"));
    EXPECT_EQ(App::Get()->currentversion,
              App::VersionText(Application::MajorVersion(), Application::MinorVersion(),
                               Application::BugVersion(), Application::NonReleaseVersion()));

    QWidget *main = WindowMain::Existing()->Widget();
    GuiDriver::Activate(main);
    // Ctrl+Q reaches FileQuit through its Cmd+Q shortcut on the active main window.
    QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(Runtime::Quitting());
    QString written = read(mainPrefs());
    EXPECT_TRUE(written.contains("<key>PopFormat</key>"));
    EXPECT_TRUE(written.contains("<integer>2</integer>"));

    // Written once: a second quit request writes nothing.
    QFile::remove(mainPrefs());
    // The file was removed after the first quit. It stays absent, which shows that a second
    // request writes nothing.
    Quit();
    EXPECT_FALSE(QFile::exists(mainPrefs()));
}

TEST_F(AppTest, ClosingTheMainWindowQuitsAndWritesThePreferences)
{
    start();
    QFile::remove(mainPrefs());
    WindowMain::Existing()->Widget()->close();
    EXPECT_TRUE(Runtime::Quitting());
    EXPECT_TRUE(read(mainPrefs()).contains("<key>PopFormat</key>"));
}

TEST_F(AppTest, FallbackCopyBesideTheProgramIsReadAndStoredInThePreferencesFolder)
{
    // Only the copy beside the program exists. Its PopFormat 0 must show as "Blu-Ray", be copied
    // into the folder, and leave the copy's bytes unchanged.
    writePrefs(besideApp(), "\t<key>PopFormat</key>\n\t<integer>0</integer>\n");
    QString before = read(besideApp());
    start();
    EXPECT_EQ(WindowMain::Existing()->PopupMenuFormat->Text(), "Blu-Ray");
    EXPECT_TRUE(read(mainPrefs()).contains("<integer>0</integer>"));
    EXPECT_EQ(read(besideApp()), before);
}

TEST_F(AppTest, WithBothFilesOnlyThePreferencesFolderCounts)
{
    writePrefs(besideApp(), "\t<key>PopFormat</key>\n\t<integer>0</integer>\n");
    // With both files present the folder's value 6 ("CD back") wins over the 0 beside the program.
    writePrefs(mainPrefs(), "\t<key>PopFormat</key>\n\t<integer>6</integer>\n");
    start();
    EXPECT_EQ(WindowMain::Existing()->PopupMenuFormat->Text(), "CD back");
}

TEST_F(AppTest, VersionText)
{
    // The build number is padded with zeros to six digits, so 7 becomes 000007. A longer number
    // such as 1234567 is kept whole.
    EXPECT_EQ(App::VersionText(2, 1, 0, 7), "2.1.0 build 000007");
    EXPECT_EQ(App::VersionText(2, 1, 0, 123456), "2.1.0 build 123456");
    EXPECT_EQ(App::VersionText(2, 1, 0, 1234567), "2.1.0 build 1234567");
}

TEST_F(AppTest, FilesOpenedOnTheProgramArriveAfterTheWindowOpened)
{
    QString text = QDir(config.path()).filePath("notes.txt");
    TestPictures::WriteFile(text, "just text");
    // A text file and a folder are given at start. Neither is a picture, so the drop label stays
    // and no cover is set; a picture opened later is taken.
    start({text, config.path()});
    WindowMain *w = WindowMain::Existing();
    // Not pictures: nothing changes at all.
    EXPECT_TRUE(w->StaticTextDrop->Visible());
    EXPECT_TRUE(w->theCover.IsNull());

    QString path = picture("cover.png");
    Runtime::OpenDocument(FolderItem(path));
    EXPECT_FALSE(w->StaticTextDrop->Visible());
    EXPECT_TRUE(w->PushButtonPrint->Enabled());
    EXPECT_EQ(w->theFile, FolderItem(path));
    EXPECT_FALSE(w->ImageWellMain->Image().IsNull());
}

TEST_F(AppTest, PictureOnTheCommandLineIsShownAtStart)
{
    QString path = picture("cover.png");
    start({path});
    EXPECT_EQ(WindowMain::Existing()->theFile, FolderItem(path));
}

TEST_F(AppTest, MenuBarHoldsTheTwentyTwoItems)
{
    start();
    MenuBar1 *bar = MenuBar1::Instance();
    EXPECT_EQ(App::Get()->AppMenuBar(), bar);
    EXPECT_EQ(WindowMain::Existing()->WindowMenuBar(), bar);
    // The kind says which menu item subclass each entry must be; Plain means none of the three.
    enum Kind { Plain, Quit, Prefs, Apple };
    const struct
    {
        const char *menu;
        const char *name;
        const char *text;
        const char *shortcut;
        Kind kind;
    } items[] = {
        {"", "FileMenu", "&File", "", Plain},
        {"FileMenu", "FileQuit", "&Quit", "Cmd+Q", Quit},
        {"FileMenu", "FileOpenFile", "Open File…", "Cmd+O", Plain},
        {"FileMenu", "UntitledSeparator", "-", "", Plain},
        {"FileMenu", "FilePageSetup", "Page Setup", "Cmd+Shift+P", Plain},
        {"FileMenu", "FilePrint", "Print…", "Cmd+P", Plain},
        {"FileMenu", "FilePreferences", "Preferences…", "Cmd+,", Prefs},
        {"FileMenu", "FileAboutBrisko", "About Brisko…", "", Apple},
        {"FileMenu", "FileDonate", "Donate…", "", Apple},
        {"FileMenu", "FileCheckforUpdates", "Check for Updates…", "", Apple},
        {"", "EditMenu", "&Edit", "", Plain},
        {"EditMenu", "EditUndo", "&Undo", "Cmd+Z", Plain},
        {"EditMenu", "UntitledMenu1", "-", "", Plain},
        {"EditMenu", "EditCut", "Cu&t", "Cmd+X", Plain},
        {"EditMenu", "EditCopy", "&Copy", "Cmd+C", Plain},
        {"EditMenu", "EditPaste", "&Paste", "Cmd+V", Plain},
        {"EditMenu", "EditClear", "&Delete", "", Plain},
        {"EditMenu", "UntitledMenu0", "-", "", Plain},
        {"EditMenu", "EditSelectAll", "Select &All", "Cmd+A", Plain},
        {"", "HelpMenu", "Help", "", Plain},
        {"HelpMenu", "HelpMorvetontheWeb", "Morvet on the Web", "", Plain},
        {"HelpMenu", "HelpSendusanEmail", "Send us an Email", "", Plain},
    };
    QHash<QString, int> position;
    for (const auto &it : items) {
        // An empty menu name stands for the bar itself, whose items are the three menus.
        MenuItem *parent = *it.menu ? bar->Child(it.menu) : bar;
        ASSERT_NE(parent, nullptr);
        // QHash starts each count at 0, so the table's order is checked as the position within
        // each menu: FileQuit at 0 of FileMenu, FileOpenFile at 1.
        int at = position[it.menu]++;
        MenuItem *item = parent->Item(at);
        ASSERT_NE(item, nullptr) << it.name;
        EXPECT_EQ(item->Name(), it.name);
        EXPECT_EQ(item->Text(), it.text);
        EXPECT_EQ(item->KeyboardShortcut(), it.shortcut) << it.name;
        EXPECT_TRUE(item->AutoEnable());
        // Each item matches exactly its own kind and fails the other two casts.
        EXPECT_EQ(dynamic_cast<QuitMenuItem *>(item) != nullptr, it.kind == Quit) << it.name;
        EXPECT_EQ(dynamic_cast<PrefsMenuItem *>(item) != nullptr, it.kind == Prefs) << it.name;
        EXPECT_EQ(dynamic_cast<AppleMenuItem *>(item) != nullptr, it.kind == Apple) << it.name;
    }
    EXPECT_EQ(bar->Count(), 3);
    EXPECT_EQ(bar->Child("FileMenu")->Count(), 9);
    EXPECT_EQ(bar->Child("EditMenu")->Count(), 8);
    EXPECT_EQ(bar->Child("HelpMenu")->Count(), 2);
    // The shown text uses Cmd, while the action's QKeySequence carries Ctrl.
    EXPECT_EQ(bar->FindItem("FilePageSetup")->Action()->shortcut(), QKeySequence("Ctrl+Shift+P"));

    // The nine commands stay enabled, with or without a picture.
    Runtime::EnableMenuItems();
    for (const char *name :
         {"FileAboutBrisko", "FileDonate", "FilePreferences", "FileCheckforUpdates", "FileOpenFile",
          "FilePrint", "FilePageSetup", "HelpMorvetontheWeb", "HelpSendusanEmail"}) {
        EXPECT_TRUE(bar->FindItem(name)->Enabled()) << name;
        EXPECT_TRUE(Runtime::HasMenuHandler(name)) << name;
    }
}

TEST_F(AppTest, MenuItemAccessorsReturnTheItemsAsTheirKind)
{
    start();
    MenuBar1 *bar = MenuBar1::Instance();
    WindowMain *w = WindowMain::Existing();
    // Assert first, so the comparisons below cannot pass by comparing two null pointers.
    ASSERT_NE(w->FileQuit(), nullptr);
    EXPECT_EQ(w->FileQuit(), bar->FindItem("FileQuit"));
    EXPECT_EQ(w->FilePreferences(), bar->FindItem("FilePreferences"));
    EXPECT_EQ(w->FileCheckforUpdates(), bar->FindItem("FileCheckforUpdates"));
    EXPECT_EQ(w->UntitledMenu0(), bar->FindItem("UntitledMenu0"));
    EXPECT_EQ(w->HelpMenu(), bar->Child("HelpMenu"));
    ASSERT_NE(App::Get()->FileAboutBrisko(), nullptr);
    EXPECT_EQ(App::Get()->FileAboutBrisko(), w->FileAboutBrisko());
    EXPECT_EQ(App::Get()->FilePreferences(), w->FilePreferences());
    EXPECT_EQ(App::Get()->HelpSendusanEmail(), w->HelpSendusanEmail());
}

TEST_F(AppTest, MakerLinksOpenInTheBrowserAndMailProgram)
{
    start();
    MenuBar1 *bar = MenuBar1::Instance();
    bar->FindItem("HelpMorvetontheWeb")->Choose();
    bar->FindItem("HelpSendusanEmail")->Choose();
    bar->FindItem("FileDonate")->Choose();
    // The three commands record in the order they were chosen: the web page, the mail link, the
    // donation page.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened[0].startsWith("http://"));
    EXPECT_TRUE(opened[1].startsWith("mailto:"));
    EXPECT_TRUE(opened[2].startsWith("http://"));
}

TEST_F(AppTest, PrintCommandPushesThePrintButton)
{
    start();
    WindowMain *w = WindowMain::Existing();
    int pushes = 0;
    w->PushButtonPrint->Action = [&] { ++pushes; };
    MenuBar1::Instance()->FindItem("FilePrint")->Choose();
    // Without a picture, choosing FilePrint does not push the button. After AddFile the Ctrl+P
    // shortcut does.
    EXPECT_EQ(pushes, 0);
    w->AddFile(FolderItem(picture("cover.png")));
    GuiDriver::Activate(w->Widget());
    QTest::keyClick(w->Widget(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(pushes, 1);
}

TEST_F(AppTest, OpenFileTakesAChosenPictureAndIgnoresAnythingElse)
{
    start();
    WindowMain *w = WindowMain::Existing();
    GuiDriver::Activate(w->Widget());
    QString title, message;
    auto chooseNext = [&](const QString &path) {
        // This arms the answer for the next modal dialog. It records the title and message, types
        // the path, then accepts. path is captured by value because the dialog appears after
        // chooseNext has returned.
        AnswerNextModalDialog([&, path](QDialog &shown) {
            title = shown.windowTitle();
            if (const auto *label = shown.findChild<QLabel *>("message"))
                message = label->text();
            shown.findChild<QLineEdit *>("fileNameEdit")->setText(path);
            shown.accept();
        });
    };

    QString text = QDir(config.path()).filePath("notes.txt");
    TestPictures::WriteFile(text, "just text");
    chooseNext(text);
    QTest::keyClick(w->Widget(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(title, "Select a Cover…");
    EXPECT_EQ(message, "Please choose image file:");
    // Unlike a dropped file, it leaves the window as it was.
    EXPECT_TRUE(w->StaticTextDrop->Visible());

    // A cancelled dialog sets no cover.
    CancelNextModalDialog();
    MenuBar1::Instance()->FindItem("FileOpenFile")->Choose();
    EXPECT_TRUE(w->theCover.IsNull());

    QString path = picture("cover.png");
    chooseNext(path);
    MenuBar1::Instance()->FindItem("FileOpenFile")->Choose();
    EXPECT_EQ(w->theFile, FolderItem(path));
    EXPECT_FALSE(w->StaticTextDrop->Visible());
    EXPECT_TRUE(w->PushButtonPrint->Enabled());
}

TEST_F(AppTest, EditCommandsWorkOnTheTitleField)
{
    start();
    WindowMain *w = WindowMain::Existing();
    GuiDriver::Activate(w->Widget());
    w->EditField1->Widget()->setFocus();
    w->EditField1->SetText("Toy Story");
    auto choose = [](const char *name) { MenuBar1::Instance()->FindItem(name)->Choose(); };
    choose("EditSelectAll");
    // 9 is the length of "Toy Story".
    EXPECT_EQ(w->EditField1->SelLength(), 9);
    choose("EditCut");
    EXPECT_EQ(w->EditField1->Text(), "");
    choose("EditUndo");
    EXPECT_EQ(w->EditField1->Text(), "Toy Story");
    choose("EditSelectAll");
    choose("EditClear");
    EXPECT_EQ(w->EditField1->Text(), "");
    // Delete removed the text without touching the clipboard, so the text cut earlier is pasted
    // twice.
    choose("EditPaste");
    choose("EditPaste");
    EXPECT_EQ(w->EditField1->Text(), "Toy StoryToy Story");
    choose("EditSelectAll");
    choose("EditCopy");
    // The whole field is selected, so the paste replaces it with a copy of itself and the text
    // stays the same.
    choose("EditPaste");
    EXPECT_EQ(w->EditField1->Text(), "Toy StoryToy Story");
}

TEST_F(AppTest, AboutPreferencesAndUpdateCommandsShowOneWindowEach)
{
    LoopbackHttpServer server;
    server.Serve("/briskoversion.txt",
                 LoopbackHttpServer::Reply::Page("HTTP/1.0 200 OK", "2.1.0 build 000000"));
    LocalVersionFile::UseVersionFile(server);
    start();
    // The start-up check has already made one request before any command is chosen.
    EXPECT_EQ(server.RequestCount(), 1);
    MenuBar1 *bar = MenuBar1::Instance();

    bar->FindItem("FileCheckforUpdates")->Choose();
    WindowUpdate *update = WindowUpdate::Existing();
    ASSERT_NE(update, nullptr);
    EXPECT_TRUE(update->Widget()->isVisible());
    // Choosing again while the window is open asks the server again but keeps the same window.
    bar->FindItem("FileCheckforUpdates")->Choose();
    EXPECT_EQ(WindowUpdate::Existing(), update);
    EXPECT_EQ(server.RequestCount(), 2);
    update->Close();
    // Processing events lets the close finish, so the next Check for Updates opens a new window
    // and makes the third request.
    QCoreApplication::processEvents();
    bar->FindItem("FileCheckforUpdates")->Choose();
    EXPECT_EQ(server.RequestCount(), 3);
    LocalVersionFile::UseNoVersionFile();

    QWidget *main = WindowMain::Existing()->Widget();
    GuiDriver::Activate(main);
    QTest::keyClick(main, Qt::Key_Comma, Qt::ControlModifier);
    WindowPrefs *prefs = WindowPrefs::Existing();
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->Widget()->isVisible());
    bar->FindItem("FilePreferences")->Choose();
    EXPECT_EQ(WindowPrefs::Existing(), prefs);

    bar->FindItem("FileAboutBrisko")->Choose();
    WindowAbout *about = WindowAbout::Existing();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->Widget()->isVisible());
    bar->FindItem("FileAboutBrisko")->Choose();
    EXPECT_EQ(WindowAbout::Existing(), about);
}

TEST_F(AppTest, QuittingDuringTheStartUpCheckKeepsEveryChoiceAndShowsNoWindow)
{
    LoopbackHttpServer server;
    server.Serve("/briskoversion.txt", LoopbackHttpServer::Reply::Slow("2.1.0 build 999999", 2, 500));
    LocalVersionFile::UseVersionFile(server);
    // While the check waits the user sets preferences and quits.
    QTimer::singleShot(100, [] {
        MenuBar1::Instance()->FindItem("FilePreferences")->Choose();
        WindowPrefs *w = WindowPrefs::Existing();
        QTest::mouseClick(w->Find<RadioButtonSite>("RadioButtonSite", 2)->Widget(), Qt::LeftButton);
        QTest::mouseClick(w->CheckBox1->Widget(), Qt::LeftButton);
        QWidget *main = WindowMain::Existing()->Widget();
        GuiDriver::Activate(main);
        QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    });
    start();
    LocalVersionFile::UseNoVersionFile();
    EXPECT_TRUE(Runtime::Quitting());
    // The reply arrives after the quit, yet it opens no update window.
    EXPECT_EQ(WindowUpdate::Existing(), nullptr);
    EXPECT_TRUE(Window::OpenWindows().empty());
    QString written = read(mainPrefs());
    // Both the value and the file's layout are checked: the key line, then a tab-indented value.
    EXPECT_TRUE(written.contains("<key>PrefsSite</key>\n\t<integer>2</integer>")) << written.toStdString();
    EXPECT_TRUE(written.contains("<key>AutoUpdates</key>\n\t<false/>")) << written.toStdString();
}

TEST_F(AppTest, QuittingWhileTheUpdateWindowWaits)
{
    start();
    LoopbackHttpServer server;
    // The server never answers, so the quit from the timer is what ends the wait inside Choose.
    server.Serve("/briskoversion.txt", LoopbackHttpServer::Reply::Silent());
    LocalVersionFile::UseVersionFile(server);
    QTimer::singleShot(100, [] { Quit(); });
    MenuBar1::Instance()->FindItem("FileCheckforUpdates")->Choose();
    LocalVersionFile::UseNoVersionFile();
    EXPECT_TRUE(Runtime::Quitting());
    EXPECT_TRUE(Window::OpenWindows().empty());
    EXPECT_TRUE(read(mainPrefs()).contains("<key>AutoUpdates</key>"));
}

TEST_F(AppTest, PageSetupIsKeptAcrossAQuitAndANewStart)
{
    start();
    const auto landscape = [](QDialog &dialog) {
        dialog.findChild<QRadioButton *>("landscape")->click();
        dialog.accept();
    };
    {
        // Cancelled: the key is there, empty.
        DialogAnswers answers({Cancel()});
        MenuBar1::Instance()->FindItem("FilePageSetup")->Choose();
        // Shown lists the class names of the dialogs that were answered, here only the page setup
        // dialog.
        EXPECT_EQ(answers.Shown(), QStringList({"QPageSetupDialog"}));
    }
    EXPECT_EQ(App::Get()->prefs->root->GetType("PageSetupSettings"), "string");
    // The "?" default proves the key exists with an empty value rather than being absent.
    EXPECT_EQ(App::Get()->prefs->root->GetString("PageSetupSettings", "?"), "");
    {
        DialogAnswers answers({landscape});
        MenuBar1::Instance()->FindItem("FilePageSetup")->Choose();
    }
    const QString stored = App::Get()->prefs->root->GetString("PageSetupSettings", "");
    EXPECT_TRUE(stored.contains("orientation=landscape")) << stored.toStdString();
    // Quit writes the preferences and Finalize tears the runtime down so start can run again.
    // TearDown finalizes the second run.
    Quit();
    Runtime::Finalize();

    start();
    EXPECT_EQ(App::Get()->prefs->root->GetString("PageSetupSettings", ""), stored);
    // The dialog begins with the setup kept.
    bool wasLandscape = false;
    DialogAnswers answers({[&wasLandscape](QDialog &dialog) {
        wasLandscape = dialog.findChild<QRadioButton *>("landscape")->isChecked();
        // Rejecting after reading the radio button must leave the stored setup as it was.
        dialog.reject();
    }});
    MenuBar1::Instance()->FindItem("FilePageSetup")->Choose();
    EXPECT_TRUE(wasLandscape);
    EXPECT_EQ(App::Get()->prefs->root->GetString("PageSetupSettings", ""), stored);
}

} // namespace
