#pragma once

#include <functional>
#include <QString>

// Shows the text in a modal message box with an OK button and waits until
// it is closed.
void MsgBox(const QString &text);

// While a hook is set, MsgBox hands it the text instead of showing a box, so
// that tests see what would have been shown. An empty hook restores the box.
void SetMsgBoxHook(std::function<void(const QString &)> hook);
