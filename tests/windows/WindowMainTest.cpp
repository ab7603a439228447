/*
 * Drives the main window through its controls and checks what it shows and what it writes to the
 * preferences. Each test gets an application object whose preferences live in prefs.plist inside a
 * temporary folder, so every test starts with empty preferences, plus a registered file type, and
 * every shown address is collected in opened. Helpers write picture files, read the size of the
 * picture in the image well and pick a format row by its text. The tests cover layout, title and
 * Find, dropped files and picture data, preview sizes and captions per format, and how a stored
 * format row is restored.
 */
#include "WindowMain.h"
#include "AppBase.h"
#include "BevelButton.h"
#include "CoverSites.h"
#include "FileType.h"
#include "GuiDriver.h"
#include "ImageWell.h"
#include "PopupMenu.h"
#include "PushButton.h"
#include "Runtime.h"
#include "ShowURL.h"
#include "StaticText.h"
#include "TestPictures.h"
#include "TextField.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The titles the field may start with on empty preferences; tests only check membership, since
// which one is picked is not pinned down.
const QStringList exampleTitles = {"2001: A Space Odyssey",
                                   "Dr. No",
                                   "Toy Story",
                                   "Short Cuts",
                                   "Miami Vice",
                                   "Manhattan",
                                   "Shrek 2",
                                   "Casino Royale",
                                   "The Empire Strikes Back",
                                   "Apocalypse Now"};

// The main window on an application object with preferences of its own.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before the runtime starts, together with the application object, so the type
        // exists when the window opens.
        anyFile.Name = "any file";
        anyFile.Register();
        auto *app = new AppBase;
        // The temporary folder is new for each test, so no test sees preferences left by another.
        app->prefs = std::make_unique<plist>(FolderItem(dir.filePath("prefs.plist")), FolderItem());
        Runtime::RegisterAppObject(app);
        Runtime::Start();
        SetShowURLHandler([this](const QString &address) { opened << address; });
    }
    void TearDown() override
    {
        SetShowURLHandler({});
        Runtime::Finalize();
    }

    // Root dictionary of the preferences, read and written directly by the tests to set up cases
    // and check what the window stored.
    plistDict *prefs() { return AppBase::Get()->prefs->root.get(); }
    WindowMain *open() { return WindowMain::Instance(); }
    // A failed write is recorded without stopping the test; the path is returned either way.
    QString file(const QString &name, const QByteArray &bytes)
    {
        QString path = dir.filePath(name);
        EXPECT_TRUE(TestPictures::WriteFile(path, bytes));
        return path;
    }
    QString png(const QString &name, int width, int height)
    {
        return file(name, TestPictures::Encoded(TestPictures::Noise(width, height), "PNG"));
    }
    // An empty QSize stands for an empty well, so tests can compare with QSize() or call isEmpty.
    static QSize preview(WindowMain *w)
    {
        const Picture shown = w->ImageWellMain->Image();
        return shown.IsNull() ? QSize() : QSize(shown.Width(), shown.Height());
    }
    // Every row whose text matches is selected in turn, so with duplicates the last one wins; with
    // no match the selection stays as it was.
    static void choose(WindowMain *w, const QString &format)
    {
        for (int row = 0; row < w->PopupMenuFormat->ListCount(); ++row) {
            if (w->PopupMenuFormat->List(row) == format)
                w->PopupMenuFormat->SetListIndex(row);
        }
    }

    QTemporaryDir dir;
    FileType anyFile;
    QStringList opened;
};

