#pragma once

#include "Control.h"
#include "TextAlign.h"

#include <QtGlobal>

class LabelWidget;

// A label. Carriage returns in its text break lines when it is multi-line.
class StaticText : public Control
{
public:
    QString Text() const { return text_; }
    void SetText(const QString &text);
    QString Caption() const { return text_; }
    void SetCaption(const QString &caption) { SetText(caption); }

    // Colour as 0xRRGGBB.
    void SetTextColor(quint32 rgb);
    void SetTextAlign(TextAlign align);
    void SetMultiline(bool multiline);

    // Given the position within the label; true when handled.
    std::function<bool(int x, int y)> MouseDown;

protected:
    QWidget *CreateWidget(QWidget *parent) override;

private:
    friend class LabelWidget;
    bool mouseDown(int x, int y);
    void show();

    LabelWidget *label_ = nullptr;
    QString text_;
    bool multiline_ = false;
};
