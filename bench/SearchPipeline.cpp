// A search run the way the application runs one: scan a folder with name patterns, then search
// the contents of the filtered files with worker threads that each take the next file under a
// mutex, open it with the direct-access line reader and evaluate their own copy of the query.
//
//   orv_search_bench [--dir DIR] [--include "*.c,*.h"] [--exclude "*.o"] [--query TEXT]
//                    [--scope file|paragraph|sentence] [--regex] [--threads N] [--repeat N]
//                    [--hidden] [--list] [--scan-only] [--read-limit BYTES]
//
// Without --dir it searches a corpus it writes into a temporary folder. It prints the files
// scanned, matched and not searched (by reason), the bytes read and the wall time of each stage;
// --list prints the paths of the matching files, sorted, so that the result can be compared with
// other search tools.

#include "Corpus.h"
#include "SearchRun.h"

#include <orv/XContentFilter.h>
#include <orv/XDirInfo.h>
#include <orv/XFileFilter.h>
#include <orv/XLineReaderDA.h>

#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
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

} // namespace

int main(int argc, char **argv)
{
    Options o;
    if (!parse(argc, argv, o))
        return 2;
    if (o.readLimit >= 0)
        orv::XLineReaderDA::setBufferedReadLimit(quint64(o.readLimit));

    QTemporaryDir corpus;
    if (o.dir.isEmpty()) {
        const int files = orvbench::writeCorpus(corpus.path(), 2000, 8);
        std::printf("generated corpus: %d files in %s\n", files, qPrintable(corpus.path()));
        o.dir = corpus.path();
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

    for (int run = 0; run < o.repeat; ++run) {
        // Scan: always from disk, so every run measures the walk.
        const auto scanStart = std::chrono::steady_clock::now();
        const std::clock_t scanCpu = std::clock();
        orv::XDirInfo dirInfo;
        dirInfo.setHiddenFiles(o.hidden);
        dirInfo.atomicRefresh = true;
        dirInfo.path = o.dir;
        dirInfo.scan_dir(dirInfo.path);
        orv::XFindStats stats = dirInfo.setup_filtered_files(names, true);
        const double scanSeconds = secondsSince(scanStart);
        const double scanCpuSeconds = double(std::clock() - scanCpu) / CLOCKS_PER_SEC;
        const orv::ArrayView<const QFileInfo *> files = dirInfo.get_view_filtered_files();
        if (o.scanOnly) {
            std::printf("run %d: scanned %llu files, filtered %llu; scan %.3f s (cpu %.3f s)\n",
                        run + 1, (unsigned long long)stats.filesTotal.load(),
                        (unsigned long long)stats.filesMatched.load(), scanSeconds, scanCpuSeconds);
            continue;
        }

        // Search: workers take the next file under a mutex and keep files with marks.
        const auto searchStart = std::chrono::steady_clock::now();
        const std::clock_t searchCpu = std::clock();
        orvbench::SearchOutcome found = orvbench::searchFiles(files, query, o.threads);
        const double searchSeconds = secondsSince(searchStart);
        const double searchCpuSeconds = double(std::clock() - searchCpu) / CLOCKS_PER_SEC;
        stats.lines = found.lines;
        stats.hits = found.marks;
        for (int i = 1; i < orv::notSearchedReasons; ++i)
            stats.notSearched[i] += found.notSearched.notSearched[i].load();
        std::printf("run %d: scanned %llu files, filtered %llu, matched %zu, read %.1f MB, "
                    "%llu lines, %llu marks, %s; scan %.3f s (cpu %.3f), search %.3f s (cpu %.3f; "
                    "%d threads, %.0f MB/s)\n",
                    run + 1, (unsigned long long)stats.filesTotal.load(),
                    (unsigned long long)stats.filesMatched.load(), found.matched.size(),
                    double(found.bytesRead) / 1e6, (unsigned long long)stats.lines.load(),
                    (unsigned long long)stats.hits.load(), qPrintable(stats.notSearchedToString()),
                    scanSeconds, scanCpuSeconds, searchSeconds, searchCpuSeconds, o.threads,
                    double(found.bytesRead) / 1e6 / qMax(searchSeconds, 1e-9));
        if (o.list && run == o.repeat - 1) {
            std::sort(found.matched.begin(), found.matched.end());
            for (const QString &path : found.matched)
                std::printf("%s\n", qPrintable(path));
        }
    }
    return 0;
}
