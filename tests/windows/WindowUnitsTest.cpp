/*
 * Tests the custom size window, both opened alone and opened from the main window's size button.
 * The fixture builds on PrefsFixture, whose mainWithCover, choose and prefs are used here.
 * openFromMain sets the main window to Custom with a 40 by 30 picture, clicks the size button and
 * activates the window that opened. Width and height typed in the window are written to the
 * preferences key by key, while the main window's caption and preview change only when the size
 * window closes.
 */
#include "WindowUnits.h"
#include "BevelButton.h"
#include "GroupBox.h"
#include "GuiDriver.h"
#include "ImageWell.h"
#include "PrefsFixture.h"
#include "PushButton.h"
#include "StaticText.h"
#include "TestPictures.h"
#include "TextField.h"
#include "WindowChecks.h"
#include "WindowMain.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace {

class WindowUnitsTest : public PrefsFixture
{
protected:
    // The main window on "Custom" with a picture, and the size window opened by its button.
    WindowUnits *openFromMain()
    {
        main = mainWithCover(TestPictures::Noise(40, 30));
        choose(main, "Custom");
        QTest::mouseClick(main->BevelButtonSize->Widget(), Qt::LeftButton);
        // Existing opens nothing and gives nullptr when no window is open, so the result shows
        // whether the click opened one.
        WindowUnits *units = WindowUnits::Existing();
        if (units)
            GuiDriver::Activate(units->Widget());
        return units;
    }
    static void type(TextField *field, const QString &keys)
    {
        field->Widget()->setFocus();
        // keyClicks sends one key event per character of keys.
        QTest::keyClicks(field->Widget(), keys);
    }
    QSize preview() const
    {
        const Picture shown = main->ImageWellMain->Image();
        return shown.IsNull() ? QSize() : QSize(shown.Width(), shown.Height());
    }

    // Set by openFromMain or by the test itself; preview reads the well of this window.
    WindowMain *main = nullptr;
};

TEST_F(WindowUnitsTest, LayoutMatchesItsTable)
{
    WindowUnits *w = WindowUnits::Instance();
    ExpectLayout(*w, "Untitled", {300, 182},
                 {
                     {"GroupBox1", -1, {20, 14, 260, 90}},
                     {"StaticText1", -1, {35, 39, 50, 20}},
                     {"StaticText2", -1, {35, 69, 50, 20}},
                     {"TextFieldCustomWidth", -1, {110, 38, 80, 22}},
                     {"TextFieldCustomHeight", -1, {110, 68, 80, 22}},
                     {"StaticTextTitle1", -1, {202, 40, 60, 20}},
                     {"StaticTextTitle12", -1, {202, 70, 60, 20}},
                     {"PushButton1", -1, {110, 142, 80, 20}},
                     {"StaticTextTitle11", -1, {20, 110, 260, 20}},
                 });
    EXPECT_EQ(w->GroupBox1->Caption(), "Custom Size");
    EXPECT_EQ(w->StaticText1->Text(), "Width");
    EXPECT_EQ(w->StaticText2->Text(), "Height");
    EXPECT_EQ(w->StaticTextTitle1->Text(), "mm");
    EXPECT_EQ(w->StaticTextTitle12->Text(), "mm");
    EXPECT_EQ(w->StaticTextTitle11->Text(), "1 inch = 25.4 mm");
    EXPECT_EQ(w->PushButton1->Caption(), "OK");
    EXPECT_TRUE(w->PushButton1->Default());
    EXPECT_EQ(w->TextFieldCustomWidth->Widget()->parentWidget(), w->GroupBox1->Widget());
}

