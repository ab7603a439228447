#include "App.h"
#include "PopupMenu.h"
#include "Runtime.h"
#include "Startup.h"
#include "WidgetsBenchMain.h"
#include "WindowMain.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

namespace {

// Start-up to the main window shown, then quit, on the offscreen platform.
// The first start of a process also pays for fonts and styles.
void startUp(benchmark::State &state)
{
    for (auto _ : state) {
        Runtime::RunFrameworkInitialization(Startup);
        Runtime::Start();
        QCoreApplication::processEvents();
        if (!WindowMain::Existing() || !WindowMain::Existing()->Visible())
            state.SkipWithError("the main window is not shown");
        state.PauseTiming();
        Quit();
        Runtime::Finalize();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(startUp)->Name("startUp/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(startUp)->Name("startUp/again")->Unit(benchmark::kMillisecond);

// The preview of a photograph-sized picture, already decoded, per format row.
void showImage(benchmark::State &state)
{
    Runtime::RunFrameworkInitialization(Startup);
    Runtime::Start();
    WindowMain *w = WindowMain::Existing();
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
    }
    w->theCover = Picture(image);
    w->PopupMenuFormat->SetListIndex(int(state.range(0)));
    for (auto _ : state)
        w->ShowImage();
    Quit();
    Runtime::Finalize();
}
BENCHMARK(showImage)->Arg(0)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetsBenchmarks(argc, argv);
}
