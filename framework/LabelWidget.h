#pragma once

#include <QLabel>

class StaticText;

// The widget of a StaticText: a label that reports mouse presses.
class LabelWidget : public QLabel
{
    Q_OBJECT
public:
    LabelWidget(StaticText *owner, QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    StaticText *owner_;
};
