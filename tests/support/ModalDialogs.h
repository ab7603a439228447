#pragma once

#include <functional>
#include <QString>
#include <QStringList>
#include <vector>

class QDialog;
class QTimer;

// Answers modal dialogs as a user would, once each is up: the first answer given goes to the
// next dialog shown, the second to the one after it, and so on. Give the answers before the code
// that opens the dialogs runs; each answer must accept or reject its dialog.
void AnswerNextModalDialog(std::function<void(QDialog &)> answer);

// Answers a print dialog by printing to a new PDF file at `path`.
void PrintNextDialogToPdf(const QString &path);

void CancelNextModalDialog();

using DialogAnswer = std::function<void(QDialog &)>;
// The print dialog's answer: print to a new PDF file at `path`.
DialogAnswer PrintToPdf(const QString &path);
DialogAnswer Accept();
DialogAnswer Cancel();

// While it lives, answers every modal dialog that comes up: the given answers in turn, then a
// cancel for any further one. Shown() names the dialogs' classes in order ("QPrintDialog").
class DialogAnswers
{
public:
    explicit DialogAnswers(std::vector<DialogAnswer> answers = {});
    ~DialogAnswers();
    DialogAnswers(const DialogAnswers &) = delete;
    DialogAnswers &operator=(const DialogAnswers &) = delete;

    QStringList Shown() const { return shown_; }

private:
    std::vector<DialogAnswer> answers_;
    QStringList shown_;
    QTimer *timer_;
};
