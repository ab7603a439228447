/*
 * Tests page setup and printing. A page setup is kept as a one-line string that round-trips, with
 * unusable text falling back to the default. Printing goes through OpenPrinterDialog, which either
 * gives a Graphics for the chosen target or null on cancel. Tests that print send the next print
 * dialog to a PDF with PrintNextDialogToPdf, render that PDF with the RenderedPage helpers, and
 * compare where shapes landed in points. They also read the stored images with pdfimages to check
 * how many pixels each picture kept and that it stayed lossless.
 */
#include "DrawingRecorder.h"
#include "FolderItem.h"
#include "Graphics.h"
#include "ModalDialogs.h"
#include "OpenPrinterDialog.h"
#include "Picture.h"
#include "PrinterSetup.h"
#include "RenderedPage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <QComboBox>
#include <QDialog>
#include <QPainter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

using namespace RenderedPage;

// A4 is 595 x 842 points, so 36-point margins on every side leave a printable area of 523 x 770
// points.
const QString kA4 = "paper=A4;orientation=portrait;margins=36,36,36,36;printer=";

// A page's point as a pixel of the rendered page, the printable area beginning 36 points in.
int px(int points)
{
    // Rendering at 144 dpi gives two pixels per point, so point 10 of the printable area is pixel
    // (36 + 10) * 2 = 92.
    return (36 + points) * 2;
}

// The pictures stored in the PDF: width x height in pixels and encoding ("image" is lossless).
QStringList storedImages(const QString &pdf)
{
    QProcess images;
    images.start("pdfimages", {"-list", pdf});
    images.waitForFinished();
    QStringList stored;
    // The first two output lines are headers. In each row, columns 3 and 4 hold the width and
    // height and column 8 holds the encoding, and shorter lines, such as the trailing empty one,
    // are skipped.
    for (const QString &line : QString(images.readAllStandardOutput()).split('\n').mid(2)) {
        const QStringList columns = line.simplified().split(' ');
        if (columns.size() > 8)
            stored << columns[3] + "x" + columns[4] + " " + columns[8];
    }
    return stored;
}

// Peak signal-to-noise ratio of two pictures of one size, over their colours, in dB.
double psnr(const QImage &a, const QImage &b)
{
    double squares = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                squares += d * d;
        }
    }
    if (squares == 0)
        return std::numeric_limits<double>::infinity();
    // The ratio is 10 * log10(255^2 / mean squared error per channel), with the 3 * width * height
    // values folded in. Identical pictures give infinity instead of dividing by zero.
    return 10 * std::log10(255.0 * 255.0 * 3 * a.width() * a.height() / squares);
}

// A scan in 256 colours of its own: smooth shades with grain, most of them far from any colour
// of a fixed palette.
QImage paletteScan(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours << qRgb(i, 64 + i / 2, 255 - i);
    image.setColorTable(colours);
    // Fixed seed, so every run makes the same picture.
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top five bits give 0 to 31, so grain ranges from -16 to 15.
            const int grain = int(seed >> 27) - 16;
            image.setPixel(x, y,
                           qBound(0, int(128 + 90 * std::sin(x / 29.0) * std::cos(y / 17.0)) + grain, 255));
        }
    }
    return image;
}

// Black and white line art with detail finer than the printed page keeps.
QImage lineArt(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, std::sin(x / 3.0) * std::sin(y / 5.0) + std::sin((x + y) / 40.0) > 0.3);
    return image;
}

} // namespace

