// A search run the way the application runs one: scan a folder with name patterns and search the
// contents of the filtered files with worker threads that each open a file with the direct-access
// line reader and evaluate their own copy of the query. By default the workers start on the
// files of each folder as soon as the scan has listed it (orv::find::XTreeSearch); --sequential
// scans first and then hands the filtered list to workers that each take the next file under a
// mutex.
//
//   orv_search_bench [--dir DIR] [--include "*.c,*.h"] [--exclude "*.o"] [--query TEXT]
//                    [--scope file|paragraph|sentence] [--regex] [--threads N] [--repeat N]
//                    [--hidden] [--list] [--scan-only] [--sequential] [--read-limit BYTES]
//
// Without --dir it searches a corpus it writes into a temporary folder. It prints the files
// scanned, matched and not searched (by reason), the bytes read and the wall time of each stage
// (of the whole run where scan and search overlap); --list prints the paths of the matching
// files, sorted, so that the result can be compared with other search tools.

#include "Corpus.h"
#include "SearchRun.h"

#include <orv/Platform.h>
#include <orv/XContentFilter.h>
#include <orv/XDirInfo.h>
#include <orv/XFileFilter.h>
#include <orv/XLineReaderDA.h>
#include <orv/XTreeSearch.h>

#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

struct Options
{
    QString dir;
    QString include;
    QString exclude;
    QString query = QStringLiteral("needle");
    orv::find::XContentFilter::Scope scope = orv::find::XContentFilter::Paragraph;
    bool regEx = false;
    int threads = 8;
    int repeat = 1;
    bool hidden = false;
    bool list = false;
    bool scanOnly = false;
    bool sequential = false;
    long long readLimit = -1;
};

bool parse(int argc, char **argv, Options &o)
{
    for (int i = 1; i < argc; ++i) {
        const QString key = QString::fromLocal8Bit(argv[i]);
        auto value = [&]() {
            return i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString();
        };
        if (key == QLatin1String("--dir")) {
            o.dir = value();
        } else if (key == QLatin1String("--include")) {
            o.include = value();
        } else if (key == QLatin1String("--exclude")) {
            o.exclude = value();
        } else if (key == QLatin1String("--query")) {
            o.query = value();
        } else if (key == QLatin1String("--scope")) {
            const QString s = value().toLower();
            o.scope = s == QLatin1String("file") ? orv::find::XContentFilter::File
                : s == QLatin1String("sentence") ? orv::find::XContentFilter::Sentence
                                                 : orv::find::XContentFilter::Paragraph;
        } else if (key == QLatin1String("--regex")) {
            o.regEx = true;
        } else if (key == QLatin1String("--threads")) {
            o.threads = qMax(1, value().toInt());
        } else if (key == QLatin1String("--repeat")) {
            o.repeat = qMax(1, value().toInt());
        } else if (key == QLatin1String("--hidden")) {
            o.hidden = true;
        } else if (key == QLatin1String("--list")) {
            o.list = true;
        } else if (key == QLatin1String("--scan-only")) {
            o.scanOnly = true;
        } else if (key == QLatin1String("--sequential")) {
            o.sequential = true;
        } else if (key == QLatin1String("--read-limit")) {
            o.readLimit = value().toLongLong();
        } else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return false;
        }
    }
    return true;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor time of the whole process since start, all threads together.
double cpuSince(std::clock_t start)
{
    return double(std::clock() - start) / CLOCKS_PER_SEC;
}

// The figures of a run; its times follow on the same line.
void printFigures(int run, const orv::XFindStats &stats, size_t matched, quint64 bytesRead)
{
    std::printf("run %d: scanned %llu files, filtered %llu, matched %zu, read %.1f MB, %llu lines, "
                "%llu marks, %s; ",
                run + 1, (unsigned long long)stats.filesTotal.load(),
                (unsigned long long)stats.filesMatched.load(), matched, double(bytesRead) / 1e6,
                (unsigned long long)stats.lines.load(), (unsigned long long)stats.hits.load(),
                qPrintable(stats.notSearchedToString()));
}

