/*
 * Shows a message to the user. A test hook gets the text first when one is set; without a GUI
 * application the text goes to standard error; otherwise a modal box shows it.
 */
#include "MsgBox.h"

#include <cstdio>
#include <QApplication>
#include <QMessageBox>

namespace {
std::function<void(const QString &)> &hook()
{
    // A function-local static, so the hook exists on first use whatever order statics are
    // initialised in.
    static std::function<void(const QString &)> current;
    return current;
}
} // namespace

void MsgBox(const QString &text)
{
    if (hook()) {
        hook()(text);
        return;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Without a GUI there is nowhere to show a box.
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    QMessageBox box;
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void SetMsgBoxHook(std::function<void(const QString &)> hook)
{
    ::hook() = std::move(hook);
}
