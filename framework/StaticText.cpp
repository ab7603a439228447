/*
 * Shows a StaticText's text in a plain-text label and passes mouse presses on to the StaticText.
 * SetText and SetMultiline both call show, which copies text_ to the label with every CR LF and
 * every lone CR turned into LF. The label's vertical alignment follows multiline_: top when the
 * text wraps, centred otherwise. CreateWidget must run before any setter, since label_ is null
 * until then.
 */
#include "StaticText.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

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

LabelWidget::LabelWidget(StaticText *owner, QWidget *parent) : QLabel(parent), owner_(owner)
{
}

void LabelWidget::mousePressEvent(QMouseEvent *event)
{
    QPoint at = event->position().toPoint();
    // When mouseDown answers true the press is accepted; otherwise QLabel handles it as usual.
    if (owner_->mouseDown(at.x(), at.y()))
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void StaticText::SetText(const QString &text)
{
    text_ = text;
    show();
}

void StaticText::SetTextColor(quint32 rgb)
{
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(rgb));
    label_->setPalette(palette);
}

void StaticText::SetTextAlign(TextAlign align)
{
    Qt::Alignment vertical = multiline_ ? Qt::AlignTop : Qt::AlignVCenter;
    switch (align) {
    case TextAlign::Center:
        label_->setAlignment(Qt::AlignHCenter | vertical);
        break;
    case TextAlign::Right:
        label_->setAlignment(Qt::AlignRight | vertical);
        break;
    default:
        label_->setAlignment(Qt::AlignLeft | vertical);
        break;
    }
}

void StaticText::SetMultiline(bool multiline)
{
    multiline_ = multiline;
    label_->setWordWrap(multiline);
    // Keeps the horizontal alignment and replaces only the vertical part.
    label_->setAlignment((label_->alignment() & Qt::AlignHorizontal_Mask) |
                         (multiline ? Qt::AlignTop : Qt::AlignVCenter));
    show();
}

QWidget *StaticText::CreateWidget(QWidget *parent)
{
    label_ = new LabelWidget(this, parent);
    // Plain text, so any markup in text_ is shown as written.
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label_;
}

bool StaticText::mouseDown(int x, int y)
{
    return Raise(MouseDown, x, y);
}

void StaticText::show()
{
    QString shown = text_;
    // CR LF is replaced first, so "\r\n" becomes one line break, not two.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    label_->setText(shown);
}

#include "StaticText.moc"
