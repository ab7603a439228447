/*
 * Builds a window's menu bar widget, adding in order the menu built from each of the bar's items.
 */
#include "MenuBar.h"

#include <QMenuBar>

QMenuBar *MenuBar::CreateMenuBarWidget(QWidget *parent) const
{
    auto *bar = new QMenuBar(parent);
    for (int i = 0; i < Count(); ++i)
        bar->addMenu(Item(i)->CreateMenu(bar));
    return bar;
}
