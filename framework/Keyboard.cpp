/*
 * Answers which modifier keys are held. While a key event is being handled, its own modifiers take
 * precedence over the live keyboard state. BeginKeyEvent and EndKeyEvent calls must be paired;
 * nested key events stack, so the innermost one's modifiers count.
 */
#include "Keyboard.h"

#include <QGuiApplication>
#include <vector>

namespace {
std::vector<Qt::KeyboardModifiers> keyEvents;
}

bool Keyboard::CommandKey()
{
    return current().testFlag(Qt::ControlModifier);
}

bool Keyboard::ShiftKey()
{
    return current().testFlag(Qt::ShiftModifier);
}

bool Keyboard::CommandLetter(const QString &key, QChar letter)
{
    return CommandKey() && key.compare(QString(letter), Qt::CaseInsensitive) == 0;
}

void Keyboard::BeginKeyEvent(Qt::KeyboardModifiers modifiers)
{
    keyEvents.push_back(modifiers);
}

void Keyboard::EndKeyEvent()
{
    // An unmatched EndKeyEvent is ignored rather than popping an empty vector.
    if (!keyEvents.empty())
        keyEvents.pop_back();
}

Qt::KeyboardModifiers Keyboard::current()
{
    if (!keyEvents.empty())
        return keyEvents.back();
    // Outside any key event, the live state is queried from the window system.
    return QGuiApplication::queryKeyboardModifiers();
}
