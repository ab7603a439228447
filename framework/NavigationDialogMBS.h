#pragma once

#include "NavigationDialogOptionsMBS.h"
#include "NavigationDialogResultMBS.h"

#include <memory>

class QFileDialog;

// The modal dialog in which the user chooses one file, of any type.
class NavigationDialogMBS
{
public:
    NavigationDialogMBS();
    ~NavigationDialogMBS();

    NavigationDialogOptionsMBS Options;

    // Builds the dialog from the options.
    void CreateChooseObjectDialog();
    // Returns once the user has chosen or cancelled.
    void ShowDialog();
    // None when the user cancelled.
    std::shared_ptr<NavigationDialogResultMBS> Result() const { return result_; }

private:
    std::unique_ptr<QFileDialog> dialog_;
    std::shared_ptr<NavigationDialogResultMBS> result_;
};
