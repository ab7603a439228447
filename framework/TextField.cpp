/*
 * Forwards each call to the QLineEdit that CreateWidget makes, so nothing here may be called
 * before it has run. Its textChanged signal raises TextChange, whatever made the change.
 */
#include "TextField.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

QString TextField::Text() const
{
    return edit_->text();
}

void TextField::SetText(const QString &text)
{
    edit_->setText(text);
}

int TextField::SelStart() const
{
    // Without a selection the cursor position counts as the start, and SelLength is then 0.
    return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}

void TextField::SetSelStart(int start)
{
    edit_->setCursorPosition(start);
}

int TextField::SelLength() const
{
    return edit_->selectionLength();
}

void TextField::SetSelLength(int length)
{
    // The new selection runs from the current start, so SetSelStart goes first.
    edit_->setSelection(SelStart(), length);
}

void TextField::SelectAll()
{
    edit_->selectAll();
}

void TextField::SetDigitsOnly(bool digitsOnly)
{
    if (digitsOnly)
        edit_->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
    else
        edit_->setValidator(nullptr);
}

void TextField::SetMaximumLength(int length)
{
    // Zero or less restores QLineEdit's default limit of 32767 characters.
    edit_->setMaxLength(length > 0 ? length : 32767);
}

void TextField::SetAlignment(TextAlign align)
{
    switch (align) {
    case TextAlign::Center:
        edit_->setAlignment(Qt::AlignCenter);
        break;
    case TextAlign::Right:
        edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        edit_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
}

QWidget *TextField::CreateWidget(QWidget *parent)
{
    edit_ = new QLineEdit(parent);
    QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this] { Raise(TextChange); });
    return edit_;
}
