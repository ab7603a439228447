/*
 * Drives a QRadioButton that CreateWidget makes, raising Action only when the button turns on.
 */
#include "RadioButton.h"

#include <QRadioButton>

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
    QObject::connect(button_, &QAbstractButton::toggled, button_, [this](bool on) {
        // Turning off, as when a sibling gets selected, raises nothing.
        if (on)
            Raise(Action);
    });
    return button_;
}
