#pragma once

#include "Control.h"

class QAbstractButton;

// What a check box and a radio button share: a caption beside a mark that
// is either on or off.
class ToggleButton : public Control
{
public:
    QString Caption() const;
    void SetCaption(const QString &caption);
    bool Value() const;

    std::function<void()> Action;

protected:
    // The widget that the kind creates.
    QAbstractButton *button_ = nullptr;
};
