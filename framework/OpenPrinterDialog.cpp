/*
 * Runs the print dialog on the setup's own shared printer, so the dialog's choices stay in the
 * setup, then opens a page surface on that printer.
 */
#include "OpenPrinterDialog.h"

#include "Graphics.h"
#include "PrinterSetup.h"

#include <QPrintDialog>
#include <QPrinter>

std::unique_ptr<Graphics> OpenPrinterDialog(PrinterSetup &setup, QWidget *parent)
{
    const std::shared_ptr<QPrinter> printer = setup.Printer();
    QPrintDialog dialog(printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return Graphics::OpenPage(printer);
}
