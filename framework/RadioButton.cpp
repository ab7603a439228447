#include "RadioButton.h"

#include <QRadioButton>

QString RadioButton::Caption() const
{
    return button_->text();
}

void RadioButton::SetCaption(const QString &caption)
{
    button_->setText(caption);
}

bool RadioButton::Value() const
{
    return button_->isChecked();
}

void RadioButton::SetValue(bool value)
{
    if (value) {
        button_->setChecked(true);
        return;
    }
    // An exclusive button refuses to be cleared by itself.
    button_->setAutoExclusive(false);
    button_->setChecked(false);
    button_->setAutoExclusive(true);
}

QWidget *RadioButton::CreateWidget(QWidget *parent)
{
    button_ = new QRadioButton(parent);
    QObject::connect(button_, &QRadioButton::toggled, button_, [this](bool on) {
        if (on)
            Raise(Action);
    });
    return button_;
}
