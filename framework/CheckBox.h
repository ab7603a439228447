#pragma once

#include "Control.h"

class QCheckBox;

// A check box. Action is raised on every change of its value.
class CheckBox : public Control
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
    QCheckBox *box_ = nullptr;
};