TEST_F(MainWindowTest, LayoutMatchesItsTable)
{
    WindowMain *w = open();
    EXPECT_EQ(w->Title(), "Brisko");
    EXPECT_EQ(w->Width(), 400);
    EXPECT_EQ(w->Height(), 400);
    const struct
    {
        const char *name;
        QRect bounds;
    } layout[] = {
        {"EditField1", {100, 20, 200, 22}},       {"StaticTextTitle", {25, 22, 50, 20}},
        {"PushButtonFind", {325, 21, 50, 20}},    {"PushButtonPrint", {150, 360, 100, 20}},
        {"ImageWellMain", {20, 55, 360, 250}},    {"StaticTextDrop", {81, 145, 238, 71}},
        {"PopupMenuFormat", {150, 318, 100, 20}}, {"StaticTextTitle1", {25, 320, 100, 20}},
        {"BevelButtonSize", {275, 318, 100, 21}},
    };
    // Controls are compared by position, so the window must hold exactly these nine in this order.
    ASSERT_EQ(w->Controls().size(), std::size(layout));
    for (size_t i = 0; i < std::size(layout); ++i) {
        Control *c = w->Controls()[i];
        EXPECT_EQ(c->Name(), layout[i].name);
        EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()), layout[i].bounds) << layout[i].name;
    }
    EXPECT_EQ(w->StaticTextTitle->Text(), "title");
    EXPECT_EQ(w->StaticTextTitle1->Text(), "select format:");
    // \r breaks the line in control texts; a double \r leaves a blank line between the three
    // steps.
    EXPECT_EQ(w->StaticTextDrop->Text(), "1. find and download your cover on the web\r\r"
                                         "2. drop it here or open using the file menu\r\r3. print, done");
    EXPECT_EQ(w->StaticTextTitle->Widget()->palette().color(QPalette::WindowText), QColor(76, 76, 76));
    EXPECT_EQ(w->StaticTextTitle->Widget()->font().pixelSize(), 11);
    EXPECT_EQ(w->PushButtonFind->Caption(), "Find");
    EXPECT_TRUE(w->PushButtonFind->Default());
    EXPECT_EQ(w->PushButtonPrint->Caption(), "Print…");
    EXPECT_EQ(w->BevelButtonSize->Widget()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w->PopupMenuFormat->ListCount(), 9);
    // The instructions are a child of the image well, so they sit over the area a picture is
    // dropped on.
    EXPECT_EQ(w->StaticTextDrop->Widget()->parentWidget(), w->ImageWellMain->Widget());
}

TEST_F(MainWindowTest, FirstOpeningWithEmptyPreferences)
{
    WindowMain *w = open();
    // The whole title starts selected, so the first key the user types replaces it.
    EXPECT_TRUE(exampleTitles.contains(w->EditField1->Text()));
    EXPECT_EQ(w->EditField1->SelStart(), 0);
    EXPECT_EQ(w->EditField1->SelLength(), w->EditField1->Text().length());
    EXPECT_TRUE(w->PushButtonFind->Enabled());
    EXPECT_FALSE(w->PushButtonPrint->Enabled());
    EXPECT_TRUE(w->StaticTextDrop->Visible());
    // With nothing stored, opening writes row 2, DVD, as an integer, and shows its size on the
    // disabled size button.
    EXPECT_EQ(prefs()->GetType("PopFormat"), "integer");
    EXPECT_EQ(prefs()->GetInteger("PopFormat", -1), 2);
    EXPECT_EQ(w->PopupMenuFormat->Text(), "DVD");
    EXPECT_EQ(w->BevelButtonSize->Caption(), "272 x 182 mm");
    EXPECT_FALSE(w->BevelButtonSize->Enabled());
}

TEST_F(MainWindowTest, EmptyTitleDisablesFind)
{
    WindowMain *w = open();
    GuiDriver::Activate(w->Widget());
    QWidget *field = w->EditField1->Widget();
    field->setFocus();
    // One Backspace empties the field because the whole title starts selected.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(w->EditField1->Text(), "");
    EXPECT_FALSE(w->PushButtonFind->Enabled());
    QTest::keyClicks(field, "T");
    EXPECT_TRUE(w->PushButtonFind->Enabled());
}