TEST_F(WindowUnitsTest, SizeButtonOpensItOnlyOnCustom)
{
    main = WindowMain::Instance();
    // On DVD the size button is disabled, so the click must open nothing.
    choose(main, "DVD");
    QTest::mouseClick(main->BevelButtonSize->Widget(), Qt::LeftButton);
    EXPECT_EQ(WindowUnits::Existing(), nullptr);

    WindowUnits *w = openFromMain();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TextFieldCustomWidth->Text(), "200");
    // The width starts fully selected so typing replaces it; the height has no selection.
    EXPECT_EQ(w->TextFieldCustomWidth->SelLength(), 3);
    EXPECT_EQ(w->TextFieldCustomHeight->Text(), "100");
    EXPECT_EQ(w->TextFieldCustomHeight->SelLength(), 0);
    // Opening it again shows the same window.
    QTest::mouseClick(main->BevelButtonSize->Widget(), Qt::LeftButton);
    // A second click returns the same window rather than opening another.
    EXPECT_EQ(WindowUnits::Existing(), w);
}

TEST_F(WindowUnitsTest, TypedDigitsAreStoredAtOnceAndShownWhenItCloses)
{
    WindowUnits *w = openFromMain();
    ASSERT_NE(w, nullptr);
    // Custom 200 by 100 fills the width: 340 by 170.
    EXPECT_EQ(preview(), QSize(340, 170));

    // Typing replaces the selected width, each key stored as it comes.
    QStringList stored;
    w->TextFieldCustomWidth->Widget()->setFocus();
    // Keys go one at a time, and the stored width is read after each, so every key must be
    // written, not just the last.
    for (const char *key : {"1", "5", "0"}) {
        QTest::keyClicks(w->TextFieldCustomWidth->Widget(), key);
        stored << prefs()->GetString("CustomWidthString", "?");
    }
    EXPECT_EQ(stored, QStringList({"1", "15", "150"}));
    // Only digits, at most four of them.
    type(w->TextFieldCustomWidth, "a.-5 67");
    EXPECT_EQ(w->TextFieldCustomWidth->Text(), "1505");
    QTest::keyClick(w->TextFieldCustomWidth->Widget(), Qt::Key_Backspace);
    // Backspace is stored too, taking the width back to 150.
    EXPECT_EQ(prefs()->GetString("CustomWidthString", "?"), "150");
    // The main window keeps its caption and preview while typing.
    EXPECT_EQ(main->BevelButtonSize->Caption(), "200 x 100 mm");
    EXPECT_EQ(preview(), QSize(340, 170));

    // OK closes the window and only then does the main window show 150 x 100 mm and the new
    // preview.
    QTest::mouseClick(w->PushButton1->Widget(), Qt::LeftButton);
    EXPECT_TRUE(w->IsClosed());
    EXPECT_EQ(main->BevelButtonSize->Caption(), "150 x 100 mm");
    EXPECT_EQ(preview(), QSize(340, 226));

    // A new window shows what was typed.
    QCoreApplication::processEvents();
    // The new window reads the width stored while typing.
    w = openFromMain();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TextFieldCustomWidth->Text(), "150");
}

TEST_F(WindowUnitsTest, CloseBoxDoesWhatOKDoes)
{
    WindowUnits *w = openFromMain();
    ASSERT_NE(w, nullptr);
    w->TextFieldCustomHeight->Widget()->setFocus();
    // Select-all then Delete empties the height, stored at once as an empty string.
    w->TextFieldCustomHeight->SelectAll();
    QTest::keyClick(w->TextFieldCustomHeight->Widget(), Qt::Key_Delete);
    EXPECT_EQ(prefs()->GetString("CustomHeightString", "?"), "");
    w->Widget()->close();
    EXPECT_TRUE(w->IsClosed());
    // The caption shows the empty height as it stands, leaving two spaces.
    EXPECT_EQ(main->BevelButtonSize->Caption(), "200 x  mm");
    // No usable height: the well shows nothing.
    EXPECT_TRUE(preview().isEmpty());
}

TEST_F(WindowUnitsTest, ClosingAfterTheMainWindowLeavesItGone)
{
    WindowUnits *w = openFromMain();
    ASSERT_NE(w, nullptr);
    // Closing the main window quits, which closes this one too.
    main->Close();
    // Closing the main window closes this one too and leaves no main window and no open window of
    // any kind.
    EXPECT_TRUE(w->IsClosed());
    EXPECT_EQ(WindowMain::Existing(), nullptr);
    EXPECT_TRUE(Window::OpenWindows().empty());
}

} // namespace
