/*
 * Implements a list control on a QTreeWidget whose header and root decoration are hidden, so its
 * top-level items serve as rows. Row and column arguments are checked against the tree: an
 * out-of-range row or column reads as the empty text and leaves a write without effect.
 * CreateWidget must run before any other method, since all of them use the tree.
 */
#include "Listbox.h"

#include <QTreeWidget>

int Listbox::ColumnCount() const
{
    return tree_->columnCount();
}

void Listbox::SetColumnCount(int count)
{
    // At least one column always remains: a count of 0 or less becomes 1.
    tree_->setColumnCount(count > 0 ? count : 1);
}

int Listbox::ListCount() const
{
    return tree_->topLevelItemCount();
}

void Listbox::AddRow(const QString &text)
{
    auto *item = new QTreeWidgetItem(tree_);
    item->setText(0, text);
}

QString Listbox::Cell(int row, int column) const
{
    QTreeWidgetItem *item = tree_->topLevelItem(row);
    return item && column >= 0 && column < ColumnCount() ? item->text(column) : QString();
}

void Listbox::SetCell(int row, int column, const QString &text)
{
    QTreeWidgetItem *item = tree_->topLevelItem(row);
    if (item && column >= 0 && column < ColumnCount())
        item->setText(column, text);
}

int Listbox::ListIndex() const
{
    QTreeWidgetItem *item = tree_->currentItem();
    // A current item that is not selected does not count, so the result is -1 then, just as it is
    // with no current item.
    return item && item->isSelected() ? tree_->indexOfTopLevelItem(item) : -1;
}

void Listbox::SetListIndex(int row)
{
    QTreeWidgetItem *item = tree_->topLevelItem(row);
    if (item) {
        tree_->setCurrentItem(item);
    } else {
        // An out-of-range row, such as -1, clears both the selection and the current item.
        tree_->clearSelection();
        tree_->setCurrentItem(nullptr);
    }
}

QString Listbox::Text() const
{
    // With nothing selected, List(-1) finds no item and returns the empty text.
    return List(ListIndex());
}

QWidget *Listbox::CreateWidget(QWidget *parent)
{
    tree_ = new QTreeWidget(parent);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    return tree_;
}