TEST_F(MainWindowTest, FindOpensTheSearchOfTheChosenSite)
{
    WindowMain *w = open();
    const struct
    {
        int site;
        const char *title;
        QString address;
    } cases[] = {
        {0, "Toy Story", CoverSites::BaseAddress(0) + "/search/all/all/Toy Story/1"},
        {1, "Shrek 2", CoverSites::BaseAddress(1) + "/search/all/Shrek 2"},
        {2, "Dr. No", CoverSites::BaseAddress(2) + "/search.php?search=Dr. No&cat=&x=0&y=0"},
        {5, "Manhattan", ""},
    };
    // Each case stores a site index then presses Find. Titles go into the address unescaped, as
    // the spaces in the expected addresses show; site 5 still opens once, with an empty address.
    for (const auto &c : cases) {
        prefs()->SetInteger("PrefsSite", c.site);
        w->EditField1->SetText(c.title);
        // Cleared so each case sees only the address its own press opened.
        opened.clear();
        w->PushButtonFind->Push();
        EXPECT_EQ(opened, QStringList({c.address})) << c.site;
    }
    EXPECT_TRUE(CoverSites::BaseAddress(0).startsWith("http://"));
}

TEST_F(MainWindowTest, FindWithoutAStoredSiteStoresTheFirstAndReturnPressesFind)
{
    WindowMain *w = open();
    GuiDriver::Activate(w->Widget());
    w->EditField1->Widget()->setFocus();
    w->EditField1->SetText("Toy Story");
    // Return in the title field acts as the default Find button; with no stored site, index 0 is
    // written as an integer and its search opened.
    QTest::keyClick(w->EditField1->Widget(), Qt::Key_Return);
    EXPECT_EQ(prefs()->GetType("PrefsSite"), "integer");
    EXPECT_EQ(prefs()->GetInteger("PrefsSite", -1), 0);
    EXPECT_EQ(opened, QStringList({CoverSites::BaseAddress(0) + "/search/all/all/Toy Story/1"}));
}

TEST_F(MainWindowTest, DroppedPictureFileIsTakenAndPreviewed)
{
    WindowMain *w = open();
    QString path = png("cover.png", 90, 120);
    EXPECT_TRUE(GuiDriver::DropFiles(w->ImageWellMain->Widget(), {path}));
    EXPECT_FALSE(w->StaticTextDrop->Visible());
    EXPECT_TRUE(w->PushButtonPrint->Enabled());
    EXPECT_EQ(w->theFile, FolderItem(path));
    // theCover keeps the picture's own width of 90; only the preview is fitted to the format.
    EXPECT_EQ(w->theCover.Width(), 90);
    // A portrait picture is stretched to the format's proportions.
    EXPECT_EQ(preview(w), QSize(340, 226));
}

TEST_F(MainWindowTest, DroppedPictureDataLeavesTheFileAlone)
{
    WindowMain *w = open();
    QString path = png("first.png", 30, 30);
    // A file is set first so the later drop of bare picture data can be seen to leave theFile
    // alone.
    w->AddFile(FolderItem(path));
    EXPECT_TRUE(GuiDriver::DropPicture(w->ImageWellMain->Widget(), TestPictures::Noise(50, 40)));
    EXPECT_EQ(w->theCover.Width(), 50);
    EXPECT_EQ(w->theFile, FolderItem(path));
    EXPECT_TRUE(w->PushButtonPrint->Enabled());
    // Same 340 by 226 as the portrait picture before, so the preview follows the DVD format, not
    // the picture's shape.
    EXPECT_EQ(preview(w), QSize(340, 226));

    // Data that claims to be a picture but does not decode changes nothing.
    auto *data = new QMimeData;
    // Raw events carry data labelled image/png that does not decode; the enter event goes first,
    // as in a real drag.
    data->setData("image/png", "not a picture");
    QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->ImageWellMain->Widget(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->ImageWellMain->Widget(), &drop);
    // The events only point at data, so the test deletes it after both are sent.
    delete data;
    EXPECT_EQ(w->theCover.Width(), 50);
    EXPECT_TRUE(w->PushButtonPrint->Enabled());
}

