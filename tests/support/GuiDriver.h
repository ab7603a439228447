#pragma once

#include <QImage>
#include <QStringList>

class QWidget;

// Drives widgets as a user would, without a real display or drag.
namespace GuiDriver {

// Drags files (first item first) onto the widget and drops them; true when
// the widget accepted the drag.
bool DropFiles(QWidget *target, const QStringList &paths);
// Drags picture data onto the widget and drops it.
bool DropPicture(QWidget *target, const QImage &picture);
// Makes the widget's window the active one, so that shortcuts reach it.
void Activate(QWidget *window);

} // namespace GuiDriver
