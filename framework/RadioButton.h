#pragma once

#include "ToggleButton.h"

// A radio button. Selecting one clears the others in the same container (the
// window, or the group box that holds them). Action is raised when the
// button becomes selected.
class RadioButton : public ToggleButton
{
public:
    void SetValue(bool value);

protected:
    QWidget *CreateWidget(QWidget *parent) override;
};
