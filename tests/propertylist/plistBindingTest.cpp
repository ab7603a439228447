/*
 * Tests how plistDict stores controls and windows in entries and puts them back, using a Form that
 * holds one control of each kind and a Later window built hidden. Each test starts from a store
 * whose root holds only the string entry "s", and from the shared Form. A Set call writes a
 * control's state; a Get call reads it back, and when the key is missing it stores the control's
 * current state instead. List-like controls are stored under their name, a dot and the last
 * AddControl argument, as in "Grid.2" or "Menu.-1". rows flattens a listbox into one text per row.
 */
#include "CheckBox.h"
#include "ImplicitInstance.h"
#include "Listbox.h"
#include "PlistTesting.h"
#include "PopupMenu.h"
#include "RadioButton.h"
#include "Runtime.h"
#include "StaticText.h"
#include "TextField.h"

#include <QCoreApplication>
#include <QPoint>

namespace {

class Form : public Window, public ImplicitInstance<Form>
{
public:
    Listbox *List = nullptr;
    Listbox *Grid = nullptr;
    PopupMenu *Menu = nullptr;
    EditField *Field = nullptr;
    CheckBox *Box = nullptr;
    StaticText *Label = nullptr;
    RadioButton *Radio[3] = {};

protected:
    void Layout() override
    {
        SetTitle("Form");
        SetSize(400, 300);
    }
    void CreateControls() override
    {
        List = AddControl<Listbox>("List", 10, 10, 100, 100);
        // The trailing 2 appears in the stored key "Grid.2"; the controls added without it are
        // read back under ".-1", as "Menu.-1" shows.
        Grid = AddControl<Listbox>("Grid", 120, 10, 100, 100, nullptr, 2);
        Grid->SetColumnCount(2);
        Menu = AddControl<PopupMenu>("Menu", 230, 10, 100, 20);
        Field = AddControl<EditField>("Field", 10, 120, 100, 22);
        Box = AddControl<CheckBox>("Box", 120, 120, 100, 20);
        Label = AddControl<StaticText>("Label", 230, 120, 100, 20);
        // All three buttons share the name "Radio" and differ only in the last argument, so
        // SetRadio writes every one of them to the same "Radio" key.
        for (int i = 0; i < 3; ++i)
            Radio[i] = AddControl<RadioButton>("Radio", 10, 150 + 25 * i, 100, 20, nullptr, i);
    }
};

// A window built hidden, to be shown centred later.
class Later : public Window, public ImplicitInstance<Later>
{
protected:
    void Layout() override
    {
        SetTitle("Later");
        SetSize(200, 100);
        SetPlacement(Placement::Centered);
        // Hidden in Layout, so Instance builds the window without showing it and its position is
        // only settled on the first Show.
        SetVisible(false);
    }
};

class plistBindingTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The body has no header and starts at the top dict; the string entry "s" is the scalar
        // key that some tests bind on purpose.
        load("<dict>\n\t<key>s</key>\n\t<string>x</string>\n</dict>\n</plist>\n");
        form = Form::Instance();
    }
    void TearDown() override { Runtime::Finalize(); }

    // Cells are joined with "/", so a row holding a and b gives "a/b", and a row with only its
    // first cell filled gives "plain/".
    static QStringList rows(const Listbox &lb)
    {
        QStringList texts;
        for (int r = 0; r < lb.ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < lb.ColumnCount(); ++c)
                cells << lb.Cell(r, c);
            texts << cells.join("/");
        }
        return texts;
    }

    Form *form = nullptr;
};

} // namespace

