// Windows and controls: their state stored in the tree and restored from it.
// The only file of the store that knows the framework's windows and controls.

#include "plistDict.h"

#include "CheckBox.h"
#include "Listbox.h"
#include "PopupMenu.h"
#include "RadioButton.h"
#include "StaticText.h"
#include "TextField.h"
#include "Window.h"

// Builds the entry key of a control, so each control of a control array gets its own entry: name
// "list" with index 2 gives "list.2".
QString plistDict::ControlKey(const QString &name, int index)
{
    return name + "." + QString::number(index);
}

// Writes the window's title under "windowName" and its size, plus its position once it has one,
// into the child dict "WindowPos". That child is created when missing. When child() yields null,
// as when "WindowPos" already holds a plain value, only the title is stored.
void plistDict::StoreWindow(plistDict &entry, Window &w)
{
    entry.SetString(QStringLiteral("windowName"), w.Title());
    const QString posKey = QStringLiteral("WindowPos");
    if (!entry.Exists(posKey))
        entry.AddChild(posKey);
    plistDict *pos = entry.child(posKey);
    if (!pos)
        return;
    // A window not placed yet has no position to keep: its 0,0 would pin it
    // to the corner instead of letting it open where it belongs.
    if (w.HasPosition()) {
        pos->SetInteger(QStringLiteral("left"), w.Left());
        pos->SetInteger(QStringLiteral("top"), w.Top());
    }
    pos->SetInteger(QStringLiteral("width"), w.Width());
    pos->SetInteger(QStringLiteral("height"), w.Height());
}

// The entry must exist before child() is asked for it. Writing into an entry that already exists
// keeps its other values and its place in the node's order.
void plistDict::SetWindow(const QString &key, Window &w)
{
    if (!Exists(key))
        AddChild(key);
    searched.Set(key, false);
    if (plistDict *entry = child(key))
        StoreWindow(*entry, w);
}

// A window with no entry yet is first stored as it stands. A first call therefore leaves the
// window as it was, and later calls restore what was stored.
void plistDict::GetWindow(const QString &key, Window &w)
{
    if (!Exists(key))
        SetWindow(key, w);
    plistDict *entry = child(key);
    if (!entry)
        return;
    w.SetTitle(entry->GetString(QStringLiteral("windowName")));
    plistDict *pos = entry->child(QStringLiteral("WindowPos"));
    if (!pos)
        return;
    // Nor is a position made up for it when none is stored.
    const bool placed = w.HasPosition();
    // A placed window always takes "left" and "top" from the store. An unplaced one takes them
    // only when they were stored, so a window saved before it was placed is not pinned to 0,0.
    if (placed || pos->Exists(QStringLiteral("left")))
        w.SetLeft(pos->GetInteger(QStringLiteral("left")));
    if (placed || pos->Exists(QStringLiteral("top")))
        w.SetTop(pos->GetInteger(QStringLiteral("top")));
    w.SetWidth(pos->GetInteger(QStringLiteral("width")));
    w.SetHeight(pos->GetInteger(QStringLiteral("height")));
}

// Stores the window as a new dict element at the end of this array node. When this node is no
// array, AppendNode records an error and nothing is stored.
void plistDict::AppendWindow(Window &w)
{
    if (plistDict *element = AppendNode(false))
        StoreWindow(*element, w);
}

// Replaces whatever the key held with a fresh dict: "default" holds the control's text, and
// "elements" holds an empty array. Returns that array, or null when it could not be made. The old
// entry is removed first because AddChild fails on a key that is already present.
plistDict *plistDict::NewListEntry(const QString &key, const QString &text)
{
    if (Exists(key))
        RemoveKey(key);
    AddChild(key);
    searched.Set(key, false);
    plistDict *entry = child(key);
    if (!entry)
        return nullptr;
    entry->SetString(QStringLiteral("default"), text);
    const QString elements = QStringLiteral("elements");
    return entry->AddArray(elements) ? entry->child(elements) : nullptr;
}

void plistDict::SetListbox(Listbox &lb)
{
    // The current text is kept as "default", so a later GetListbox can select the row that matches
    // it.
    plistDict *elements = NewListEntry(ControlKey(lb.Name(), lb.Index()), lb.Text());
    if (!elements)
        return;
    const int columns = lb.ColumnCount();
    for (int row = 0; row < lb.ListCount(); ++row) {
        // A list box with one column stores each row as a string. With more columns, each row
        // becomes an array of its cells: 2 rows of 3 columns give elements "0" and "1", each
        // holding cells "0", "1" and "2".
        if (columns <= 1) {
            elements->AppendString(lb.List(row));
            continue;
        }
        elements->AppendArray();
        // The array just appended has the key row, because AppendNode names each element by the
        // element count before it.
        if (plistDict *cells = elements->index(row))
            for (int column = 0; column < columns; ++column)
                cells->AppendString(lb.Cell(row, column));
    }
}

void plistDict::SetPopup(PopupMenu &pm)
{
    plistDict *elements = NewListEntry(ControlKey(pm.Name(), pm.Index()), pm.Text());
    if (!elements)
        return;
    for (int row = 0; row < pm.ListCount(); ++row)
        elements->AppendString(pm.List(row));
}

