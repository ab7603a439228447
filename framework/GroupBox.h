#pragma once

#include "Control.h"

class QGroupBox;

// A titled frame; controls created with it as their parent lie inside it.
class GroupBox : public Control
{
public:
    QString Caption() const;
    void SetCaption(const QString &caption);

protected:
    QWidget *CreateWidget(QWidget *parent) override;

private:
    QGroupBox *box_ = nullptr;
};
