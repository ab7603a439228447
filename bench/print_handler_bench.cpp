#include "App.h"
#include "FolderItem.h"
#include "ModalDialogs.h"
#include "PushButton.h"
#include "Runtime.h"
#include "Startup.h"
#include "TestPictures.h"
#include "WidgetsBenchMain.h"
#include "WindowMain.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The highest resident size since the last reset, in megabytes.
double peakMegabytes()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

void resetPeak()
{
    QFile refs("/proc/self/clear_refs");
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Print as the user does: a 6000 x 4000 JPEG cover taken from its file, "DVD", a stored page
// setup, the print dialog answered with a PDF file. The peak counts from the cover loaded on.
void printCover(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString cover = dir.filePath("cover.jpg");
    TestPictures::WriteFile(cover, TestPictures::Encoded(TestPictures::Photograph(6000, 4000), "JPG"));
    Runtime::RunFrameworkInitialization(Startup);
    Runtime::Start();
    WindowMain *w = WindowMain::Existing();
    w->AddFile(FolderItem(cover));
    App::Get()->prefs->root->SetString("PageSetupSettings",
                                       "paper=A4;orientation=portrait;margins=18,18,18,18;printer=");
    const QString pdf = dir.filePath("cover.pdf");
    resetPeak();
    for (auto _ : state) {
        QFile::remove(pdf);
        PrintNextDialogToPdf(pdf);
        w->PushButtonPrint->Push();
    }
    if (!QFile::exists(pdf))
        state.SkipWithError("nothing was printed");
    state.counters["pdf_MB"] = QFile(pdf).size() / 1048576.0;
    state.counters["peak_RSS_MB"] = peakMegabytes();
    Quit();
    Runtime::Finalize();
}
BENCHMARK(printCover)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetsBenchmarks(argc, argv);
}