// Adds the stored rows after any rows the list box already holds; it does not clear them. When
// select is set, it also selects the row whose text matches the stored default, ignoring letter
// case.
void plistDict::GetListbox(Listbox &lb, bool select)
{
    const QString key = ControlKey(lb.Name(), lb.Index());
    if (!Exists(key))
        SetListbox(lb);
    plistDict *entry = child(key);
    if (!entry)
        return;
    const QString stored = entry->GetString(QStringLiteral("default"));
    plistDict *elements = entry->child(QStringLiteral("elements"));
    if (!elements)
        return;
    // The count is taken once: reading an element that is missing adds it.
    const int n = elements->count();
    for (int i = 0; i < n; ++i) {
        // Each stored row goes into the row just added, also when the list
        // box held rows before.
        lb.AddRow(QString());
        const int row = lb.ListCount() - 1;
        // Stored cells are read only for a list box of two or more columns. Otherwise element i is
        // read as one string into column 0.
        plistDict *cells = lb.ColumnCount() < 2 ? nullptr : elements->index(i);
        if (cells) {
            const int cellCount = cells->count();
            // Stored cells beyond the list box's column count are dropped.
            for (int c = 0; c < cellCount && c < lb.ColumnCount(); ++c)
                lb.SetCell(row, c, cells->GetString(QString::number(c)));
        } else {
            lb.SetCell(row, 0, elements->GetString(QString::number(i)));
        }
        if (select && SameText(lb.List(row), stored))
            lb.SetListIndex(row);
    }
}

// Works like GetListbox for a single column. When several rows match the default, the last one
// added stays selected.
void plistDict::GetPopup(PopupMenu &pm, bool select)
{
    const QString key = ControlKey(pm.Name(), pm.Index());
    if (!Exists(key))
        SetPopup(pm);
    plistDict *entry = child(key);
    if (!entry)
        return;
    const QString stored = entry->GetString(QStringLiteral("default"));
    plistDict *elements = entry->child(QStringLiteral("elements"));
    if (!elements)
        return;
    const int n = elements->count();
    for (int i = 0; i < n; ++i) {
        const QString t = elements->GetString(QString::number(i));
        pm.AddRow(t);
        if (select && SameText(t, stored))
            pm.SetListIndex(pm.ListCount() - 1);
    }
}

// Only inside an array node. The control is still stored under its own name.index key, as
// SetListbox stores it.
void plistDict::AppendListbox(Listbox &lb)
{
    if (CheckArray())
        SetListbox(lb);
}

void plistDict::AppendPopup(PopupMenu &pm)
{
    if (CheckArray())
        SetPopup(pm);
}

namespace {

// The range of list to store: a first index beyond the list starts at 0, a
// last index beyond it stops at its end.
std::pair<int, int> listRange(const QStringList &list, int first, int last)
{
    // Example for a list of 5: first 7 becomes 0 and last 9 becomes 4. A negative last is kept, so
    // the loop in appendTexts stores nothing; for an empty list, top is -1 and nothing is stored
    // either.
    const int top = int(list.size()) - 1;
    if (first > top || first < 0)
        first = 0;
    if (last > top)
        last = top;
    return {first, last};
}

void appendTexts(plistDict &array, const QStringList &list, int first, int last)
{
    const auto [from, to] = listRange(list, first, last);
    for (int i = from; i <= to; ++i)
        array.AppendString(list[i]);
}

} // namespace

// Elsewhere the old entry is removed and the new array goes to the end of the node's order.
// AddArray fails, leaving nothing stored, only when the key is still taken.
void plistDict::SetList(const QString &key, const QStringList &list, int first, int last)
{
    // An array element keeps its place, which is its index.
    if (isArray && Exists(key)) {
        appendTexts(*ReplaceNode(key, true), list, first, last);
        return;
    }
    if (Exists(key))
        RemoveKey(key);
    if (!AddArray(key))
        return;
    searched.Set(key, false);
    if (plistDict *array = child(key))
        appendTexts(*array, list, first, last);
}

// Replaces list as a whole. A nonzero mode puts an empty string first. A missing key is not left
// alone: child() adds an empty dict under it, so the list holds only that optional empty string.
void plistDict::GetList(const QString &key, QStringList &list, int mode)
{
    QStringList texts;
    if (mode != 0)
        texts.append(QString());
    if (plistDict *array = child(key)) {
        const int n = array->count();
        for (int i = 0; i < n; ++i)
            texts.append(array->GetString(QString::number(i)));
    }
    list = texts;
}

void plistDict::AppendList(const QStringList &list, int first, int last)
{
    if (plistDict *array = AppendNode(true))
        appendTexts(*array, list, first, last);
}

void plistDict::SetEditField(EditField &field)
{
    SetString(field.Name(), field.Text());
}

void plistDict::GetEditField(EditField &field)
{
    // The field's current text is passed as the default, for when the key is missing.
    field.SetText(GetString(field.Name(), field.Text()));
}

void plistDict::SetCheckbox(CheckBox &box)
{
    SetBoolean(box.Name(), box.Value());
}

void plistDict::GetCheckbox(CheckBox &box)
{
    // The box's current value serves as the default, as for the other controls.
    box.SetValue(GetBoolean(box.Name(), box.Value()));
}

void plistDict::SetStaticText(StaticText &label)
{
    SetString(label.Name(), label.Caption());
}

void plistDict::GetStaticText(StaticText &label)
{
    label.SetCaption(GetString(label.Name(), label.Caption()));
}

void plistDict::SetRadio(RadioButton &button)
{
    SetBoolean(button.Name(), button.Value());
}

void plistDict::GetRadio(RadioButton &button)
{
    button.SetValue(GetBoolean(button.Name(), button.Value()));
}