void printSorted(std::vector<QString> paths)
{
    std::sort(paths.begin(), paths.end());
    for (const QString &path : paths)
        std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    if (!parse(argc, argv, o))
        return 2;
    // As the application does at its start.
    orv::growHeapsInLargeSteps();
    if (o.readLimit >= 0)
        orv::XLineReaderDA::setBufferedReadLimit(quint64(o.readLimit));

    std::unique_ptr<QTemporaryDir> corpus;
    if (o.dir.isEmpty()) {
        corpus = std::make_unique<QTemporaryDir>();
        const int files = orvbench::writeCorpus(corpus->path(), 2000, 8);
        std::printf("generated corpus: %d files in %s\n", files, qPrintable(corpus->path()));
        o.dir = corpus->path();
    }

    orv::find::XContentFilter query;
    if (!query.createSymbols(o.query, o.regEx)) {
        std::fprintf(stderr, "the query does not compile: %s\n", qPrintable(o.query));
        return 2;
    }
    query.scope = o.scope;
    orv::XFileFilter names;
    names.setPattern(o.include, false);
    names.setPattern(o.exclude, true);

    // One scan object for every run, as the application keeps one.
    orv::XDirInfo dirInfo;
    dirInfo.setHiddenFiles(o.hidden);
    dirInfo.path = o.dir;
    for (int run = 0; run < o.repeat; ++run) {
        const bool listing = o.list && run == o.repeat - 1;
        // Every run scans from disk, so that it measures the walk.
        dirInfo.atomicRefresh = true;
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpu = std::clock();
        if (!o.scanOnly && !o.sequential) {
            orv::find::XTreeSearch search(query, o.threads);
            const orv::XFindStats stats = search.run(dirInfo, names, true);
            const double seconds = secondsSince(start);
            printFigures(run, stats, search.hits().size(), search.bytesRead());
            std::printf("scan and search %.3f s (cpu %.3f; %d threads, %.0f MB/s)\n", seconds,
                        cpuSince(cpu), o.threads, double(search.bytesRead()) / 1e6 / seconds);
            if (listing) {
                std::vector<QString> paths;
                for (const orv::find::XTreeHit &hit : search.hits())
                    paths.push_back(hit.file.absoluteFilePath());
                printSorted(paths);
            }
            continue;
        }
        dirInfo.scan_dir(dirInfo.path);
        orv::XFindStats stats = dirInfo.setup_filtered_files(names, true);
        const double scanSeconds = secondsSince(start);
        const double scanCpuSeconds = cpuSince(cpu);
        if (o.scanOnly) {
            std::printf("run %d: scanned %llu files, filtered %llu; scan %.3f s (cpu %.3f s)\n",
                        run + 1, (unsigned long long)stats.filesTotal.load(),
                        (unsigned long long)stats.filesMatched.load(), scanSeconds, scanCpuSeconds);
            continue;
        }

        // Search: workers take the next file under a mutex and keep files with marks.
        const auto searchStart = std::chrono::steady_clock::now();
        const std::clock_t searchCpu = std::clock();
        orvbench::SearchOutcome found =
            orvbench::searchFiles(dirInfo.get_view_filtered_files(), query, o.threads);
        const double searchSeconds = secondsSince(searchStart);
        stats.lines = found.lines;
        stats.hits = found.marks;
        for (int i = 1; i < orv::notSearchedReasons; ++i)
            stats.notSearched[i] += found.notSearched.notSearched[i].load();
        printFigures(run, stats, found.matched.size(), found.bytesRead);
        std::printf("scan %.3f s (cpu %.3f), search %.3f s (cpu %.3f; %d threads, %.0f MB/s)\n",
                    scanSeconds, scanCpuSeconds, searchSeconds, cpuSince(searchCpu), o.threads,
                    double(found.bytesRead) / 1e6 / qMax(searchSeconds, 1e-9));
        if (listing)
            printSorted(found.matched);
    }
    // The listings stay in the process-wide cache, as in the application. Taking them apart is no
    // part of the search a user waits for, so the program ends without it, as ripgrep does.
    std::fflush(stdout);
    if (!corpus)
        std::_Exit(0);
    return 0;
}
