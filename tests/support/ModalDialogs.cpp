#include "ModalDialogs.h"

#include <deque>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

std::deque<std::function<void(QDialog &)>> pending;

void answerShownDialog(QTimer *timer)
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || dialog->property("answered").toBool() || pending.empty())
        return;
    dialog->setProperty("answered", true);
    const auto answer = std::move(pending.front());
    pending.pop_front();
    if (pending.empty())
        timer->stop();
    const QPointer<QDialog> shown(dialog);
    answer(*dialog);
    // An answer that left the dialog up would hang the test.
    if (shown && shown->isVisible())
        shown->reject();
}

} // namespace

void AnswerNextModalDialog(std::function<void(QDialog &)> answer)
{
    static QTimer *timer = [] {
        auto *poller = new QTimer(qApp);
        poller->setInterval(10);
        QObject::connect(poller, &QTimer::timeout, [poller] { answerShownDialog(poller); });
        return poller;
    }();
    pending.push_back(std::move(answer));
    timer->start();
}

void PrintNextDialogToPdf(const QString &path)
{
    AnswerNextModalDialog([path](QDialog &dialog) {
        auto *printers = dialog.findChild<QComboBox *>("printers");
        auto *fileName = dialog.findChild<QLineEdit *>("filename");
        if (!printers || !fileName) {
            dialog.reject();
            return;
        }
        // The PDF entry comes after the machine's printers.
        printers->setCurrentIndex(printers->count() - 1);
        fileName->setText(path);
        dialog.accept();
    });
}

void CancelNextModalDialog()
{
    AnswerNextModalDialog([](QDialog &dialog) { dialog.reject(); });
}