TEST_F(plistBindingTest, WindowTitleAndBoundsGoToADictAndBack)
{
    form->SetLeft(30);
    form->SetTop(40);
    form->SetWidth(350);
    form->SetHeight(250);
    // SetWindow writes windowName from the title, plus a WindowPos dict holding left, top, width
    // and height in that order.
    root->SetWindow("main", *form);
    plistDict *entry = root->child("main");
    EXPECT_EQ(entries(*entry), (QStringList{"windowName string Form", "WindowPos dict"}));
    EXPECT_EQ(entries(*entry->child("WindowPos")),
              (QStringList{"left integer 30", "top integer 40", "width integer 350", "height integer 250"}));
    EXPECT_FALSE(root->searched.Value("main"));

    entry->SetString("windowName", "Stored");
    entry->child("WindowPos")->SetInteger("width", 320);
    // Only what is stored changes the window: the stored title and width are applied, while left
    // stays at 30.
    root->GetWindow("main", *form);
    EXPECT_EQ(form->Title(), "Stored");
    EXPECT_EQ(form->Width(), 320);
    EXPECT_EQ(form->Left(), 30);

    // With no "other" entry, GetWindow stores the window's current state, so width 320 ends up in
    // the new entry.
    root->GetWindow("other", *form);
    EXPECT_EQ(form->Title(), "Stored") << "a missing entry stores the window as it is";
    EXPECT_EQ(root->child("other")->child("WindowPos")->GetInteger("width"), 320);

    root->child("bare")->SetString("windowName", "Bare");
    // An entry with a name but no WindowPos gets a WindowPos of four zeros, while the title still
    // comes from the stored name.
    root->GetWindow("bare", *form);
    EXPECT_EQ(entries(*root->child("bare")->child("WindowPos")),
              (QStringList{"left integer 0", "top integer 0", "width integer 0", "height integer 0"}));
    EXPECT_EQ(form->Title(), "Bare");

    root->GetWindow("s", *form);
    EXPECT_EQ(form->Title(), "Bare") << "a scalar key leaves the window alone";

    root->AddArray("windows");
    root->child("windows")->AppendWindow(*form);
    EXPECT_EQ(entries(*root->child("windows")->index(0)),
              (QStringList{"windowName string Bare", "WindowPos dict"}));
    // AppendWindow only works on an array; on the root dict it sets the store's error instead.
    root->AppendWindow(*form);
    expectError("root is not an array");
}

TEST_F(plistBindingTest, AWindowNotShownYetKeepsOpeningCentred)
{
    Later *plain = Later::Instance();
    plain->Show();
    const QPoint centred(plain->Left(), plain->Top());
    EXPECT_NE(centred, QPoint(0, 0));
    auto reopen = [](Later *w) {
        w->Close();
        QCoreApplication::processEvents();
        return Later::Instance();
    };

    Later *w = reopen(plain);
    // While the window has never been shown, only width and height are stored, so no left and top
    // are made up.
    root->GetWindow("later", *w);
    EXPECT_EQ(entries(*root->child("later")->child("WindowPos")),
              (QStringList{"width integer 200", "height integer 100"}));
    w->Show();
    EXPECT_EQ(QPoint(w->Left(), w->Top()), centred);

    // After a save and reload the entry still holds just those two values, and Show still centres
    // the window.
    saveAndReload();
    w = reopen(w);
    root->GetWindow("later", *w);
    EXPECT_EQ(root->child("later")->child("WindowPos")->count(), 2) << "no position is made up";
    w->Show();
    EXPECT_EQ(QPoint(w->Left(), w->Top()), centred);
    // Once the window has been shown, SetWindow stores the centred position it actually got.
    root->SetWindow("later", *w);
    EXPECT_EQ(root->child("later")->child("WindowPos")->GetInteger("left"), centred.x());
    EXPECT_EQ(root->child("later")->child("WindowPos")->GetInteger("top"), centred.y());
    w->Close();
}

TEST_F(plistBindingTest, ListRowsAndTheSelectedTextGoToADict)
{
    form->Grid->AddRow("a");
    form->Grid->SetCell(0, 1, "b");
    form->Grid->AddRow("c");
    form->Grid->SetCell(1, 1, "d");
    form->Grid->SetListIndex(1);
    // The selected row's first cell is stored as default, and each row becomes an array of its
    // cells under elements.
    root->SetListbox(*form->Grid);
    plistDict *grid = root->child("Grid.2");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(entries(*grid), (QStringList{"default string c", "elements array"}));
    plistDict *elements = grid->child("elements");
    EXPECT_EQ(entries(*elements), (QStringList{"0 array", "1 array"}));
    EXPECT_EQ(entries(*elements->index(1)), (QStringList{"0 string c", "1 string d"}));

    form->Menu->AddRow("x");
    form->Menu->AddRow("y");
    root->SetPopup(*form->Menu);
    EXPECT_EQ(entries(*root->child("Menu.-1")->child("elements")), (QStringList{"0 string x", "1 string y"}));

    // Storing again replaces the entry, which moves it to the end of the root with 2 elements
    // rather than 4.
    root->SetPopup(*form->Menu);
    EXPECT_EQ(entries(*root).last(), "Menu.-1 dict") << "stored anew";
    EXPECT_EQ(root->child("Menu.-1")->child("elements")->count(), 2);
}

