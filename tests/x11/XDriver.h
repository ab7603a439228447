#pragma once

#include <functional>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class QProcess;
class QWidget;

// Drives the real X server as a person would: input and resizing go through
// xdotool and the window manager, pictures are taken from the screen.
namespace XDriver {

// Runs xdotool with these arguments; its standard output, trimmed.
QString Xdotool(const QStringList &arguments);
// Waits, dispatching events, until the condition holds or timeoutMs pass.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 10000);
// The X window of a top-level widget, shown and exposed.
QString WindowId(QWidget *window);
// The X window of the main window of a program the test started, once it shows; empty when the
// program ends first or it does not show within 10 s.
QString MainWindowOf(const QProcess &program);
// Makes the window the active one and waits until it is.
void Activate(QWidget *window);
// What the screen shows of the window (or of its rectangle, in the window's
// own coordinates).
QImage Grab(const QString &windowId, const QRect &area = {});
QImage Grab(QWidget *window, const QRect &area = {});

// The contrast ratio of two colours, 1 to 21, as accessibility rules count it.
double Contrast(QRgb a, QRgb b);

} // namespace XDriver
