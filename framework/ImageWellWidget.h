#pragma once

#include <QLabel>

class ImageWell;

// The widget of an ImageWell: a framed label that takes drops.
class ImageWellWidget : public QLabel
{
    Q_OBJECT
public:
    ImageWellWidget(ImageWell *owner, QWidget *parent);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    ImageWell *owner_;
};