TEST_F(MainWindowTest, RejectedFilesKeepTheEarlierPicture)
{
    WindowMain *w = open();
    QDir(dir.path()).mkdir("folder");
    const QByteArray picture = TestPictures::Encoded(TestPictures::Noise(64, 64), "PNG");
    // Inputs that must never become the cover: an empty file, half of a valid PNG, plain text, a
    // bitmap header from TestPictures, a folder and a path that does not exist.
    const QStringList bad = {
        file("empty.png", ""),
        file("truncated.png", picture.left(picture.size() / 2)),
        file("text.png", "this is not a picture\n"),
        file("huge.bmp", TestPictures::HugeBitmapHeader()),
        dir.filePath("folder"),
        dir.filePath("missing.png"),
    };

    // Before any picture: the instructions go, nothing else comes.
    EXPECT_TRUE(GuiDriver::DropFiles(w->ImageWellMain->Widget(), {bad[0]}));
    EXPECT_FALSE(w->StaticTextDrop->Visible());
    EXPECT_FALSE(w->PushButtonPrint->Enabled());
    EXPECT_TRUE(w->theCover.IsNull());
    EXPECT_TRUE(preview(w).isEmpty());

    QString good = png("good.png", 40, 30);
    for (const QString &path : bad) {
        // Each pass starts from a good 40 by 30 picture; a rejected drop disables Print but keeps
        // the cover, the file and the preview.
        w->AddFile(FolderItem(good));
        ASSERT_TRUE(w->PushButtonPrint->Enabled());
        GuiDriver::DropFiles(w->ImageWellMain->Widget(), {path});
        EXPECT_FALSE(w->PushButtonPrint->Enabled()) << path.toStdString();
        EXPECT_EQ(w->theCover.Width(), 40) << path.toStdString();
        EXPECT_EQ(w->theFile, FolderItem(good));
        EXPECT_EQ(preview(w), QSize(340, 226));
    }
}

TEST_F(MainWindowTest, OnlyTheFirstOfSeveralDroppedFilesCounts)
{
    WindowMain *w = open();
    QString text = file("notes.txt", "text");
    QString picture = png("cover.png", 20, 20);
    // Only the first path counts: picture first enables Print and sets theFile; text first
    // disables Print even though pictures follow.
    GuiDriver::DropFiles(w->ImageWellMain->Widget(), {picture, text, text});
    EXPECT_TRUE(w->PushButtonPrint->Enabled());
    EXPECT_EQ(w->theFile, FolderItem(picture));
    GuiDriver::DropFiles(w->ImageWellMain->Widget(), {text, picture, picture});
    EXPECT_FALSE(w->PushButtonPrint->Enabled());
}

TEST_F(MainWindowTest, PreviewSizesPerFormat)
{
    WindowMain *w = open();
    // One 64 by 48 picture for all cases. Custom 200 by 100 gives 340 by 170, the width filling
    // 340; 100 by 200 gives 115 by 230, the height filling 230. 149 by 100 keeps width 340 at
    // height 228, while 148 by 100 reaches the 230 limit.
    w->AddFile(FolderItem(png("cover.png", 64, 48)));
    const struct
    {
        const char *format;
        const char *width;
        const char *height;
        QSize size;
    } cases[] = {
        {"Blu-Ray", "", "", {330, 230}},      {"DVD", "", "", {340, 226}},
        {"DVD slim", "", "", {340, 226}},     {"CD front", "", "", {230, 230}},
        {"CD back", "", "", {292, 230}},      {"Custom", "200", "100", {340, 170}},
        {"Custom", "149", "100", {340, 228}}, {"Custom", "148", "100", {340, 230}},
        {"Custom", "120", "120", {230, 230}}, {"Custom", "100", "200", {115, 230}},
        {"Custom", "100", "0", {}},           {"Custom", "", "100", {}},
        {"Custom", "9999", "1", {}},          {"DVD", "", "", {340, 226}},
    };
    for (const auto &c : cases) {
        // Custom sizes are written only for cases that give one; the fixed formats leave the
        // stored strings as they are.
        if (*c.width || *c.height) {
            prefs()->SetString("CustomWidthString", c.width);
            prefs()->SetString("CustomHeightString", c.height);
        }
        // CD front first, so every case is a change of row, even the final DVD and the repeated
        // Custom rows.
        choose(w, "CD front");
        choose(w, c.format);
        EXPECT_EQ(preview(w), c.size) << c.format << " " << c.width << " x " << c.height;
    }
    // Format changes never touch theCover; zero height, empty width or 9999 by 1 only empty the
    // well.
    EXPECT_EQ(w->theCover.Width(), 64);
}

