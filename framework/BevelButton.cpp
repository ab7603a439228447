#include "BevelButton.h"

#include <QPalette>
#include <QToolButton>

namespace {
// A disabled caption may still be the only place where something is shown:
// greyed, yet at a contrast of 6:1 on the button's face.
const QColor kDisabledCaption(0x5E, 0x5E, 0x5E);
} // namespace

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
    QPalette palette = button_->palette();
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, kDisabledCaption);
    button_->setPalette(palette);
    QObject::connect(button_, &QToolButton::clicked, button_, [this] { Raise(Action); });
    return button_;
}