TEST(PrinterSetup, SetupStringRoundTripsAndRefusesWhatItCannotUse)
{
    const struct
    {
        QString text;
        QSize printable;
    } usable[] = {
        {kA4, {523, 770}},
        {"paper=Letter;orientation=landscape;margins=36,18,30,24;printer=", {726, 570}},
        {"paper=300x400;orientation=portrait;margins=0,0,0,0;printer=", {300, 400}},
    };
    for (const auto &c : usable) {
        SCOPED_TRACE(c.text.toStdString());
        PrinterSetup setup;
        setup.SetSetupString(c.text);
        EXPECT_EQ(setup.SetupString().toStdString(), c.text.toStdString());
        EXPECT_EQ(QSize(setup.Width(), setup.Height()), c.printable);
    }

    const QString defaultSetup = PrinterSetup().SetupString();
    for (const QString &garbage : {
             QString(""),
             QString("garbage"),
             QString("<string>&amp;</string>\n"),
             QString("paper=A4"),
             QString("paper=Nonsense;orientation=portrait;margins=0,0,0,0;printer="),
             QString("paper=A4;orientation=sideways;margins=0,0,0,0;printer="),
             QString("paper=A4;orientation=portrait;margins=-5,0,0,0;printer="),
             QString("paper=A4;orientation=portrait;margins=1,2,3;printer="),
             QString("paper=0x400;orientation=portrait;margins=0,0,0,0;printer="),
         }) {
        SCOPED_TRACE(garbage.toStdString());
        PrinterSetup setup;
        // Starting from a setup that differs from the default proves that rejected text resets to
        // the default, rather than keeping the previous setup.
        setup.SetSetupString(QString(kA4).replace("36", "20"));
        setup.SetSetupString(garbage);
        EXPECT_EQ(setup.SetupString().toStdString(), defaultSetup.toStdString());
    }
}

TEST(PrinterSetup, TextIsOneLineWithoutMarkup)
{
    PrinterSetup setup;
    const QString text = setup.SetupString();
    EXPECT_FALSE(text.contains('<') || text.contains('>') || text.contains('&') || text.contains('\n') ||
                 text.contains('\r'));
}

TEST(PrinterSetup, PageSetupDialogKeepsOnlyAConfirmedChoice)
{
    PrinterSetup setup;
    setup.SetSetupString(kA4);

    auto chooseLandscape = [](bool confirm) {
        return [confirm](QDialog &dialog) {
            dialog.findChild<QRadioButton *>("landscape")->click();
            confirm ? dialog.accept() : dialog.reject();
        };
    };
    // The two answers are used in queue order: the first PageSetupDialog is rejected and the
    // second is accepted.
    AnswerNextModalDialog(chooseLandscape(false));
    AnswerNextModalDialog(chooseLandscape(true));

    EXPECT_FALSE(setup.PageSetupDialog());
    // The rejected dialog leaves the setup exactly as it was, even though landscape was clicked.
    EXPECT_EQ(setup.SetupString().toStdString(), kA4.toStdString());
    EXPECT_TRUE(setup.PageSetupDialog());
    EXPECT_TRUE(setup.SetupString().contains("orientation=landscape"));
    // Accepted landscape swaps the printable sides of A4 to 770 x 523.
    EXPECT_EQ(QSize(setup.Width(), setup.Height()), QSize(770, 523));
}

TEST(Printing, PrintDialogOffersPrintersAndPdfAndCanBeCancelled)
{
    PrinterSetup setup;
    QStringList offered;
    AnswerNextModalDialog([&offered](QDialog &dialog) {
        const auto *printers = dialog.findChild<QComboBox *>("printers");
        for (int i = 0; printers && i < printers->count(); ++i)
            offered << printers->itemText(i);
        dialog.reject();
    });
    EXPECT_EQ(OpenPrinterDialog(setup), nullptr);
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        EXPECT_TRUE(offered.contains(name)) << name.toStdString();
    // The PDF choice is offered even with no printers installed, and it comes last.
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_TRUE(offered.last().contains("PDF"));
}