TEST_F(MainWindowTest, FormatChangesCaptionSizeButtonAndStoredRow)
{
    WindowMain *w = open();
    GuiDriver::Activate(w->Widget());
    w->PopupMenuFormat->Widget()->setFocus();
    // The user steps down to the last row, past the separators.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(w->PopupMenuFormat->Widget(), Qt::Key_Down);
    // From DVD at row 2, the formats below sit at rows 3, 5, 6 and 8, so four presses reach Custom
    // and the fifth stays on the last row.
    EXPECT_EQ(w->PopupMenuFormat->Text(), "Custom");
    EXPECT_EQ(prefs()->GetInteger("PopFormat", -1), 8);
    // Choosing Custom with no stored size writes 200 and 100 as strings and enables the size
    // button.
    EXPECT_EQ(prefs()->GetString("CustomWidthString", "?"), "200");
    EXPECT_EQ(prefs()->GetString("CustomHeightString", "?"), "100");
    EXPECT_EQ(w->BevelButtonSize->Caption(), "200 x 100 mm");
    EXPECT_TRUE(w->BevelButtonSize->Enabled());
    // No picture: no preview, and the instructions stay.
    EXPECT_TRUE(w->StaticTextDrop->Visible());
    EXPECT_TRUE(preview(w).isEmpty());

    const struct
    {
        const char *format;
        const char *caption;
        int row;
    } cases[] = {{"Blu-Ray", "197 x 137 mm", 0},
                 {"DVD slim", "265 x 182 mm", 3},
                 {"CD front", "120 x120 mm", 5},
                 {"CD back", "150 x 118 mm", 6}};
    for (const auto &c : cases) {
        choose(w, c.format);
        EXPECT_EQ(w->BevelButtonSize->Caption(), c.caption);
        EXPECT_FALSE(w->BevelButtonSize->Enabled());
        EXPECT_EQ(prefs()->GetInteger("PopFormat", -1), c.row);
    }
    // An empty stored width is shown as it stands, leaving nothing before the x.
    prefs()->SetString("CustomWidthString", "");
    choose(w, "Custom");
    EXPECT_EQ(w->BevelButtonSize->Caption(), " x 100 mm");
}

TEST_F(MainWindowTest, StoredFormatIsRestoredAndBadOnesBecomeDVD)
{
    const struct
    {
        int stored;
        const char *format;
        const char *caption;
        int storedAfter;
    } cases[] = {
        {0, "Blu-Ray", "197 x 137 mm", 0}, {8, "Custom", "150 x 90 mm", 8}, {4, "DVD", "272 x 182 mm", 2},
        {12, "DVD", "272 x 182 mm", 2},    {-1, "DVD", "272 x 182 mm", 2},
    };
    for (const auto &c : cases) {
        prefs()->SetInteger("PopFormat", c.stored);
        // Set for every case, though only Custom shows it, as 150 x 90 mm.
        prefs()->SetString("CustomWidthString", "150");
        prefs()->SetString("CustomHeightString", "90");
        WindowMain *w = open();
        EXPECT_EQ(w->PopupMenuFormat->Text(), c.format) << c.stored;
        EXPECT_EQ(w->BevelButtonSize->Caption(), c.caption) << c.stored;
        EXPECT_EQ(prefs()->GetInteger("PopFormat", -9), c.storedAfter);
        // Closed and events run so the next open reads the newly stored row.
        w->Close();
        QCoreApplication::processEvents();
    }
}

TEST_F(MainWindowTest, CommandWClosesTheWindowAndQuits)
{
    WindowMain *w = open();
    GuiDriver::Activate(w->Widget());
    w->EditField1->Widget()->setFocus();
    // A plain W only types into the field; with Control and Shift it closes the main window, and
    // the runtime then quits.
    QTest::keyClick(w->EditField1->Widget(), Qt::Key_W);
    EXPECT_FALSE(w->IsClosed());
    QTest::keyClick(w->EditField1->Widget(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(w->IsClosed());
    EXPECT_TRUE(Runtime::Quitting());
}

} // namespace
