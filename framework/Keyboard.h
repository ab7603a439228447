#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

// The state of the modifier keys. The Command key is Ctrl on Linux (Qt maps
// the Mac Command key to the same modifier).
class Keyboard
{
public:
    static bool CommandKey();
    static bool ShiftKey();
    // Whether the typed key is that letter, in either case, with the Command
    // key held (so Command+Shift counts too).
    static bool CommandLetter(const QString &key, QChar letter);

    // While a key event is being handled its own modifiers count, so that a
    // handler sees the keys that were held when that key was typed.
    static void BeginKeyEvent(Qt::KeyboardModifiers modifiers);
    static void EndKeyEvent();

private:
    static Qt::KeyboardModifiers current();
};
