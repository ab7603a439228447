#pragma once

#include "Control.h"

#include <QStringList>

class QComboBox;

// A pop-up menu. A row whose text is "-" is a separator that cannot be
// chosen; row indices count the separators. Change is raised whenever the
// selected row changes, by the user or by the program.
class PopupMenu : public Control
{
public:
    // Rows from one text, separated by carriage returns; selects the first.
    void SetInitialValue(const QString &rows);
    // Adds a row at the end; the selection stays as it was.
    void AddRow(const QString &text);
    void DeleteAllRows();

    int ListIndex() const;
    // -1 selects no row.
    void SetListIndex(int row);
    int ListCount() const { return int(rows_.size()); }
    QString List(int row) const;
    // The selected row's text; empty when none is selected.
    QString Text() const;

    std::function<void()> Change;

protected:
    QWidget *CreateWidget(QWidget *parent) override;

private:
    QComboBox *combo_ = nullptr;
    QStringList rows_;
};
