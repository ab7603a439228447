#pragma once

#include <functional>
#include <QString>

class QDialog;

// Answers modal dialogs as a user would, once each is up: the first answer given goes to the
// next dialog shown, the second to the one after it, and so on. Give the answers before the code
// that opens the dialogs runs; each answer must accept or reject its dialog.
void AnswerNextModalDialog(std::function<void(QDialog &)> answer);

// Answers a print dialog by printing to a new PDF file at `path`.
void PrintNextDialogToPdf(const QString &path);

void CancelNextModalDialog();
