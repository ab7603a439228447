#pragma once

#include "Control.h"

class QPushButton;

// A push button. The default button is pushed by Return in its window.
class PushButton : public Control
{
public:
    QString Caption() const;
    void SetCaption(const QString &caption);
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    // Acts as a click: the Action runs when the button is enabled.
    void Push();

    std::function<void()> Action;

protected:
    QWidget *CreateWidget(QWidget *parent) override;

private:
    QPushButton *button_ = nullptr;
    bool default_ = false;
};