TEST(Printing, PrintsPicturesAndMarksAtTheirSizeInPointsFromThePrintableCorner)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    // Red on the left, blue on the right; turned, the red half lies at the bottom.
    QImage halves(40, 20, QImage::Format_RGB32);
    halves.fill(Qt::blue);
    QPainter(&halves).fillRect(0, 0, 20, 20, Qt::red);
    const Picture turned = Picture(halves).Rotate270MBS();
    // 1000 pixels along 100 points: far finer than any printer.
    QImage fine(1000, 500, QImage::Format_RGB32);
    fine.fill(Qt::green);

    PrinterSetup setup;
    setup.SetSetupString(kA4);
    PrintNextDialogToPdf(pdf);
    {
        // The recorder sees each call with its arguments as given, before any scaling to the page.
        DrawingRecorder recorder;
        std::unique_ptr<Graphics> g = OpenPrinterDialog(setup);
        ASSERT_NE(g, nullptr);
        g->DrawPicture(turned, 100, 200, 75, 150, 0, 0, 20, 40);
        g->DrawPicture(Picture(fine).Rotate270MBS(), 300, 500, 50, 100, 0, 0, 500, 1000);
        g->DrawLine(10, 400, 20, 400);
        g->DrawLine(300, 10, 300, 20);
        EXPECT_EQ(recorder.calls, QStringList({"picture 20x40 at 100,200 75x150 from 0,0 20x40",
                                               "picture 500x1000 at 300,500 50x100 from 0,0 500x1000",
                                               "line 10,400 20,400", "line 300,10 300,20"}));
    }

    const QImage page = Render(pdf);
    // A4's 595.28 x 841.89 points at two pixels per point round to 1190 x 1684.
    ASSERT_EQ(page.size(), QSize(1190, 1684)); // A4 at 144 dpi
    const struct
    {
        const char *name;
        std::function<bool(QRgb)> match;
        QRect points;
    } areas[] = {
        {"red", IsRed, {100, 275, 75, 75}},
        {"blue", [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; }, {100, 200, 75, 75}},
        {"green",
         [](QRgb c) { return qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60; },
         {300, 500, 50, 100}},
    };
    for (const auto &area : areas) {
        SCOPED_TRACE(area.name);
        const QRect found = BoundsOf(page, page.rect(), area.match);
        // One pixel of tolerance allows for edge antialiasing.
        EXPECT_NEAR(found.left(), px(area.points.left()), 1);
        EXPECT_NEAR(found.top(), px(area.points.top()), 1);
        EXPECT_NEAR(found.width(), area.points.width() * 2, 1);
        EXPECT_NEAR(found.height(), area.points.height() * 2, 1);
    }

    const QRect across = BoundsOf(page, QRect(px(0), px(390), 100, 40), IsBlack);
    EXPECT_EQ(across.left(), px(10));
    EXPECT_EQ(across.width(), 20);
    EXPECT_EQ(across.height(), 2);
    const QRect down = BoundsOf(page, QRect(px(290), px(0), 40, 100), IsBlack);
    EXPECT_EQ(down.top(), px(10));
    EXPECT_EQ(down.height(), 20);
    EXPECT_EQ(down.width(), 2);

    // Pictures are stored losslessly, the small one with every pixel it has, the overly fine one
    // at 450 pixels to the inch.
    EXPECT_EQ(storedImages(pdf).join(", "), "40x20 image, 625x313 image");
}

