/*
 * Action is raised from toggled, so a SetValue that changes the state raises it too.
 */
#include "CheckBox.h"

#include <QCheckBox>

void CheckBox::SetValue(bool value)
{
    button_->setChecked(value);
}

QWidget *CheckBox::CreateWidget(QWidget *parent)
{
    button_ = new QCheckBox(parent);
    QObject::connect(button_, &QAbstractButton::toggled, button_, [this] { Raise(Action); });
    return button_;
}
