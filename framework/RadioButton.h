#pragma once

#include "Control.h"

class QRadioButton;

// A radio button. Selecting one clears the others in the same container (the
// window, or the group box that holds them). Action is raised when the
// button becomes selected.
class RadioButton : public Control
{
public:
    QString Caption() const;
    void SetCaption(const QString &caption);
    bool Value() const;
    void SetValue(bool value);

    std::function<void()> Action;

protected:
    QWidget *CreateWidget(QWidget *parent) override;

private:
    QRadioButton *button_ = nullptr;
};
