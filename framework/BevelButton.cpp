#include "BevelButton.h"

#include <QToolButton>

QString BevelButton::Caption() const
{
    return button_->text();
}

void BevelButton::SetCaption(const QString &caption)
{
    button_->setText(caption);
}

QWidget *BevelButton::CreateWidget(QWidget *parent)
{
    button_ = new QToolButton(parent);
    button_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button_, &QToolButton::clicked, button_, [this] { Raise(Action); });
    return button_;
}
