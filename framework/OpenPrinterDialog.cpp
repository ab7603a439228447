#include "OpenPrinterDialog.h"

#include "Graphics.h"
#include "PrinterSetup.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

std::unique_ptr<Graphics> OpenPrinterDialog(PrinterSetup &setup, QWidget *parent)
{
    const std::shared_ptr<QPrinter> printer = setup.Printer();
    QPrintDialog dialog(printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;

    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer.get()))
        return nullptr;
    // Whatever the printer's resolution, one unit is one point; nothing is fitted to the page.
    const qreal dotsPerPoint = printer->resolution() / 72.0;
    painter->scale(dotsPerPoint, dotsPerPoint);
    return std::make_unique<Graphics>(printer, std::move(painter));
}
