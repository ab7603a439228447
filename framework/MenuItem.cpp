/*
 * Keeps a tree of menu items, each owning a QAction and its child items, and builds Qt menus from
 * that tree on demand. Triggering an item's action, or calling Choose, reports the item to
 * Runtime::MenuItemChosen. Opening any built menu first calls Runtime::EnableMenuItems. Items with
 * children become submenus; the others put their own action into the menu, so a single action
 * serves every window's copy of the menu.
 */
#include "MenuItem.h"

#include "Runtime.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

MenuItem::MenuItem() : action_(new QAction)
{
    // The action is the connection's context object, so the connection ends when the action is
    // deleted along with the item.
    QObject::connect(action_, &QAction::triggered, action_, [this] { Runtime::MenuItemChosen(this); });
}

MenuItem::~MenuItem()
{
    // Deleting a QAction also removes it from every menu and widget it was added to.
    delete action_;
}

void MenuItem::SetText(const QString &text)
{
    text_ = text;
    // A separator with a text is drawn as a section heading: the "-" would show.
    action_->setText(IsSeparator() ? QString() : text);
    action_->setSeparator(IsSeparator());
}

void MenuItem::SetKeyboardShortcut(const QString &shortcut)
{
    shortcut_ = shortcut;
    QString portable = shortcut;
    // Example: "Cmd+Shift+P" becomes "Ctrl+Shift+P", which Qt's portable key text parses;
    // shortcut_ keeps the text as given.
    portable.replace(QLatin1String("Cmd"), QLatin1String("Ctrl"), Qt::CaseInsensitive);
    action_->setShortcut(QKeySequence::fromString(portable, QKeySequence::PortableText));
}

bool MenuItem::Enabled() const
{
    return action_->isEnabled();
}

void MenuItem::SetEnabled(bool enabled)
{
    action_->setEnabled(enabled);
}

void MenuItem::Append(MenuItem *item)
{
    children_.emplace_back(item);
}

MenuItem *MenuItem::Item(int index) const
{
    // An out-of-range index gives null.
    return index >= 0 && index < Count() ? children_[size_t(index)].get() : nullptr;
}

MenuItem *MenuItem::Child(const QString &name) const
{
    for (const auto &child : children_) {
        if (child->Name() == name)
            return child.get();
    }
    return nullptr;
}

MenuItem *MenuItem::FindItem(const QString &name) const
{
    // Searches depth-first: each child is checked, then its whole subtree, before the next child.
    // A match deep under an earlier child therefore wins over a later direct child of the same
    // name. This item itself is never checked.
    for (const auto &child : children_) {
        if (child->Name() == name)
            return child.get();
        if (MenuItem *found = child->FindItem(name))
            return found;
    }
    return nullptr;
}

void MenuItem::Choose()
{
    Runtime::MenuItemChosen(this);
}

QMenu *MenuItem::CreateMenu(QWidget *parent) const
{
    auto *menu = new QMenu(text_, parent);
    for (const auto &child : children_) {
        if (child->Count() > 0)
            menu->addMenu(child->CreateMenu(menu));
        else
            menu->addAction(child->action_);
    }
    // The lambda runs each time the menu opens, so enabled states are refreshed just before the
    // user sees them.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [] { Runtime::EnableMenuItems(); });
    return menu;
}

void MenuItem::AddShortcuts(QWidget *widget) const
{
    for (const auto &child : children_) {
        // The contains check keeps an action from being added twice when shortcuts are added to
        // the same window again.
        if (!child->shortcut_.isEmpty() && !widget->actions().contains(child->action_))
            widget->addAction(child->action_);
        // Recursion reaches commands inside submenus too.
        child->AddShortcuts(widget);
    }
}
