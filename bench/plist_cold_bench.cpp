// Loading property-list files in a fresh process, as the program does at
// every start: the first touch of new memory is part of the cost there, and
// a warm loop hides it. Each iteration starts this program again as a child
// that loads one file once and reports how long that took and how far the
// heap grew meanwhile; the heap's peak is given as a multiple of the file's
// size.
//
// The store against libplist, on the strings and records files of the warm
// benchmark, in the XML form and in the binary form.

#include "FolderItem.h"
#include "plist.h"
#include "PlistSampleFiles.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <plist/plist.h>
#include <QFile>
#include <QTemporaryDir>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The heap's size and peak, counted by standing in for the C library's
// allocator: Qt's texts, the C++ allocations and libplist all come here.
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
}

namespace {

std::atomic<long long> heapNow{0};
std::atomic<long long> heapPeak{0};

void *counted(void *p)
{
    if (p) {
        const long long now = heapNow += static_cast<long long>(malloc_usable_size(p));
        long long peak = heapPeak.load(std::memory_order_relaxed);
        while (now > peak && !heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
    }
    return p;
}

void uncount(void *p)
{
    if (p)
        heapNow -= static_cast<long long>(malloc_usable_size(p));
}

} // namespace

extern "C" {
void *malloc(size_t size)
{
    return counted(__libc_malloc(size));
}
void *calloc(size_t n, size_t size)
{
    return counted(__libc_calloc(n, size));
}
void *realloc(void *p, size_t size)
{
    uncount(p);
    return counted(__libc_realloc(p, size));
}
void free(void *p)
{
    uncount(p);
    __libc_free(p);
}
void *memalign(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
void *aligned_alloc(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
int posix_memalign(void **out, size_t alignment, size_t size)
{
    *out = counted(__libc_memalign(alignment, size));
    return *out ? 0 : ENOMEM;
}
}

namespace {

enum Loader { Store, Libplist };
enum Form { Xml, Binary };
const char *const FileNames[2][2] = {{"strings.plist", "records.plist"},
                                     {"strings.bplist", "records.bplist"}};

struct Files
{
    Files()
    {
        const QByteArray xml[] = {stringsFile(), recordsFile()};
        for (int which = 0; which < 2; ++which) {
            plist_t tree = nullptr;
            plist_from_xml(xml[which].constData(), uint32_t(xml[which].size()), &tree);
            char *bin = nullptr;
            uint32_t length = 0;
            plist_to_bin(tree, &bin, &length);
            write(Xml, which, xml[which]);
            write(Binary, which, QByteArray(bin, length));
            std::free(bin);
            plist_free(tree);
        }
    }

    void write(Form form, int which, const QByteArray &bytes)
    {
        path[form][which] = dir.filePath(FileNames[form][which]).toStdString();
        QFile f(QString::fromStdString(path[form][which]));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
        size[form][which] = bytes.size();
    }

    QTemporaryDir dir;
    std::string path[2][2];
    qint64 size[2][2];
};

Files &files()
{
    static Files instance;
    return instance;
}

std::string self;

// In the child: loads the file once and prints the seconds it took and the
// heap's growth at its peak, in bytes.
int child(Loader loader, Form form, const char *path)
{
    QByteArray bytes;
    if (loader == Libplist) {
        // libplist parses from memory: reading the file is not its work.
        QFile f(QString::fromUtf8(path));
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        bytes = f.readAll();
    }
    const FolderItem file{QString::fromUtf8(path)};
    const long long before = heapNow;
    heapPeak = before;
    const auto start = std::chrono::steady_clock::now();
    bool ok = false;
    plist *store = nullptr;
    if (loader == Store) {
        // Kept, not freed: the program keeps its tree for the whole run.
        store = new plist(file);
        ok = !store->error && store->root->count() > 0;
    } else {
        plist_t tree = nullptr;
        if (form == Xml)
            plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &tree);
        else
            plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &tree);
        ok = tree != nullptr;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.9f %lld\n", took.count(), heapPeak - before);
    std::fflush(stdout);
    if (store)
        store->Cleanup();
    return ok ? 0 : 1;
}

// Runs the child and reads its report.
void runChild(Loader loader, Form form, const std::string &path, double &seconds, long long &peak)
{
    int out[2];
    if (pipe(out) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string loaderArg = std::to_string(int(loader)), formArg = std::to_string(int(form));
    char *argv[] = {self.data(),
                    const_cast<char *>("--child"),
                    const_cast<char *>(loaderArg.c_str()),
                    const_cast<char *>(formArg.c_str()),
                    const_cast<char *>(path.c_str()),
                    nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char report[128] = {};
    ssize_t got = 0, n = 0;
    while ((n = read(out[0], report + got, sizeof report - 1 - size_t(got))) > 0)
        got += n;
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(report, "%lf %lld", &seconds, &peak) != 2)
        std::abort();
}

void ColdLoad(benchmark::State &state, Loader loader, Form form)
{
    const int which = int(state.range(0));
    const std::string path = files().path[form][which];
    long long peak = 0;
    for (auto _ : state) {
        double seconds = 0;
        runChild(loader, form, path, seconds, peak);
        state.SetIterationTime(seconds);
    }
    state.SetLabel(which == 0 ? "strings" : "records");
    state.counters["heap/file"] = double(peak) / double(files().size[form][which]);
    state.counters["heapMB"] = double(peak) / (1 << 20);
}

// The fastest of five fresh processes is the least disturbed by whatever
// else the machine does.
#define COLD_BENCHMARK(name, loader, form)                                                                   \
    BENCHMARK_CAPTURE(ColdLoad, name, loader, form)                                                          \
        ->Arg(0)                                                                                             \
        ->Arg(1)                                                                                             \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->UseManualTime()                                                                                    \
        ->Iterations(1)                                                                                      \
        ->Repetitions(5)                                                                                     \
        ->ReportAggregatesOnly()                                                                             \
        ->ComputeStatistics(                                                                                 \
            "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })

COLD_BENCHMARK(StoreXml, Store, Xml);
COLD_BENCHMARK(LibplistXml, Libplist, Xml);
COLD_BENCHMARK(StoreBinary, Store, Binary);
COLD_BENCHMARK(LibplistBinary, Libplist, Binary);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return child(Loader(std::atoi(argv[2])), Form(std::atoi(argv[3])), argv[4]);
    self = "/proc/self/exe";
    char resolved[4096];
    const ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    if (n > 0)
        self.assign(resolved, size_t(n));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
