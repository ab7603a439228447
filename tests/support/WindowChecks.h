#pragma once

#include <functional>
#include <QRect>
#include <QString>
#include <vector>

class Window;

// Where one control of a window stands: its name, its index in its control
// set (-1 for none) and its bounds in the window's content area.
struct ControlPlace
{
    QString name;
    int index;
    QRect bounds;
};

// Expects the window's title and content size, and its controls in
// creation order at exactly these places.
void ExpectLayout(const Window &window, const QString &title, QSize size,
                  const std::vector<ControlPlace> &places);

// Expects that Command+W, also with Shift, closes the window that open()
// brings up, and that a plain w does not.
void ExpectCommandWCloses(const std::function<Window *()> &open);
