/*
 * Holds one shared printer whose page layout is the setup, and turns it into and back from a text
 * of "key=value" fields joined by ";". SetupString writes the paper, orientation, margins in
 * points and printer name. Parse builds a fresh printer from such a text, and SetSetupString falls
 * back to a default printer whenever Parse refuses the text. Width and Height read the printable
 * area from the current printer.
 */
#include "PrinterSetup.h"

#include <QMap>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

namespace {

// The form is "key=value" fields joined by ";"; every value is percent-encoded, so the text
// never holds "<", ">", "&", ";", "=" or a line break.
QString encode(const QString &value)
{
    // Latin-1 is enough, since percent-encoding leaves only ASCII characters.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString decode(const QString &value)
{
    return QUrl::fromPercentEncoding(value.toLatin1());
}

QString number(qreal value)
{
    // Ten significant digits in "g" form, with no locale involved: one third is written
    // "0.3333333333".
    return QString::number(value, 'g', 10);
}

QString paperText(const QPageSize &size)
{
    // A named size is stored by its key, which paperFromText finds again by scanning the ids. A
    // custom size is stored as width "x" height in points, such as "500x700".
    if (size.id() != QPageSize::Custom)
        return size.key();
    const QSizeF points = size.size(QPageSize::Point);
    return number(points.width()) + 'x' + number(points.height());
}

bool positive(qreal value)
{
    // Zero, negative and overly large sizes are refused.
    return value > 0 && value < 1e6;
}

QPageSize paperFromText(const QString &text)
{
    // A text that splits into two numbers is a custom size. Any other text is compared with the
    // key of each named size except Custom.
    const QStringList sides = text.split('x');
    if (sides.size() == 2) {
        bool wide = false, tall = false;
        const qreal width = sides[0].toDouble(&wide), height = sides[1].toDouble(&tall);
        if (wide && tall && positive(width) && positive(height))
            return QPageSize(QSizeF(width, height), QPageSize::Point);
    }
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        if (id != QPageSize::Custom && QPageSize::key(QPageSize::PageSizeId(id)) == text)
            return QPageSize(QPageSize::PageSizeId(id));
    }
    // An invalid size, which makes Parse refuse the whole text.
    return {};
}

bool marginsFromText(const QString &text, QMarginsF &margins)
{
    const QStringList parts = text.split(',');
    // Exactly four numbers, in the order left, top, right, bottom that SetupString writes them.
    if (parts.size() != 4)
        return false;
    qreal values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toDouble(&ok);
        if (!ok || values[i] < 0 || values[i] >= 1e6)
            return false;
    }
    margins = QMarginsF(values[0], values[1], values[2], values[3]);
    return true;
}

} // namespace

PrinterSetup::PrinterSetup() : printer_(std::make_shared<QPrinter>(QPrinter::HighResolution))
{
}

PrinterSetup::~PrinterSetup() = default;

QString PrinterSetup::SetupString() const
{
    const QPageLayout layout = printer_->pageLayout();
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    // The printer name is kept only for native output. A printer set to print to a file writes an
    // empty name, so reading the text back gives the default printer.
    const QStringList fields = {
        "paper=" + encode(paperText(layout.pageSize())),
        QStringLiteral("orientation=") +
            (layout.orientation() == QPageLayout::Landscape ? "landscape" : "portrait"),
        "margins=" + QStringList{number(margins.left()), number(margins.top()), number(margins.right()),
                                 number(margins.bottom())}
                         .join(','),
        "printer=" +
            encode(printer_->outputFormat() == QPrinter::NativeFormat ? printer_->printerName() : QString()),
    };
    return fields.join(';');
}

void PrinterSetup::SetSetupString(const QString &setup)
{
    // An unusable text gives a fresh default printer, not the one held before.
    printer_ = Parse(setup);
    if (!printer_)
        printer_ = std::make_shared<QPrinter>(QPrinter::HighResolution);
}

std::shared_ptr<QPrinter> PrinterSetup::Parse(const QString &setup)
{
    QMap<QString, QString> fields;
    for (const QString &field : setup.split(';')) {
        const qsizetype equals = field.indexOf('=');
        // A field with no "=" or with an empty key refuses the whole text. The empty text is
        // refused too, because it splits into one empty field.
        if (equals <= 0)
            return nullptr;
        // When a key repeats, its last value wins. Keys not read below are ignored.
        fields.insert(field.left(equals), decode(field.mid(equals + 1)));
    }
    const QPageSize paper = paperFromText(fields.value("paper"));
    const QString orientation = fields.value("orientation");
    QMarginsF margins;
    // The printer key must be present, even though its value may be empty.
    if (!paper.isValid() || (orientation != "portrait" && orientation != "landscape") ||
        !marginsFromText(fields.value("margins"), margins) || !fields.contains("printer"))
        return nullptr;

    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // A printer that has gone away since leaves the machine's default in its place.
    const QString name = fields.value("printer");
    if (!name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name))
        printer->setPrinterName(name);
    const QPageLayout layout(paper,
                             orientation == "landscape" ? QPageLayout::Landscape : QPageLayout::Portrait,
                             margins, QPageLayout::Point);
    // A layout the printer will not take makes the text unusable as well.
    if (!printer->setPageLayout(layout))
        return nullptr;
    return printer;
}

bool PrinterSetup::PageSetupDialog(QWidget *parent)
{
    // A QPrinter taken earlier from Printer() sees the dialog's change only if SetSetupString has
    // not replaced printer_ since then.
    QPageSetupDialog dialog(printer_.get(), parent);
    return dialog.exec() == QDialog::Accepted;
}

int PrinterSetup::Width() const
{
    // The page less its margins, in whole points, for the current orientation.
    return printer_->pageLayout().paintRectPoints().width();
}

int PrinterSetup::Height() const
{
    return printer_->pageLayout().paintRectPoints().height();
}
