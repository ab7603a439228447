// Loading and saving property-list files, against libplist's XML parser and
// writer and against a plain line-by-line read of the same file.
//
// Three files are made at start: "strings" (100,000 string keys in the top
// dictionary, about 12 MB), "records" (an array of 100,000 dicts of six typed
// values each, about 35 MB) and "unicode" (50,000 keys and values in other
// scripts than Latin, about 12 MB). Loading a value that holds stray
// closing tags before letters of other scripts must stay linear too.
//
// Walking a tree: Find over a flat dictionary and over an array of dicts
// holding as many values, which must cost about the same per value, and
// what the search's marks add to the tree's heap; removing the first half of
// an array from its front; and a list box of 40,000 rows of three columns
// stored and restored.

#include "FolderItem.h"
#include "Listbox.h"
#include "plist.h"
#include "PlistSampleFiles.h"
#include "WidgetsBenchMain.h"
#include "Window.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <plist/plist.h>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

struct Files
{
    Files()
    {
        const QByteArray contents[] = {stringsFile(), recordsFile(), unicodeFile()};
        for (int i = 0; i < 3; ++i) {
            path[i] = dir.filePath(QString(Names[i]) + ".plist");
            QFile f(path[i]);
            if (!f.open(QIODevice::WriteOnly) || f.write(contents[i]) != contents[i].size())
                std::abort();
            bytes[i] = contents[i].size();
        }
    }
    QTemporaryDir dir;
    static constexpr const char *Names[] = {"strings", "records", "unicode"};
    QString path[3];
    qint64 bytes[3];
};

Files &files()
{
    static Files instance;
    return instance;
}