TEST_F(plistBindingTest, StoredRowsAreAddedAndTheLastMatchSelected)
{
    root->AddChild("List.-1");
    plistDict *entry = root->child("List.-1");
    entry->SetString("default", "x");
    entry->AddArray("elements");
    for (const char *row : {"x", "y", "X"})
        entry->child("elements")->AppendString(row);
    // The default "x" matches rows 0 and 2, so "X" counts as a match; with true the last match,
    // index 2, is selected.
    root->GetListbox(*form->List, true);
    EXPECT_EQ(rows(*form->List), (QStringList{"x", "y", "X"}));
    EXPECT_EQ(form->List->ListIndex(), 2);

    form->Menu->AddRow("m");
    form->Menu->AddRow("n");
    form->Menu->SetListIndex(1);
    // With no "Menu.-1" entry, the menu's own rows m and n are stored and then read back and
    // added, giving m, n, m, n; with false the selection stays at 1.
    root->GetPopup(*form->Menu, false);
    EXPECT_EQ(form->Menu->ListCount(), 4) << "stored first, then added again";
    EXPECT_EQ(form->Menu->List(3), "n");
    EXPECT_EQ(form->Menu->ListIndex(), 1);
    // With true, m and n are added once more, giving six rows, and the last "n", at index 5, is
    // selected.
    root->GetPopup(*form->Menu, true);
    EXPECT_EQ(form->Menu->ListIndex(), 5);
}

TEST_F(plistBindingTest, RestoringAPopupIntoAnEmptyMenuSelectsOnlyWhenAsked)
{
    root->AddChild("Menu.-1");
    plistDict *entry = root->child("Menu.-1");
    entry->SetString("default", "y");
    entry->AddArray("elements");
    for (const char *row : {"x", "y"})
        entry->child("elements")->AppendString(row);
    QStringList changes;
    form->Menu->Change = [&] { changes << form->Menu->Text(); };

    // With false, the stored rows are added, but nothing is selected and Change does not run.
    root->GetPopup(*form->Menu, false);
    EXPECT_EQ(form->Menu->ListCount(), 2);
    EXPECT_EQ(form->Menu->ListIndex(), -1);
    EXPECT_TRUE(changes.isEmpty());

    form->Menu->DeleteAllRows();
    // With true, "y" is selected at index 1 and Change runs exactly once.
    root->GetPopup(*form->Menu, true);
    EXPECT_EQ(form->Menu->ListIndex(), 1);
    EXPECT_EQ(changes, QStringList{"y"});
    // Change captures locals of this test by reference, so it is cleared before they go out of
    // scope.
    form->Menu->Change = nullptr;
}

TEST_F(plistBindingTest, ARestoredGridFillsTheRowsItAdds)
{
    form->Grid->AddRow("a");
    form->Grid->SetCell(0, 1, "b");
    form->Grid->SetListIndex(0);
    root->SetListbox(*form->Grid);
    root->child("Grid.2")->child("elements")->AppendString("plain");
    // Stored row arrays fill both columns and a plain string fills only the first, giving a/b,
    // a/b, plain/; the default "a" matches last at index 1.
    root->GetListbox(*form->Grid, true);
    EXPECT_EQ(rows(*form->Grid), (QStringList{"a/b", "a/b", "plain/"}));
    EXPECT_EQ(form->Grid->ListIndex(), 1);
}

