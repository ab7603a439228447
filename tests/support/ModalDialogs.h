#pragma once

#include <functional>
#include <QString>

class QDialog;

// Answers the next modal dialog once it is up, as a user would. Call it before the code that
// opens the dialog; `answer` must accept or reject the dialog.
void AnswerNextModalDialog(std::function<void(QDialog &)> answer);

// Answers the next print dialog by printing to a new PDF file at `path`.
void PrintNextDialogToPdf(const QString &path);

void CancelNextModalDialog();
