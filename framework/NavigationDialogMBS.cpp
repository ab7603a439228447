/*
 * Builds and runs Qt's own file dialog for choosing one existing file. CreateChooseObjectDialog
 * must come before ShowDialog; without it, ShowDialog returns with no result. Each ShowDialog
 * clears the previous result first, so a cancel always leaves Result empty.
 */
#include "NavigationDialogMBS.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

NavigationDialogMBS::NavigationDialogMBS() = default;

NavigationDialogMBS::~NavigationDialogMBS() = default;

void NavigationDialogMBS::CreateChooseObjectDialog()
{
    // Qt's own dialog is used everywhere: it can show the message, and it behaves the same on
    // every desktop.
    dialog_ = std::make_unique<QFileDialog>();
    dialog_->setOption(QFileDialog::DontUseNativeDialog);
    dialog_->setFileMode(QFileDialog::ExistingFile);
    dialog_->setWindowTitle(Options.WindowTitle);
    if (!Options.Message.isEmpty()) {
        // The label's parent is the dialog, so the dialog deletes it.
        auto *message = new QLabel(Options.Message, dialog_.get());
        message->setObjectName("message");
        if (auto *grid = qobject_cast<QGridLayout *>(dialog_->layout()))
            grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
    }
}

void NavigationDialogMBS::ShowDialog()
{
    result_.reset();
    if (!dialog_ || dialog_->exec() != QDialog::Accepted)
        return;
    const QStringList chosen = dialog_->selectedFiles();
    // Only the first selected path is kept.
    if (!chosen.isEmpty())
        result_ = std::make_shared<NavigationDialogResultMBS>(FolderItem(chosen.first()));
}
