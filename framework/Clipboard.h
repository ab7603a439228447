#pragma once

#include <QString>

// The plain text of the system clipboard.
class Clipboard
{
public:
    QString Text() const;
    void SetText(const QString &text);
    // What was set stays on the clipboard.
    void Close();
};
