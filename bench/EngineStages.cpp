// The stages of a content search one at a time: opening a file with its line index, evaluating
// queries in each scope, checksums, the directory scan and the whole pipeline per thread count.
// Every fixture is generated into a temporary folder at start.

#include "Corpus.h"
#include "SearchRun.h"

#include <orv/CheckSum.h>
#include <orv/MD5.h>
#include <orv/XByteArray.h>
#include <orv/XContentFilter.h>
#include <orv/XDirInfo.h>
#include <orv/XLineGenerator.h>
#include <orv/XLineReaderDA.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using orv::find::XContentFilter;

// One folder for all benchmarks, created at the first call and removed with its contents when the
// static is destroyed at normal exit.
QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QByteArray generatedText(int lines, bool cjk)
{
    orv::XLineGenerator gen;
    return orvbench::generatedLines(gen, cjk, lines, "\n");
}

// The size is part of the name, so benchmarks that ask for the same size share one file and only
// the first request writes it. The line count assumes about 70 bytes a line: 4096 bytes give 59
// lines, cut back to 4096. Truncating never lengthens a text, so shorter lines would leave the
// file below the size.
QString fileOfSize(qint64 bytes)
{
    const QString path = workDir().filePath(QStringLiteral("size%1.txt").arg(bytes));
    if (!QFile::exists(path)) {
        QByteArray text = generatedText(int(bytes / 70) + 1, false);
        text.truncate(int(bytes));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    return path;
}

// Written at the first call only, since the initialiser of a static runs once. Callers fetch it
// ahead of their timed loop, which keeps writing over 20,000 files out of the figures.
const QString &corpus()
{
    static const QString path = [] {
        const QString dir = workDir().filePath(QStringLiteral("corpus"));
        orvbench::writeCorpus(dir, 20000, 4);
        return dir;
    }();
    return path;
}

// Opening a file and building its records: the per-file cost of every search worker.
void BM_OpenAndIndex(benchmark::State &state)
{
    const QString path = fileOfSize(state.range(0));
    // The limit is a static setting that outlives this benchmark, so it is saved here and put back
    // after the loop; otherwise later benchmarks would open their files with the last case's
    // limit.
    const quint64 limit = orv::XLineReaderDA::bufferedReadLimit();
    // 1 GiB lies above the largest size registered below (64 MiB), so every file counts as
    // buffered; 0 selects the case labelled mapped.
    orv::XLineReaderDA::setBufferedReadLimit(state.range(1) ? quint64(1) << 30 : 0);
    for (auto _ : state) {
        orv::XLineReaderDA reader;
        reader.openFile(path, 0x10000, true);
        benchmark::DoNotOptimize(reader.lineInfos().size());
    }
    orv::XLineReaderDA::setBufferedReadLimit(limit);
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetLabel(state.range(1) ? "read" : "mapped");
}
BENCHMARK(BM_OpenAndIndex)
    ->ArgsProduct({{4 << 10, 64 << 10, 1 << 20, 4 << 20, 16 << 20, 64 << 20}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// One line of 16 MiB: the reader cuts it into pieces of the maximum line length.
void BM_OpenAndIndexOneLine(benchmark::State &state)
{
    const qint64 bytes = 16 << 20;
    const QString path = workDir().filePath(QStringLiteral("oneline.txt"));
    if (!QFile::exists(path)) {
        QByteArray text = generatedText(int(bytes / 70) + 1, false);
        // One byte replaces one byte, so the length stays the same and the cut below works as in
        // fileOfSize.
        text.replace('\n', ' ');
        text.truncate(int(bytes));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    for (auto _ : state) {
        orv::XLineReaderDA reader;
        reader.openFile(path, 0x10000, true);
        benchmark::DoNotOptimize(reader.lineInfos().size());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_OpenAndIndexOneLine)->Unit(benchmark::kMillisecond);

// BM_Find picks a case by its index in the table, and the name only appears in the label.
// Inserting a row shifts the numbers in the benchmark names that follow, which matters when
// comparing with saved results.
struct QueryCase
{
    const char *name;
    const char *query;
    bool regEx;
};

const QueryCase kQueries[] = {
    {"rare term", "haystack_rare", false},
    {"frequent term", "needle", false},
    {"ignore case", "NEEDLE{i}", false},
    {"whole word", "needle{w}", false},
    {"minimum", "needle{3}", false},
    {"and", "needle & haystack_rare", false},
    {"or", "haystack_rare | needle", false},
    {"and not", "needle & ~haystack_rare", false},
    {"nested", "(needle & (ab | cd)) | haystack_rare", false},
    {"one letter", "e", false},
    {"regex simple", "needle|haystack", true},
    {"regex backtracking", "(a|b|ab)*c+x", true},
};

// Evaluation of each query in each scope over a 16 MB text held in memory.
void BM_Find(benchmark::State &state)
{
    // The library may call this function several times per case to settle the iteration count, and
    // there are 36 cases; the statics build text and reader once for all of them. The reader is
    // declared after the text, so it is destroyed first.
    static const orv::XByteArray text(generatedText(230000, false));
    static orv::XLineReaderDA reader(text, 0x10000, true);
    // Asked for ahead of the loop, so that work done for the line index isn't counted as query
    // time.
    reader.lineInfos();
    const QueryCase &q = kQueries[state.range(0)];
    XContentFilter filter;
    filter.createSymbols(QString::fromUtf8(q.query), q.regEx);
    filter.scope = XContentFilter::Scope(state.range(1));
    quint64 marks = 0;
    for (auto _ : state) {
        // The same filter serves all iterations, so it goes back to the start before each find.
        filter.seekHome();
        marks = filter.find(0, reader).size();
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.SetLabel(std::string(q.name) + " / "
                   + XContentFilter::scope_to_string(filter.scope).toStdString() + " / marks "
                   + std::to_string(marks));
}
// CreateDenseRange includes its upper end, hence the size minus 1. Twelve queries times three
// scopes give 36 cases, and a new row in the table joins without a change here.
BENCHMARK(BM_Find)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(kQueries)) - 1, 1), {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// CJK text, where every hit needs its byte offset among multi-byte characters.
void BM_FindCjk(benchmark::State &state)
{
    static const orv::XByteArray text(generatedText(100000, true));
    static orv::XLineReaderDA reader(text, 0x10000, true);
    reader.lineInfos();
    XContentFilter filter;
    // The second term is a single character of three bytes in UTF-8, so character positions and
    // byte offsets drift apart.
    filter.createSymbols(QStringLiteral("needle{w} | \u4e00"), false);
    filter.scope = XContentFilter::Sentence;
    for (auto _ : state) {
        filter.seekHome();
        benchmark::DoNotOptimize(filter.find(0, reader).size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_FindCjk)->Unit(benchmark::kMillisecond);

// A query of 15,000 alternatives over 17 tiny texts: the compiled terms are looked up per file.
void BM_FindManyTerms(benchmark::State &state)
{
    QStringList terms;
    // Padded to five digits, w00000 to w14999, so all terms have the same length and none is the
    // beginning of another.
    for (int i = 0; i < 15000; ++i)
        terms << QStringLiteral("w%1").arg(i, 5, 10, QLatin1Char('0'));
    XContentFilter filter;
    filter.createSymbols(terms.join(QStringLiteral(" | ")), false);
    // The readers are built on these buffers. Holding them by pointer keeps each buffer at its
    // address while the vector grows, and declaring them first means they are destroyed after the
    // readers.
    std::vector<std::unique_ptr<orv::XByteArray>> texts;
    std::vector<std::unique_ptr<orv::XLineReaderDA>> readers;
    for (int i = 0; i < 17; ++i) {
        // The largest index is 16 * 800 = 12800, below the 15,000 terms. Each text thus contains
        // exactly one of the alternatives; raising the count or the step must keep the index in
        // range.
        texts.emplace_back(
            new orv::XByteArray(QStringLiteral("tiny %1\n").arg(terms[i * 800]).toUtf8()));
        readers.emplace_back(new orv::XLineReaderDA(*texts.back(), 0x10000, true));
    }
    for (auto _ : state) {
        // One iteration covers all 17 texts, so the reported time is for the set and not for one
        // file.
        for (const auto &reader : readers) {
            filter.seekHome();
            benchmark::DoNotOptimize(filter.find(0, *reader).size());
        }
    }
}
BENCHMARK(BM_FindManyTerms)->Unit(benchmark::kMillisecond);

void BM_CheckSum(benchmark::State &state)
{
    // The same size as the largest case of BM_OpenAndIndex, so both use one file.
    const QString path = fileOfSize(64 << 20);
    const orv::CheckSum::ALGO algo = orv::CheckSum::ALGO(state.range(0));
    for (auto _ : state) {
        // Job, run flag and percentage are made anew each time, so no iteration starts from the
        // state of a finished one.
        orv::CheckSum job(QFileInfo(path), algo);
        orv::XAtomic<bool> run(true);
        orv::XAtomic<int> percent(0);
        job.calc(run, percent);
        benchmark::DoNotOptimize(job.get_checksum());
    }
    state.SetBytesProcessed(state.iterations() * (64 << 20));
    state.SetLabel(orv::CheckSum::algo_to_string(algo).toStdString());
}
BENCHMARK(BM_CheckSum)
    ->Arg(orv::CheckSum::MD5)
    ->Arg(orv::CheckSum::SHA1)
    ->Arg(orv::CheckSum::SHA256)
    ->Unit(benchmark::kMillisecond);

void BM_OwnMD5(benchmark::State &state)
{
    // The data is in memory, so unlike BM_CheckSum this times the digest without any file reading.
    const QByteArray data(16 << 20, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::MD5::md5_16(data));
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_OwnMD5)->Unit(benchmark::kMillisecond);

// The scan of the corpus: from disk, and again from the listing cache.
void BM_Scan(benchmark::State &state)
{
    const QString &dir = corpus();
    for (auto _ : state) {
        // A new object per iteration: what the cache case reuses has to live outside it, in the
        // listing cache of the process.
        orv::XDirInfo info;
        info.atomicRefresh = state.range(0) == 0;
        info.scan_dir(dir);
        benchmark::DoNotOptimize(info.files.size());
    }
    state.SetLabel(state.range(0) == 0 ? "disk" : "cache");
}
// Argument 0 is registered first, so in a full run the disk scans come before the cache case.
BENCHMARK(BM_Scan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The search workers over the scanned corpus, per thread count.
void BM_Pipeline(benchmark::State &state)
{
    orv::XDirInfo info;
    // Scan and filtering happen once, ahead of the loop; only searchFiles is timed.
    info.scan_dir(corpus());
    info.setup_filtered_files(orv::XFileFilter(), true);
    XContentFilter query;
    query.createSymbols(QStringLiteral("haystack_rare & needle"), false);
    quint64 bytes = 0;
    // Each iteration searches the same list, so the byte count of the last one times the
    // iterations stands for the total.
    for (auto _ : state)
        bytes = orvbench::searchFiles(info.get_view_filtered_files(), query, int(state.range(0)))
                    .bytesRead;
    state.SetBytesProcessed(state.iterations() * qint64(bytes));
    // This flag multiplies the value by the iterations before dividing by the time, so the file
    // count of one pass is enough.
    state.counters["files/s"] = benchmark::Counter(double(info.filteredFiles.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
// Wall time is used because the searching happens in worker threads, whose work the processor time
// of the calling thread would miss.
BENCHMARK(BM_Pipeline)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
