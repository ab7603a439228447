#pragma once

#include "Control.h"

class QTreeWidget;

// A list of rows with one or more columns; rows and columns count from 0.
class Listbox : public Control
{
public:
    int ColumnCount() const;
    void SetColumnCount(int count);
    int ListCount() const;
    // Adds a row at the end, with the text in its first cell.
    void AddRow(const QString &text);
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString &text);
    // The text of the row's first cell.
    QString List(int row) const { return Cell(row, 0); }
    // -1 when no row is selected.
    int ListIndex() const;
    void SetListIndex(int row);
    // The selected row's text; empty when none is selected.
    QString Text() const;

protected:
    QWidget *CreateWidget(QWidget *parent) override;

private:
    QTreeWidget *tree_ = nullptr;
};
