/*
 * Builds one Panel window holding a set of radio buttons inside a group box, two popup menus, an
 * image well with a label over it, a digits-only field, a check box, a list box and a canvas. The
 * tests drive these controls with Qt test input and GuiDriver drops. The control handlers append
 * lines to the panel's log, so most tests check the wording and order of those lines rather than
 * widget state alone. Each test gets the window through Panel::Instance() and expects an empty log
 * and default selections, and TearDown calls Runtime::Finalize after every test.
 */
#include "Canvas.h"
#include "CheckBox.h"
#include "FileType.h"
#include "Graphics.h"
#include "GroupBox.h"
#include "GuiDriver.h"
#include "ImageWell.h"
#include "ImplicitInstance.h"
#include "Listbox.h"
#include "PopupMenu.h"
#include "RadioButton.h"
#include "Runtime.h"
#include "StaticText.h"
#include "TextField.h"
#include "Window.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests never construct Panel themselves; they reach it only through Panel::Instance() from
// ImplicitInstance.
class Panel : public Window, public ImplicitInstance<Panel>
{
public:
    GroupBox *Group = nullptr;
    PopupMenu *Format = nullptr;
    PopupMenu *Empty = nullptr;
    ImageWell *Well = nullptr;
    StaticText *Drop = nullptr;
    TextField *Digits = nullptr;
    CheckBox *Box = nullptr;
    Listbox *List = nullptr;
    Canvas *Drawing = nullptr;
    // Every handler below appends one line here, such as "site 2" or "change DVD", and tests
    // compare the whole list, which shows both which handlers ran and in what order.
    QStringList log;

protected:
    // A 400 x 400 window leaves room for every control below; the farthest edges are List's at x
    // 390 and Digits' at y 372.
    void Layout() override { SetSize(400, 400); }
    void CreateControls() override
    {
        Group = AddControl<GroupBox>("Group", 20, 15, 260, 120);
        for (int i = 0; i < 3; ++i) {
            // The three buttons share the name Site and take indexes 0 to 2. Their positions are
            // window coordinates even with Group as parent: i = 1 gives (35, 70), which is (15,
            // 55) inside the group box at (20, 15).
            auto *site = AddControl<RadioButton>("Site", 35, 40 + 30 * i, 230, 20, Group, i);
            // The lambda captures site, so each button logs its own index.
            site->Action = [this, site] { log << QString("site %1").arg(site->Index()); };
        }
        Format = AddControl<PopupMenu>("Format", 150, 318, 100, 20);
        // Rows are separated by carriage returns, and the lone "-" becomes a separator row at
        // index 1 that still counts in ListCount.
        Format->SetInitialValue("Blu-Ray\r-\rDVD\rCustom");
        Format->Change = [this] { log << "change " + Format->Text(); };
        // Empty gets no initial value, so it starts with no rows and a ListIndex of -1.
        Empty = AddControl<PopupMenu>("Empty", 20, 318, 100, 20);
        Empty->Change = [this] { log << "change " + Empty->Text(); };
        Well = AddControl<ImageWell>("Well", 20, 140, 360, 170);
        // Drop has Well as its parent and lies wholly inside the well's area, so drops on it are
        // expected to reach Well's handler.
        Drop = AddControl<StaticText>("Drop", 81, 150, 238, 71, Well);
        // Logs a picture's size, or else a file's name, and nothing for any other kind of item.
        Well->DropObject = [this](DragItem &item, int) {
            if (item.PictureAvailable())
                log << QString("picture %1x%2").arg(item.Picture().Width()).arg(item.Picture().Height());
            else if (item.FolderItemAvailable())
                log << "file " + item.FolderItem().Name();
        };
        Digits = AddControl<TextField>("Digits", 110, 350, 80, 22);
        // The digits-only rule and the four-character limit combine, so typing "1a2x345" leaves
        // "1234".
        Digits->SetDigitsOnly(true);
        Digits->SetMaximumLength(4);
        Box = AddControl<CheckBox>("Box", 200, 350, 80, 20);
        Box->Action = [this] { log << QString("box %1").arg(Box->Value()); };
        List = AddControl<Listbox>("List", 290, 20, 100, 100);
        // The canvas is 20 x 10, and its paint handler draws a horizontal line along row y = 5
        // from x 0 to x 19.
        Drawing = AddControl<Canvas>("Drawing", 290, 130, 20, 10);
        Drawing->Paint = [](Graphics &g) { g.DrawLine(0, 5, 19, 5); };
    }
};

class ControlsTest : public ::testing::Test
{
protected:
    // Runs after every test, since each test expects default control states and an empty log.
    void TearDown() override { Runtime::Finalize(); }
};

