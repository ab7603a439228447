#pragma once

#include <memory>

class Graphics;
class PrinterSetup;
class QWidget;

// Shows the print dialog for the setup. The surface of the job's page, one unit one point and
// its origin at the printable area's top-left corner; none when the user cancels or the job
// cannot start. Letting go of the surface prints the page.
std::unique_ptr<Graphics> OpenPrinterDialog(PrinterSetup &setup, QWidget *parent = nullptr);
