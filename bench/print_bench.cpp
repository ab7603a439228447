#include "Graphics.h"
#include "Picture.h"
#include "PrinterSetup.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <sys/resource.h>

namespace {

// A 6000 x 4000 picture with the fine, irregular detail of a photograph, which compresses
// about as badly as one.
Picture photograph()
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28);
            line[x] = qRgb((x / 24 + grain) & 0xff, (y / 16 + grain) & 0xff, ((x + y) / 40 + grain) & 0xff);
        }
    }
    return Picture(image);
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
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
        bytes = QFile(pdf).size();
    }
    state.counters["pdf_MB"] = bytes / 1048576.0;
    state.counters["peak_RSS_MB"] = peakMegabytes();
}
BENCHMARK(printToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
