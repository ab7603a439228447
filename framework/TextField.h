#pragma once

#include "Control.h"
#include "TextAlign.h"

class QLineEdit;

// A single-line text field. TextChange is raised on every change of the
// text, also one made by the program.
class TextField : public Control
{
public:
    QString Text() const;
    void SetText(const QString &text);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    void SelectAll();

    // Input rules for the user's typing: digits only, and at most so many
    // characters (0 for no limit).
    void SetDigitsOnly(bool digitsOnly);
    void SetMaximumLength(int length);
    void SetAlignment(TextAlign align);

    std::function<void()> TextChange;

protected:
    QWidget *CreateWidget(QWidget *parent) override;

private:
    QLineEdit *edit_ = nullptr;
};

// The older name of the same control.
using EditField = TextField;