TEST_F(ControlsTest, ControlSetMembersAreFoundByNameAndIndexAndExcludeEachOther)
{
    Panel *w = Panel::Instance();
    auto *second = w->Find<RadioButton>("Site", 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Index(), 1);
    // Without an index, Find returns the member with index 0. Index 3 is past the set, and asking
    // for the wrong type gives null even when the name matches.
    EXPECT_EQ(w->Find<RadioButton>("Site")->Index(), 0);
    EXPECT_EQ(w->Find<RadioButton>("Site", 3), nullptr);
    EXPECT_EQ(w->Find<PopupMenu>("Site"), nullptr);
    // A control that is not part of any set has index -1.
    EXPECT_EQ(w->Format->Index(), -1);
    // Positions are the window's, also for a control inside a group box.
    EXPECT_EQ(second->Left(), 35);
    EXPECT_EQ(second->Widget()->pos(), QPoint(15, 55));

    // Setting site 2 in code fires its Action, so the log begins with "site 2". Clicking site 1
    // then clears site 2 without logging anything for it.
    w->Find<RadioButton>("Site", 2)->SetValue(true);
    QTest::mouseClick(second->Widget(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(second->Value());
    EXPECT_FALSE(w->Find<RadioButton>("Site", 2)->Value());
    EXPECT_EQ(w->log, QStringList({"site 2", "site 1"}));
}

TEST_F(ControlsTest, PopupSeparatorsCountAsRowsButCannotBeChosen)
{
    Panel *w = Panel::Instance();
    PopupMenu *format = w->Format;
    EXPECT_EQ(format->ListCount(), 4);
    EXPECT_EQ(format->List(1), "-");
    // The initial value selects its first row.
    EXPECT_EQ(format->ListIndex(), 0);
    EXPECT_EQ(format->Text(), "Blu-Ray");

    // The user steps down past the separator.
    QTest::keyClick(format->Widget(), Qt::Key_Down);
    // The down key from Blu-Ray skips the separator and lands on DVD at index 2, logging one
    // change.
    EXPECT_EQ(format->ListIndex(), 2);
    EXPECT_EQ(w->log, QStringList({"change DVD"}));

    format->SetListIndex(3);
    EXPECT_EQ(w->log.last(), "change Custom");
    // Choosing the row that is already chosen fires no Change, so the log stays at two lines.
    format->SetListIndex(3);
    EXPECT_EQ(w->log.size(), 2);
    // An index past the four rows clears the selection instead of clamping it.
    format->SetListIndex(9);
    EXPECT_EQ(format->ListIndex(), -1);
    EXPECT_EQ(format->Text(), "");
    // AddRow appends after the existing rows, so the new row is at index 4.
    format->AddRow("Extra");
    EXPECT_EQ(format->List(4), "Extra");
}

TEST_F(ControlsTest, AddingRowsLeavesThePopupSelectionAlone)
{
    Panel *w = Panel::Instance();
    PopupMenu *menu = w->Empty;
    for (const char *row : {"-", "x", "y"}) {
        // Adding a separator or an ordinary row to a menu with no selection leaves it unselected,
        // and no Change fires.
        menu->AddRow(row);
        EXPECT_EQ(menu->ListIndex(), -1) << row;
    }
    EXPECT_EQ(menu->Text(), "");
    EXPECT_TRUE(w->log.isEmpty());
    // Index 2 is "y", after "-" and "x". Adding "z" afterwards keeps that selection.
    menu->SetListIndex(2);
    menu->AddRow("z");
    EXPECT_EQ(menu->ListIndex(), 2);
    EXPECT_EQ(w->log, QStringList{"change y"});

    menu->DeleteAllRows();
    w->log.clear();
    // Unlike AddRow, SetInitialValue selects row 0 and fires Change.
    menu->SetInitialValue("a\rb");
    EXPECT_EQ(menu->ListIndex(), 0) << "an initial value selects its first row";
    EXPECT_EQ(w->log, QStringList{"change a"});
}

TEST_F(ControlsTest, DropsReportTheFirstItemOnly)
{
    Panel *w = Panel::Instance();
    QWidget *well = w->Well->Widget();
    // Nothing is accepted before the well says what it takes.
    EXPECT_FALSE(GuiDriver::DropFiles(well, {"/tmp/x.png"}));

    // "any file" lists no extensions, and "text" lists two separated by a semicolon.
    // AcceptFileDrop matches type names regardless of letter case, as "TEXT" and "Any File" show.
    FileType any;
    any.Name = "any file";
    any.Register();
    FileType text;
    text.Name = "text";
    text.Extensions = "txt;text";
    text.Register();
    // A name that no registered type has leaves the well accepting nothing.
    w->Well->AcceptFileDrop("Unregistered");
    EXPECT_FALSE(GuiDriver::DropFiles(well, {"/tmp/x.png"}));
    w->Well->AcceptFileDrop("TEXT");
    EXPECT_FALSE(GuiDriver::DropFiles(well, {"/tmp/x.png"}));
    // Extensions match regardless of case, so notes.TXT matches "txt".
    EXPECT_TRUE(GuiDriver::DropFiles(well, {"/tmp/notes.TXT"}));
    w->Well->AcceptFileDrop("Any File");
    // File types do not cover pictures; a picture drop needs AcceptPictureDrop.
    EXPECT_FALSE(GuiDriver::DropPicture(well, QImage(8, 4, QImage::Format_RGB32)));
    // Of the three files dropped at once, only the first, one.png, is logged.
    EXPECT_TRUE(GuiDriver::DropFiles(well, {"/tmp/one.png", "/tmp/two.txt", "/tmp/three.jpg"}));
    w->Well->AcceptPictureDrop();
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    EXPECT_TRUE(GuiDriver::DropPicture(well, picture));
    // Each accepted drop logged exactly one line: notes.TXT, then one.png, then the 8 x 4 picture.
    EXPECT_EQ(w->log, QStringList({"file notes.TXT", "file one.png", "picture 8x4"}));

    // A drop on the label over the well reaches the well.
    EXPECT_TRUE(GuiDriver::DropFiles(w->Drop->Widget(), {"/tmp/under.png"}));
    EXPECT_EQ(w->log.last(), "file under.png");
}

TEST_F(ControlsTest, ImageWellShowsAndClearsAPicture)
{
    Panel *w = Panel::Instance();
    QImage image(30, 20, QImage::Format_RGB32);
    w->Well->SetImage(Picture(image));
    // The well's widget is a QLabel, so the image it shows can be read back as the label's pixmap.
    auto *label = static_cast<QLabel *>(w->Well->Widget());
    EXPECT_EQ(label->pixmap().size(), QSize(30, 20));
    // An empty Picture clears both the label's pixmap and the well's Image.
    w->Well->SetImage(Picture());
    EXPECT_TRUE(label->pixmap().isNull());
    EXPECT_TRUE(w->Well->Image().IsNull());
}

TEST_F(ControlsTest, TextFieldRulesAndSelection)
{
    Panel *w = Panel::Instance();
    QTest::keyClicks(w->Digits->Widget(), "1a2x345");
    EXPECT_EQ(w->Digits->Text(), "1234");
    w->Digits->SetSelStart(0);
    w->Digits->SetSelLength(4);
    EXPECT_EQ(w->Digits->SelStart(), 0);
    EXPECT_EQ(w->Digits->SelLength(), 4);
}

TEST_F(ControlsTest, StaticTextBreaksLinesAtCarriageReturns)
{
    Panel *w = Panel::Instance();
    w->Drop->SetMultiline(true);
    // Text keeps the carriage returns as given, while the label shows one newline per \r, so the
    // empty line between the words survives.
    w->Drop->SetText("one\r\rtwo");
    EXPECT_EQ(w->Drop->Text(), "one\r\rtwo");
    EXPECT_EQ(static_cast<QLabel *>(w->Drop->Widget())->text(), "one\n\ntwo");
    w->Drop->SetVisible(false);
    EXPECT_FALSE(w->Drop->Visible());
}

TEST_F(ControlsTest, CheckBoxActsOnEveryChange)
{
    Panel *w = Panel::Instance();
    // Both the click, which checks the box, and the later SetValue(false) call Action, logging 1
    // and then 0.
    QTest::mouseClick(w->Box->Widget(), Qt::LeftButton, {}, QPoint(5, 10));
    w->Box->SetValue(false);
    EXPECT_EQ(w->log, QStringList({"box 1", "box 0"}));
}

TEST_F(ControlsTest, ListboxCellsAndSelection)
{
    Panel *w = Panel::Instance();
    Listbox *list = w->List;
    list->SetColumnCount(2);
    list->AddRow("a");
    // Text given to AddRow is column 0, as List(1) returning "c" shows, and column 1 is set
    // separately.
    list->SetCell(0, 1, "b");
    list->AddRow("c");
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->ColumnCount(), 2);
    EXPECT_EQ(list->Cell(0, 1), "b");
    EXPECT_EQ(list->List(1), "c");
    // No row is selected until SetListIndex is called, so Text is empty.
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(list->Text(), "");
    list->SetListIndex(1);
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_EQ(list->Text(), "c");
}

TEST_F(ControlsTest, CanvasDrawsThroughItsPaintHandler)
{
    Panel *w = Panel::Instance();
    // Refresh comes before the grab so the paint handler has drawn: row 5, where the line is, must
    // be black, and row 2 must not be.
    w->Drawing->Refresh();
    QImage shown = w->Drawing->Widget()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 5), QColor(Qt::black));
    EXPECT_NE(shown.pixelColor(10, 2), QColor(Qt::black));
}

} // namespace
