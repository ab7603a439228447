/*
 * Times scaling a large picture to a preview size, across several pixel formats, and rotating one
 * when its pixels are read back.
 */
#include "Picture.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>

namespace {

// A photograph-sized picture in the forms a decoder hands back.
Picture large(QImage::Format format)
{
    // Each pixel's colour comes from its coordinates, so no region is uniform.
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
    }
    // The conversion happens once, outside the timed loop.
    return Picture(image.convertToFormat(format));
}

void scalePreview(benchmark::State &state)
{
    // The benchmark argument is the QImage format value itself.
    const Picture picture = large(static_cast<QImage::Format>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(picture.ScaleMBS(340, 226, false, 0));
}
BENCHMARK(scalePreview)
    ->Arg(QImage::Format_RGB32)
    ->Arg(QImage::Format_ARGB32)
    ->Arg(QImage::Format_RGB888)
    ->Arg(QImage::Format_Grayscale8)
    ->Arg(QImage::Format_Indexed8)
    ->Unit(benchmark::kMillisecond);

// Turning is free until someone asks for the turned pixels.
void rotateAndTakePixels(benchmark::State &state)
{
    const Picture picture = large(QImage::Format_RGB32);
    // Reading Image() forces the rotated pixels to be produced, so the rotation is part of what is
    // timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(picture.Rotate270MBS().Image());
}
BENCHMARK(rotateAndTakePixels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets the run work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
