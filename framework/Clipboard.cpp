#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

QString Clipboard::Text() const
{
    return QGuiApplication::clipboard()->text();
}

void Clipboard::SetText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void Clipboard::Close()
{
    // Every SetText went to the system at once: there is nothing left to hand over.
}
