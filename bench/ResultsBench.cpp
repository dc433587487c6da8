// The result table and the stop of a search, as a user meets them:
//
//   orv_results_bench [--rows N] [--gib G] [--stop-ms MS]
//
// 1. N results (100,000 by default) over files made in a temporary folder, their entries read once
//    first as the scan reads them: the model is filled, then sorted by each of its five columns
//    in both directions; each step prints its milliseconds (goal: under 200 ms).
// 2. A search in a generated file of G GiB (1 by default) is stopped after MS (500) ms; the
//    time from the stop to the end notification is printed (goal: at most 100 ms), for plain
//    query and a regular expression.

#include "BenchSupport.h"
#include "find/OrvFind.h"
#include "gui/results/FileResultModel.h"

#include <orv/KernelGUI.h>
#include <orv/Platform.h>
#include <orv/XContentFilter.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <random>
#include <vector>

namespace {

using orv::find::XContentFilter;
using orvFinder::FileResult;
using orvFinder::FileResultModel;
using orvFinder::OrvFind;

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

std::vector<QFileInfo> makeFiles(const QString &dir, int rows)
{
    std::mt19937 random(7);
    const char *suffixes[] = {"txt", "cpp", "h", "md", "xml", "log", "json", "py"};
    std::vector<QFileInfo> files;
    files.reserve(size_t(rows));
    const QDateTime base(QDate(2015, 1, 1), QTime(0, 0));
    for (int i = 0; i < rows; ++i) {
        const QString folder = QStringLiteral("%1/d%2").arg(dir).arg(i % 97);
        if (i < 97)
            QDir().mkpath(folder);
        // Mixed case and digits, so that the name and path sorts have real work.
        const QString name =
            QStringLiteral("%1%2_%3.%4")
                .arg(QChar(random() % 2 ? 'A' + int(random() % 26) : 'a' + int(random() % 26)))
                .arg(random() % 100000)
                .arg(i)
                .arg(QLatin1String(suffixes[random() % 8]));
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(qint64(random() % 2000000))
            || !f.setFileTime(base.addSecs(qint64(random() % 300000000)),
                              QFileDevice::FileModificationTime)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(f.fileName()));
            return {};
        }
        f.close();
        files.emplace_back(f.fileName());
        // As the search does for its results: the entry is read once.
        (void)files.back().size();
        (void)files.back().lastModified();
    }
    return files;
}

void sortTable(int rows)
{
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    std::vector<QFileInfo> files = makeFiles(dir.path(), rows);
    if (files.empty())
        return;
    std::printf("made %d files in %.0f ms\n", rows, msSince(t));
    std::mt19937 random(11);
    std::vector<FileResult> results;
    results.reserve(files.size());
    for (const QFileInfo &fi : files) {
        FileResult r;
        const int hits = 1 + int(random() % 40);
        for (int k = 0; k < hits; ++k)
            r.layer.add_mark(orv::find::XRam(k * 8, k * 8 + 5));
        r.file_info = fi;
        results.push_back(std::move(r));
    }
    FileResultModel model;
    t.restart();
    model.setColumnCount(5);
    model.setRowCount(int(results.size()));
    model.setResults(std::move(results));
    model.refreshAll();
    std::printf("%-22s %8.1f ms\n", "fill", msSince(t));
    const char *columns[] = {"name", "size", "date", "hits", "path"};
    double worst = 0;
    for (int c = 0; c < 5; ++c) {
        for (bool ascending : {true, false}) {
            t.restart();
            model.sortColumn(c, ascending);
            model.refreshAll();
            const double ms = msSince(t);
            worst = qMax(worst, ms);
            std::printf("sort %-6s %-11s %8.1f ms\n", columns[c],
                        ascending ? "ascending" : "descending", ms);
        }
    }
    std::printf("slowest sort %.1f ms (goal: under 200 ms)\n", worst);
}

bool makeBigFile(const QString &path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    const QByteArray line = "lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do\n";
    while (block.size() < (8 << 20))
        block += line;
    for (qint64 done = 0; done < bytes; done += block.size())
        if (f.write(block) != block.size())
            return false;
    return f.write("the needle at the very end\n") > 0;
}

void stopLatency(const QFileInfo &file, const char *query, XContentFilter::Scope scope, bool regEx,
                 int stopMs)
{
    OrvFind find;
    bool ended = false;
    find.listener_finished += [&]() {
        ended = true;
    };
    XContentFilter filter;
    if (!filter.createSymbols(QString::fromLatin1(query), regEx)) {
        std::printf("query %s does not compile\n", query);
        return;
    }
    filter.scope = scope;
    std::vector<const QFileInfo *> files {&file};
    find.count_threads = 8;
    find.content_filter = filter;
    find.prepareFiles(std::move(files));
    QElapsedTimer t;
    t.start();
    find.start_search();
    while (!ended && t.elapsed() < stopMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    if (ended) {
        std::printf("%-24s ended by itself after %.0f ms, before the stop\n", query, msSince(t));
        return;
    }
    QElapsedTimer s;
    s.start();
    find.stop_search();
    while (!ended) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(100);
    }
    std::printf("%-24s stop to end notification %6.1f ms (goal: at most 100 ms), %s\n", query,
                msSince(s), find.has_results() ? "with a result" : "no result");
}

} // namespace

int main(int argc, char **argv)
{
    // As the program does: without it each file date costs a look at the zone file.
    if (!qEnvironmentVariableIsSet("ORV_BENCH_UNPINNED_TZ"))
        orv::pinLocalTimeZone();
    int rows = 100000;
    double gib = 1;
    int stopMs = 500;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray key = argv[i];
        if (key == "--rows")
            rows = atoi(argv[i + 1]);
        else if (key == "--gib")
            gib = atof(argv[i + 1]);
        else if (key == "--stop-ms")
            stopMs = atoi(argv[i + 1]);
    }
    QTemporaryDir home;
    orvbench::useOwnUserFolders(home);
    int kernelArgc = 1;
    orv::KernelGUI kernel(kernelArgc, argv, nullptr, false);

    sortTable(rows);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QElapsedTimer t;
    t.start();
    if (!makeBigFile(path, qint64(gib * double(1 << 30)))) {
        std::printf("cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("wrote %.2f GiB in %.0f ms\n", gib, msSince(t));
    const QFileInfo file(path);
    // Searches that take seconds over the file, so that the stop lands in the middle.
    stopLatency(file, "dolor{i} & ~needle{w}", XContentFilter::Sentence, false, stopMs);
    stopLatency(file, "sit{w} | zebra{i}", XContentFilter::File, false, stopMs);
    stopLatency(file, "amet{i} & ~elit{w}", XContentFilter::Paragraph, false, stopMs);
    stopLatency(file, "\\w+\\d", XContentFilter::Paragraph, true, stopMs);
    return 0;
}
