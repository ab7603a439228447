/*
 * Tests that the file-choosing dialog shows the title and message set on its Options, lets any
 * file be chosen, and hands the chosen file back through Result. A cancelled dialog gives a null
 * Result. Each test queues its answer with the ModalDialogs helpers before ShowDialog opens the
 * modal QFileDialog, so the answer runs while that dialog is shown.
 */
#include "ModalDialogs.h"
#include "NavigationDialogMBS.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Both tests build the dialog the same way, so the cancel test differs from the first only in how
// the modal dialog is answered.
void chooseCover(NavigationDialogMBS &dialog)
{
    dialog.Options.Flags = 4288;
    dialog.Options.Message = "Please choose image file:";
    dialog.Options.WindowTitle = "Select a Cover…";
    dialog.CreateChooseObjectDialog();
}

} // namespace

TEST(NavigationDialogMBS, ShowsTitleAndMessageAndGivesTheChosenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cover.txt");
    QFile(path).open(QIODevice::WriteOnly);

    NavigationDialogMBS dialog;
    chooseCover(dialog);
    QString title, message;
    QStringList filters;
    // The handler runs once ShowDialog has opened the QFileDialog. It records what a user would
    // see before typing the path and accepting.
    AnswerNextModalDialog([&](QDialog &shown) {
        auto &files = static_cast<QFileDialog &>(shown);
        title = files.windowTitle();
        // The message counts only if a visible label of that name exists, so a hidden or missing
        // label leaves it empty and fails the check below.
        if (const auto *label = files.findChild<QLabel *>("message"); label && label->isVisible())
            message = label->text();
        filters = files.nameFilters();
        // As a user types the path into the name field.
        files.findChild<QLineEdit *>("fileNameEdit")->setText(path);
        shown.accept();
    });
    dialog.ShowDialog();

    ASSERT_NE(dialog.Result(), nullptr);
    EXPECT_EQ(dialog.Result()->File(), FolderItem(path));
    EXPECT_EQ(title.toStdString(), "Select a Cover…");
    EXPECT_EQ(message.toStdString(), "Please choose image file:");
    // Any file may be chosen.
    for (const QString &filter : filters)
        EXPECT_TRUE(filter.contains("(*)")) << filter.toStdString();
}

TEST(NavigationDialogMBS, CancelGivesNoResult)
{
    NavigationDialogMBS dialog;
    chooseCover(dialog);
    // Queued before ShowDialog, so the dialog is rejected as soon as it opens.
    CancelNextModalDialog();
    dialog.ShowDialog();
    EXPECT_EQ(dialog.Result(), nullptr);
}
