#include "ModalDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

void AnswerNextModalDialog(std::function<void(QDialog &)> answer)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer = std::move(answer)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        const QPointer<QDialog> shown(dialog);
        answer(*dialog);
        // An answer that left the dialog up would hang the test.
        if (shown && shown->isVisible())
            shown->reject();
    });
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
