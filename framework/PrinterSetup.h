#pragma once

#include <memory>
#include <QString>

class QPrinter;
class QWidget;

// The page setup of one print: paper, orientation, margins and printer.
class PrinterSetup
{
public:
    PrinterSetup();
    ~PrinterSetup();

    // One line of plain text that an XML file can hold as it stands. A text that cannot be
    // used leaves the default setup.
    QString SetupString() const;
    void SetSetupString(const QString &setup);

    // True when the user confirms; the setup then holds the choice.
    bool PageSetupDialog(QWidget *parent = nullptr);

    // The printable area in points.
    int Width() const;
    int Height() const;

    std::shared_ptr<QPrinter> Printer() const { return printer_; }

private:
    // None when the text cannot be used.
    static std::shared_ptr<QPrinter> Parse(const QString &setup);

    std::shared_ptr<QPrinter> printer_;
};
