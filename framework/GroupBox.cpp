/*
 * Wraps a QGroupBox made in CreateWidget. Caption and SetCaption need that widget to exist first.
 */
#include "GroupBox.h"

#include <QGroupBox>

QString GroupBox::Caption() const
{
    return box_->title();
}

void GroupBox::SetCaption(const QString &caption)
{
    box_->setTitle(caption);
}

QWidget *GroupBox::CreateWidget(QWidget *parent)
{
    box_ = new QGroupBox(parent);
    return box_;
}
