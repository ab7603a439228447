#pragma once

#include <QObject>

// Watches the whole application's events for what the runtime must see: files
// opened on the program by the system, and keys that may be menu shortcuts
// (the menu-enabling step runs before a shortcut is matched).
class ApplicationEventFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
