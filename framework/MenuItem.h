#pragma once

#include <memory>
#include <QString>
#include <vector>

class QAction;
class QMenu;
class QWidget;

// A menu item: a command, a separator (text "-"), or the title of a menu
// holding further items. Choosing a command calls the application's handler
// bound to its name (Runtime::AddMenuHandler): every menu reports to the
// runtime through ReportTo.
class MenuItem
{
public:
    MenuItem();
    virtual ~MenuItem();
    MenuItem(const MenuItem &) = delete;
    MenuItem &operator=(const MenuItem &) = delete;

    QString Name() const { return name_; }
    void SetName(const QString &name) { name_ = name; }
    // "&" before a letter marks its access key.
    QString Text() const { return text_; }
    void SetText(const QString &text);
    // "Cmd+O", "Cmd+Shift+P", "Cmd+,"; Cmd is the Command key (Ctrl on
    // Linux). The empty text for none.
    QString KeyboardShortcut() const { return shortcut_; }
    void SetKeyboardShortcut(const QString &shortcut);
    bool AutoEnable() const { return autoEnable_; }
    void SetAutoEnable(bool autoEnable) { autoEnable_ = autoEnable; }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool IsSeparator() const { return text_ == QLatin1String("-"); }

    // Takes ownership.
    void Append(MenuItem *item);
    int Count() const { return int(children_.size()); }
    MenuItem *Item(int index) const;
    // The direct child of that name.
    MenuItem *Child(const QString &name) const;
    // The item of that name anywhere below this one.
    MenuItem *FindItem(const QString &name) const;
    // The item of that name below `root`, as its kind; none without a root or
    // when the item is of another kind.
    template <class T> static T *FindIn(const MenuItem *root, const QString &name)
    {
        return root ? dynamic_cast<T *>(root->FindItem(name)) : nullptr;
    }

    // As if the user chose the item.
    void Choose();

    // Where every menu reports: a command chosen, and a menu about to open
    // (the moment to bring the items' enabled state up to date). Until then
    // menus report nowhere.
    using ChosenReport = void (*)(MenuItem *item);
    using OpeningReport = void (*)();
    static void ReportTo(ChosenReport chosen, OpeningReport opening);

    // The command's action, shared by every window so that its shortcut
    // works in whichever window is in front.
    QAction *Action() const { return action_; }

protected:
    friend class MenuBar;
    // The widget form of this item's menu, built for one window's menu bar.
    QMenu *CreateMenu(QWidget *parent) const;
    void AddShortcuts(QWidget *widget) const;

private:
    QString name_;
    QString text_;
    QString shortcut_;
    bool autoEnable_ = false;
    QAction *action_;
    std::vector<std::unique_ptr<MenuItem>> children_;
};
