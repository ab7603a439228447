#pragma once

#include "Control.h"

class QToolButton;

// A flat push button with a caption that never takes the keyboard focus.
class BevelButton : public Control
{
public:
    QString Caption() const;
    void SetCaption(const QString &caption);

    std::function<void()> Action;

protected:
    QWidget *CreateWidget(QWidget *parent) override;

private:
    QToolButton *button_ = nullptr;
};