TEST_F(plistBindingTest, ListsOfTextsByRange)
{
    const QStringList list{"a", "b", "c"};
    const struct
    {
        int first, last;
        QStringList stored;
    } cases[] = {
        {0, 2, {"a", "b", "c"}}, {1, 1, {"b"}}, {5, 1, {"a", "b"}},
        {1, 9, {"b", "c"}},      {2, 1, {}},    {-3, 0, {"a"}},
    };
    for (const auto &c : cases) {
        root->SetList("list", list, c.first, c.last);
        QStringList back;
        root->GetList("list", back, 0);
        EXPECT_EQ(back, c.stored) << c.first << ".." << c.last;
        // With 1, the result holds one empty text ahead of the stored texts.
        root->GetList("list", back, 1);
        EXPECT_EQ(back, QStringList{""} + c.stored);
    }
    root->SetList("s", list, 0, 0);
    EXPECT_EQ(root->GetType("s"), "array") << "any entry of the key is replaced";
    root->SetList("7", list, 0, 0);
    EXPECT_EQ(root->GetType("7"), "array");

    QStringList back{"old"};
    // A missing key leaves back empty, and the "old" text is gone.
    root->GetList("none", back, 0);
    EXPECT_EQ(back, QStringList{});

    root->AddArray("lists");
    root->child("lists")->AppendList(list, 1, 2);
    EXPECT_EQ(entries(*root->child("lists")->index(0)), (QStringList{"0 string b", "1 string c"}));
    const int before = root->count();
    // AppendList on the root dict sets the error and adds no entry, so the root's count is
    // unchanged.
    root->AppendList(list, 0, 2);
    expectError("root is not an array");
    EXPECT_EQ(root->count(), before);
}

TEST_F(plistBindingTest, AListStoredOverAnArrayElementKeepsItsIndex)
{
    root->AddArray("lists");
    plistDict *lists = root->child("lists");
    lists->AppendString("first");
    lists->AppendString("second");
    // SetList on key "0" of an array replaces that element in place; the reload shows "0 array"
    // still first, ahead of "1 string second".
    lists->SetList("0", {"new", "list"}, 0, 1);
    expectNoError();
    lists->SetList("0", {"again"}, 0, 0);
    saveAndReload();
    lists = root->child("lists");
    EXPECT_EQ(entries(*lists), (QStringList{"0 array", "1 string second"}));
    QStringList back;
    lists->GetList("0", back, 0);
    EXPECT_EQ(back, QStringList{"again"});
}

TEST_F(plistBindingTest, ControlValuesByName)
{
    form->Field->SetText("typed");
    form->Box->SetValue(true);
    form->Label->SetCaption("shown");
    // None of these keys exists yet, so each Get call stores the control's current value after the
    // "s" entry and leaves the control as it is.
    root->GetEditField(*form->Field);
    root->GetCheckbox(*form->Box);
    root->GetStaticText(*form->Label);
    EXPECT_EQ(form->Box->Value(), true);
    EXPECT_EQ(entries(*root).mid(1),
              (QStringList{"Field string typed", "Box boolean true", "Label string shown"}));

    root->SetString("Field", "stored");
    root->SetBoolean("Box", false);
    root->SetString("Label", "label");
    root->GetEditField(*form->Field);
    root->GetCheckbox(*form->Box);
    root->GetStaticText(*form->Label);
    EXPECT_EQ(form->Field->Text(), "stored");
    EXPECT_FALSE(form->Box->Value());
    EXPECT_EQ(form->Label->Caption(), "label");

    form->Field->SetText("again");
    root->SetEditField(*form->Field);
    root->SetStaticText(*form->Label);
    root->SetCheckbox(*form->Box);
    EXPECT_EQ(root->GetString("Field"), "again");

    form->Radio[1]->SetValue(true);
    for (RadioButton *radio : form->Radio)
        root->SetRadio(*radio);
    // All three buttons were written to "Radio", and Radio[2] was written last with false.
    EXPECT_FALSE(root->GetBoolean("Radio")) << "one key; the last button decides";
    root->SetBoolean("Radio", true);
    root->GetRadio(*form->Radio[2]);
    EXPECT_TRUE(form->Radio[2]->Value());

    root->Remove("Box");
    root->SetString("Box", "text");
    // A string under a checkbox's key is a type mismatch: the box keeps false, and the error names
    // the key and the stored type.
    root->GetCheckbox(*form->Box);
    EXPECT_FALSE(form->Box->Value());
    expectError("Type Mismatch: Box is a string");
}
