#include "CheckBox.h"

#include <QCheckBox>

QString CheckBox::Caption() const
{
    return box_->text();
}

void CheckBox::SetCaption(const QString &caption)
{
    box_->setText(caption);
}

bool CheckBox::Value() const
{
    return box_->isChecked();
}

void CheckBox::SetValue(bool value)
{
    box_->setChecked(value);
}

QWidget *CheckBox::CreateWidget(QWidget *parent)
{
    box_ = new QCheckBox(parent);
    QObject::connect(box_, &QCheckBox::toggled, box_, [this] { Raise(Action); });
    return box_;
}
