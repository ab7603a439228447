/*
 * Reads and sets the caption and checked state of button_, which the concrete kind must create
 * first.
 */
#include "ToggleButton.h"

#include <QAbstractButton>

QString ToggleButton::Caption() const
{
    return button_->text();
}

void ToggleButton::SetCaption(const QString &caption)
{
    button_->setText(caption);
}

bool ToggleButton::Value() const
{
    return button_->isChecked();
}