// The bytes the heap holds; all of it is in the main arena (see main).
size_t heapInUse()
{
    return mallinfo2().uordblks;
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
    state.SetLabel(Files::Names[which]);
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

// The file's lines written again, one write each, into a file that takes
// the old one's place as a save's does.
void PlainLineWrite(benchmark::State &state)
{
    const QList<QByteArray> lines = readAll(files().path[state.range(0)]).split('\n');
    QTemporaryDir dir;
    for (auto _ : state) {
        QSaveFile f(dir.filePath("lines.plist"));
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        for (const QByteArray &line : lines) {
            f.write(line);
            f.write("\n", 1);
        }
        if (!f.commit())
            std::abort();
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

// One value of 1 MB whose text holds "</" before a letter of another script
// at every fourth character: no XML, and read line by line.
void PlistLoadStrayClosingTags(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tags.plist");
    QByteArray text = PlistHeader;
    text.append("\t<key>tags</key>\n\t<string>").append(QByteArray("</\xc3\xa9x").repeated(1 << 18));
    text.append("</string>\n</dict>\n</plist>\n");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        std::abort();
    f.close();
    for (auto _ : state) {
        plist store{FolderItem(path)};
        benchmark::DoNotOptimize(store.root.get());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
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
        std::free(out);
    }
    plist_free(tree);
    label(state);
}

// 150,000 string values, either all in the top dictionary ("flat") or three
// to a dict in an array of 50,000 dicts ("dicts"). Find looks for a text that
// none holds, so that it walks every value twice (clearing, then searching).
constexpr int SearchValues = 150000;

QByteArray searchFile(bool dicts)
{
    QByteArray text = PlistHeader;
    if (dicts)
        text.append("\t<key>records</key>\n\t<array>\n");
    for (int i = 0; i < SearchValues; ++i) {
        if (dicts && i % 3 == 0)
            text.append("\t\t<dict>\n");
        const QByteArray n = QByteArray::number(i);
        const QByteArray key = dicts ? "field" + QByteArray::number(i % 3) : "key" + n;
        text.append("\t\t\t<key>").append(key).append("</key>\n");
        text.append("\t\t\t<string>Value number ").append(n).append(" of the search</string>\n");
        if (dicts && i % 3 == 2)
            text.append("\t\t</dict>\n");
    }
    if (dicts)
        text.append("\t</array>\n");
    return text.append("</dict>\n</plist>\n");
}

void PlistFind(benchmark::State &state)
{
    const bool dicts = state.range(0) == 1;
    QTemporaryDir dir;
    const QString path = dir.filePath("search.plist");
    QFile f(path);
    const QByteArray contents = searchFile(dicts);
    if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size())
        std::abort();
    f.close();
    const size_t before = heapInUse();
    plist store{FolderItem(path)};
    if (store.error || store.root->count() != (dicts ? 1 : SearchValues))
        std::abort();
    const size_t loaded = heapInUse();
    for (auto _ : state) {
        if (store.Find(QStringLiteral("no value holds this")))
            std::abort();
    }
    state.SetLabel(dicts ? "dicts" : "flat");
    state.SetItemsProcessed(state.iterations() * SearchValues);
    // What searching adds to the tree: its marks, and the look-up of children.
    state.counters["findHeap/tree"] = (double(heapInUse()) - double(loaded)) / double(loaded - before);
}

// The first half of an array of 8,000 strings removed from its front, one
// element at a time: each removal moves every later element down a place.
constexpr int ArrayElements = 8000;

void ArrayRemoveFromFront(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto node = std::make_unique<plistDict>();
        node->isArray = true;
        for (int i = 0; i < ArrayElements; ++i)
            node->AppendString(QStringLiteral("element %1").arg(i));
        state.ResumeTiming();
        for (int i = 0; i < ArrayElements / 2; ++i)
            node->Remove(0);
        state.PauseTiming();
        if (node->count() != ArrayElements / 2 || node->GetString("0") != QStringLiteral("element 4000"))
            std::abort();
        node.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ArrayElements / 2);
}

class ListWindow : public Window
{
public:
    Listbox *List = nullptr;

protected:
    void CreateControls() override
    {
        List = AddControl<Listbox>(QStringLiteral("List"), 0, 0, 300, 200);
        List->SetColumnCount(3);
    }
};

constexpr int ListRows = 40000;

// A list box of 40,000 rows of three cells, and a node holding them. The
// window is built once and kept for the run, never shown.
struct StoredList
{
    StoredList()
    {
        static ListWindow *const window = [] {
            auto *w = new ListWindow;
            Window::Build(w);
            return w;
        }();
        list = window->List;
        clear();
        for (int row = 0; row < ListRows; ++row) {
            list->AddRow(QStringLiteral("Row %1").arg(row));
            list->SetCell(row, 1, QStringLiteral("second cell of row %1").arg(row));
            list->SetCell(row, 2, QString::number(row * 3));
        }
        node.SetListbox(*list);
    }
    void clear() { static_cast<QTreeWidget *>(list->Widget())->clear(); }

    Listbox *list = nullptr;
    plistDict node;
};

void ListboxStore(benchmark::State &state)
{
    StoredList stored;
    for (auto _ : state)
        stored.node.SetListbox(*stored.list);
    state.SetItemsProcessed(state.iterations() * ListRows);
}

void ListboxRestore(benchmark::State &state)
{
    StoredList stored;
    for (auto _ : state) {
        state.PauseTiming();
        stored.clear();
        state.ResumeTiming();
        stored.node.GetListbox(*stored.list, true);
    }
    if (stored.list->ListCount() != ListRows)
        std::abort();
    state.SetItemsProcessed(state.iterations() * ListRows);
}

} // namespace

// Warmed up: the first pass of each runs on fresh memory from the system,
// whose page faults would dominate what is measured here (see main). A
// loaded tree is released only after the next one has been made. The
// fastest of five runs is the least disturbed by whatever else the machine
// does.
#define PLIST_BENCHMARK(name, lastArg)                                                                       \
    BENCHMARK(name)                                                                                          \
        ->DenseRange(0, lastArg)                                                                             \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->MinWarmUpTime(1)                                                                                   \
        ->MinTime(1)                                                                                         \
        ->Repetitions(5)                                                                                     \
        ->ReportAggregatesOnly()                                                                             \
        ->ComputeStatistics(                                                                                 \
            "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })

PLIST_BENCHMARK(PlainLineRead, 2);
PLIST_BENCHMARK(PlistLoad, 2);
PLIST_BENCHMARK(PlistSave, 2);
PLIST_BENCHMARK(PlainLineWrite, 2);
PLIST_BENCHMARK(LibplistXmlParse, 2);
PLIST_BENCHMARK(LibplistXmlWrite, 2);
PLIST_BENCHMARK(PlistFind, 1);
BENCHMARK(PlistLoadStrayClosingTags)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(ArrayRemoveFromFront)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(ListboxStore)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(ListboxRestore)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(3)->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    // Freed memory stays with the allocator instead of going back to the
    // system between iterations, so that each iteration measures the same
    // work and not the page faults of the machine's memory manager (which,
    // on a virtual machine, can cost more than the parsing itself). Every
    // contender, libplist included, runs under the same policy.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return RunWidgetsBenchmarks(argc, argv);
}
