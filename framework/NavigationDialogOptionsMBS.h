#pragma once

#include <QString>

// How the choose-a-file dialog looks. Flags are kept as given; the dialog here always
// chooses one item and shows no previews, so none of them changes it.
class NavigationDialogOptionsMBS
{
public:
    int Flags = 0;
    QString Message;
    QString WindowTitle;
};
