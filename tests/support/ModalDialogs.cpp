/*
 * Answers modal dialogs by polling every 10 ms for the active modal widget. AnswerNextModalDialog
 * queues one-shot answers, and DialogAnswers answers successive dialogs by their position. Both
 * mark a dialog with an "answered" property so that it is answered only once.
 */
#include "ModalDialogs.h"

#include <deque>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

// The queue is first in, first out, shared by all queued answers, and drained one answer per
// dialog.
std::deque<std::function<void(QDialog &)>> pending;

void answerShownDialog(QTimer *timer)
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || dialog->property("answered").toBool() || pending.empty())
        return;
    dialog->setProperty("answered", true);
    const auto answer = std::move(pending.front());
    pending.pop_front();
    // The poller stops once the queue is empty and starts again with the next queued answer.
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
    // Created once and parented to qApp; later calls reuse the same poller.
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
    AnswerNextModalDialog(PrintToPdf(path));
}

DialogAnswer PrintToPdf(const QString &path)
{
    return [path](QDialog &dialog) {
        auto *printers = dialog.findChild<QComboBox *>("printers");
        auto *fileName = dialog.findChild<QLineEdit *>("filename");
        // A dialog without both named widgets is rejected rather than left open.
        if (!printers || !fileName) {
            dialog.reject();
            return;
        }
        // The PDF entry comes after the machine's printers.
        printers->setCurrentIndex(printers->count() - 1);
        fileName->setText(path);
        dialog.accept();
    };
}

DialogAnswer Accept()
{
    return [](QDialog &dialog) { dialog.accept(); };
}

DialogAnswer Cancel()
{
    return [](QDialog &dialog) { dialog.reject(); };
}

void CancelNextModalDialog()
{
    AnswerNextModalDialog(Cancel());
}

DialogAnswers::DialogAnswers(std::vector<DialogAnswer> answers)
    : answers_(std::move(answers)), timer_(new QTimer(qApp))
{
    timer_->setInterval(10);
    QObject::connect(timer_, &QTimer::timeout, [this] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        shown_ << dialog->metaObject()->className();
        // The nth dialog shown gets the nth answer; once the list runs out, dialogs are cancelled.
        // For example, with two answers the third dialog is rejected.
        const size_t next = size_t(shown_.size()) - 1;
        (next < answers_.size() ? answers_[next] : Cancel())(*dialog);
    });
    timer_->start();
}

DialogAnswers::~DialogAnswers()
{
    // The timer's lambda captures this, so the timer is deleted here to stop it from running after
    // the object is gone.
    delete timer_;
}
