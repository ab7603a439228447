#include "PopupMenu.h"

#include <QComboBox>
#include <QSignalBlocker>

void PopupMenu::SetInitialValue(const QString &rows)
{
    DeleteAllRows();
    for (const QString &row : rows.split(QLatin1Char('\r')))
        AddRow(row);
    if (!rows_.isEmpty())
        SetListIndex(0);
}

void PopupMenu::AddRow(const QString &text)
{
    // A combo box selects the first row added to it; a menu keeps what it
    // had selected, no row included, and so raises no Change.
    const QSignalBlocker quiet(combo_);
    const int selected = combo_->currentIndex();
    rows_ << text;
    if (text == QLatin1String("-"))
        combo_->insertSeparator(combo_->count());
    else
        combo_->addItem(text);
    combo_->setCurrentIndex(selected);
}

void PopupMenu::DeleteAllRows()
{
    rows_.clear();
    combo_->clear();
}

int PopupMenu::ListIndex() const
{
    return combo_->currentIndex();
}

void PopupMenu::SetListIndex(int row)
{
    combo_->setCurrentIndex(row >= 0 && row < ListCount() ? row : -1);
}

QString PopupMenu::List(int row) const
{
    return row >= 0 && row < ListCount() ? rows_.at(row) : QString();
}

QString PopupMenu::Text() const
{
    return List(ListIndex());
}

QWidget *PopupMenu::CreateWidget(QWidget *parent)
{
    combo_ = new QComboBox(parent);
    QObject::connect(combo_, &QComboBox::currentIndexChanged, combo_, [this] { Raise(Change); });
    return combo_;
}
