/*
 * Wraps the QPushButton that CreateWidget makes; the other methods need it made first.
 */
#include "PushButton.h"

#include <QPushButton>

QString PushButton::Caption() const
{
    return button_->text();
}

void PushButton::SetCaption(const QString &caption)
{
    button_->setText(caption);
}

void PushButton::SetDefault(bool isDefault)
{
    default_ = isDefault;
    button_->setDefault(isDefault);
}

void PushButton::Push()
{
    button_->click();
}

QWidget *PushButton::CreateWidget(QWidget *parent)
{
    button_ = new QPushButton(parent);
    // Without this, a focused button would also take Return, not only the default one.
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { Raise(Action); });
    return button_;
}
