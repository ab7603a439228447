// Loading and saving property-list files, against libplist's XML parser and
// writer and against a plain line-by-line read of the same file.
//
// Two files are made at start: "strings" (100,000 string keys in the top
// dictionary, about 12 MB) and "records" (an array of 100,000 dicts of six
// typed values each, about 35 MB).

#include "FolderItem.h"
#include "plist.h"
#include "PlistBenchFiles.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <plist/plist.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct Files
{
    Files()
    {
        const QByteArray contents[] = {stringsFile(), recordsFile()};
        for (int i = 0; i < 2; ++i) {
            path[i] = dir.filePath(i == 0 ? "strings.plist" : "records.plist");
            QFile f(path[i]);
            if (!f.open(QIODevice::WriteOnly) || f.write(contents[i]) != contents[i].size())
                std::abort();
            bytes[i] = contents[i].size();
        }
    }
    QTemporaryDir dir;
    QString path[2];
    qint64 bytes[2];
};

Files &files()
{
    static Files instance;
    return instance;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

void label(benchmark::State &state)
{
    const int which = int(state.range(0));
    state.SetLabel(which == 0 ? "strings" : "records");
    state.SetBytesProcessed(state.iterations() * files().bytes[which]);
}

void PlainLineRead(benchmark::State &state)
{
    const QString path = files().path[state.range(0)];
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        qint64 lines = 0;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine();
            benchmark::DoNotOptimize(line.constData());
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    label(state);
}

void PlistLoad(benchmark::State &state)
{
    const FolderItem file(files().path[state.range(0)]);
    std::unique_ptr<plist> previous;
    for (auto _ : state) {
        auto store = std::make_unique<plist>(file);
        if (store->error)
            std::abort();
        state.PauseTiming();
        previous = std::move(store);
        state.ResumeTiming();
    }
    label(state);
}

void PlistSave(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.plist");
    QFile::copy(files().path[state.range(0)], copy);
    plist store{FolderItem(copy)};
    for (auto _ : state) {
        store.Save();
        if (store.error)
            std::abort();
    }
    label(state);
}

void LibplistXmlParse(benchmark::State &state)
{
    const QByteArray xml = readAll(files().path[state.range(0)]);
    plist_t previous = nullptr;
    for (auto _ : state) {
        plist_t tree = nullptr;
        plist_from_xml(xml.constData(), uint32_t(xml.size()), &tree);
        if (!tree)
            std::abort();
        state.PauseTiming();
        if (previous)
            plist_free(previous);
        previous = tree;
        state.ResumeTiming();
    }
    plist_free(previous);
    label(state);
}

void LibplistXmlWrite(benchmark::State &state)
{
    const QByteArray xml = readAll(files().path[state.range(0)]);
    plist_t tree = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &tree);
    for (auto _ : state) {
        char *out = nullptr;
        uint32_t length = 0;
        plist_to_xml(tree, &out, &length);
        QFile f(QString(files().path[state.range(0)]) + ".libplist");
        if (!out || !f.open(QIODevice::WriteOnly) || f.write(out, length) != length)
            std::abort();
        plist_to_xml_free(out);
    }
    plist_free(tree);
    label(state);
}

} // namespace

// Warmed up: the first pass of each runs on fresh memory from the system,
// whose page faults would dominate what is measured here (see main). A
// loaded tree is released only after the next one has been made. The
// fastest of five runs is the least disturbed by whatever else the machine
// does.
#define PLIST_BENCHMARK(name)                                                                                \
    BENCHMARK(name)                                                                                          \
        ->Arg(0)                                                                                             \
        ->Arg(1)                                                                                             \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->MinWarmUpTime(1)                                                                                   \
        ->MinTime(1)                                                                                         \
        ->Repetitions(5)                                                                                     \
        ->ReportAggregatesOnly()                                                                             \
        ->ComputeStatistics(                                                                                 \
            "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })

PLIST_BENCHMARK(PlainLineRead);
PLIST_BENCHMARK(PlistLoad);
PLIST_BENCHMARK(PlistSave);
PLIST_BENCHMARK(LibplistXmlParse);
PLIST_BENCHMARK(LibplistXmlWrite);

int main(int argc, char **argv)
{
    // Freed memory stays with the allocator instead of going back to the
    // system between iterations, so that each iteration measures the same
    // work and not the page faults of the machine's memory manager (which,
    // on a virtual machine, can cost more than the parsing itself). Every
    // contender, libplist included, runs under the same policy.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