TEST(Printing, ALargerPictureNeverPrintsWithFewerPixels)
{
    // One inch square: 450 pixels to the inch at most, each side on its own.
    const struct
    {
        QSize picture;
        QString stored;
    } cases[] = {
        {{450, 100}, "450x100 image"},  {{451, 100}, "450x100 image"}, {{900, 451}, "450x450 image"},
        {{449, 2000}, "449x450 image"}, {{100, 100}, "100x100 image"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString pdf = dir.filePath("page.pdf");
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::green);
        PrinterSetup setup;
        setup.SetSetupString(kA4);
        PrintNextDialogToPdf(pdf);
        {
            std::unique_ptr<Graphics> g = OpenPrinterDialog(setup);
            ASSERT_NE(g, nullptr);
            // Turned: the picture's width runs down the page.
            g->DrawPicture(Picture(picture).Rotate270MBS(), 10, 10, 72, 72, 0, 0, picture.height(),
                           picture.width());
        }
        EXPECT_EQ(storedImages(pdf).join(", "), c.stored) << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(Printing, PaletteAndOneBitPicturesAboveTheCapPrintAsTrueAsRgb)
{
    // 1 x 2/3 inch: stored at 450 x 300 pixels, each a pixel of the page rendered at 450 to the inch.
    const QSize stored(450, 300);
    const struct
    {
        const char *name;
        QImage picture;
    } cases[] = {{"256 colours", paletteScan(1000, 700)}, {"1 bit", lineArt(1000, 700)}};
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString png = dir.filePath("picture.png");
        ASSERT_TRUE(c.picture.save(png));
        // The reopened picture must keep its palette or 1-bit format, so the first drawing really
        // prints a non-RGB picture.
        const Picture opened = Picture::Open(FolderItem(png));
        ASSERT_EQ(opened.Image().format(), c.picture.format());
        const QImage rgb = c.picture.convertToFormat(QImage::Format_RGB32);

        const QString pdf = dir.filePath("page.pdf");
        PrinterSetup setup;
        setup.SetSetupString(kA4);
        PrintNextDialogToPdf(pdf);
        {
            std::unique_ptr<Graphics> g = OpenPrinterDialog(setup);
            ASSERT_NE(g, nullptr);
            g->DrawPicture(opened, 64, 64, 72, 48, 0, 0, rgb.width(), rgb.height());
            g->DrawPicture(Picture(rgb), 64, 164, 72, 48, 0, 0, rgb.width(), rgb.height());
        }
        // On the page (the printable area begins 36 points in) at 100,100 and 100,200 points.
        const QImage printed = Render(pdf, 450, QRect(QPoint(625, 625), stored));
        const QImage printedRgb = Render(pdf, 450, QRect(QPoint(625, 1250), stored));
        const QImage resampled = rgb.scaled(stored, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double asRgb = psnr(printedRgb, resampled);
        // The palette or 1-bit print may be at most 3 dB worse than the same picture given as RGB,
        // both compared with a smooth resampling to the stored size.
        EXPECT_GE(psnr(printed, resampled), asRgb - 3) << "given as RGB: " << asRgb << " dB";
    }
}

TEST(Graphics, DrawsOnAnyPainterWithTenUnitMarksAtTenUnits)
{
    QImage canvas(40, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    DrawingRecorder recorder;
    {
        QPainter painter(&canvas);
        Graphics g(painter);
        g.DrawLine(5, 10, 15, 10);
        // A null picture draws nothing but is still recorded, so the recorder holds two calls.
        g.DrawPicture(Picture(), 0, 0, 10, 10, 0, 0, 1, 1);
    }
    // A line from x = 5 to 15 at one unit per pixel gives a 10 x 1 black run that starts at 5.
    const QRect line = BoundsOf(canvas, canvas.rect(), IsBlack);
    EXPECT_EQ(line.left(), 5);
    EXPECT_EQ(line.size(), QSize(10, 1));
    EXPECT_EQ(recorder.calls.size(), 2);
}

TEST(Graphics, DrawsTheSourceRectangleOfATurnedPicture)
{
    QImage marked(4, 2, QImage::Format_RGB32);
    marked.fill(Qt::white);
    marked.setPixelColor(0, 0, Qt::red);
    const Picture turned = Picture(marked).Rotate270MBS(); // 2 x 4, red at (0, 3)

    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        Graphics g(painter);
        // The source rectangle (0, 2, 2, 2) is the bottom half of the turned 2x4 picture, scaled
        // ten times into 20x20. Its red pixel at (0, 3) is row 1 of that half, so it lands at (10,
        // 20) and covers 10x10 pixels.
        g.DrawPicture(turned, 10, 10, 20, 20, 0, 2, 2, 2);
    }
    EXPECT_EQ(BoundsOf(canvas, canvas.rect(), IsRed), QRect(10, 20, 10, 10));
    // White bounds fill the whole target, so nothing outside the source rectangle was drawn past
    // it.
    EXPECT_EQ(BoundsOf(canvas, canvas.rect(), [](QRgb c) { return c == qRgb(255, 255, 255); }),
              QRect(10, 10, 20, 20));
}
