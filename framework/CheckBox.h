#pragma once

#include "ToggleButton.h"

// A check box. Action is raised on every change of its value.
class CheckBox : public ToggleButton
{
public:
    void SetValue(bool value);

protected:
    QWidget *CreateWidget(QWidget *parent) override;
};
