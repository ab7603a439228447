/*
 * Times printing a 6000 x 4000 test photograph to a PDF page and reports the file size and the
 * process's peak memory. The picture is built once, outside the timed loop. Each of the three
 * iterations sets up an A4 portrait printer from a setup string and sends its output to a PDF in a
 * temporary folder. It then rotates the picture, draws it at 520 x 780 with eight short marks, and
 * reads the file's size. main selects Qt's offscreen platform before starting the benchmark
 * library.
 */
#include "Graphics.h"
#include "Picture.h"
#include "PrinterSetup.h"
#include "TestPictures.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <sys/resource.h>

namespace {

// A 6000 x 4000 photograph.
Picture photograph()
{
    return Picture(TestPictures::Photograph(6000, 4000));
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    return usage.ru_maxrss / 1024.0;
}

// What the print handler does for "DVD": turn the picture, then draw it at 520 x 780 points
// with its marks on a PDF page.
void printToPdf(benchmark::State &state)
{
    const Picture cover = photograph();
    QTemporaryDir dir;
    qint64 bytes = 0;
    for (auto _ : state) {
        PrinterSetup setup;
        setup.SetSetupString("paper=A4;orientation=portrait;margins=18,18,18,18;printer=");
        const QString pdf = dir.filePath("cover.pdf");
        // Each iteration writes the same path, so the previous file is removed first and the size
        // read below comes from this iteration.
        QFile::remove(pdf);
        setup.Printer()->setOutputFormat(QPrinter::PdfFormat);
        setup.Printer()->setOutputFileName(pdf);
        {
            const Picture turned = cover.Rotate270MBS();
            std::unique_ptr<Graphics> g = Graphics::OpenPage(setup.Printer());
            g->DrawPicture(turned, 18, 0, 520, 780, 0, 0, turned.Width(), turned.Height());
            for (int i = 0; i < 8; ++i)
                g->DrawLine(8, i * 10, 18, i * 10);
        }
        // This is read after the inner block has destroyed the Graphics and the rotated copy.
        bytes = QFile(pdf).size();
    }
    // Only the last iteration's size survives the loop.
    state.counters["pdf_MB"] = bytes / 1048576.0;
    // This is a process-wide peak, so it includes the source photograph and every earlier
    // iteration.
    state.counters["peak_RSS_MB"] = peakMegabytes();
}
BENCHMARK(printToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // It must be set before QApplication is constructed, which is when the platform is chosen, so
    // no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
