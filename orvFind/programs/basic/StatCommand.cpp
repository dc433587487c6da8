/*
 * Counts how often each UTF-16 unit or each word of a text file occurs and logs a ranking followed
 * by one summary line. statCommand checks the keys, the file and the line length before it opens
 * the reader, then passes the reader to one of two counters. Both work alike: forEachLine feeds
 * lines into a map from item to record, ranking sorts copies of the records by counter, and a log
 * loop stops at the requested rank. The total holds just the items that passed the filters, so the
 * percentages refer to those and not to the whole file.
 */
#include "basic/StatCommand.h"

#include <orv/ArrayTools.h>
#include <orv/FileTools.h>
#include <orv/Kernel.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/TestGuiContext.h>
#include <orv/XLineInfo.h>
#include <orv/XLineReaderDA.h>
#include <orv/XStringStream.h>
#include <orv/XTokenizer.h>
#include <orv/XTools.h>

#include <map>
#include <set>

using namespace orv;

namespace testOrvFinder::stat {

namespace {

const char *const usageLines[] = {
    "scheme of stat command",
    "--file /tmp/bla.txt --show 10 --treat ( QChar | Word ) [--lineLenMax 1000 --filterDelimiter "
    "true --wordLen 2 --logTrailler false --delim \",;:.+-\"]",
    "",
    "examples:",
    "stat --file /tmp/bla.txt --show 10 --treat QChar --filterDelimiter false --logTrailler false",
    "stat --file /tmp/bla.txt --show 10 --treat Word --wordLen 3 --logTrailler true",
    "stat --file /tmp/bla.txt --show 10 --treat Word --wordLen 3 --logTrailler false --delim "
    "\",;:.+-\"",
    "",
    "optional parameter",
    "--lineLenMax value",
    "example: --lineLenMax 1000000",
    "",
    "--show 10",
    "example: --show 20",
    "example: --show all",
    "",
    "--filterDelimiter flag",
    "example: --filterDelimiter true",
    "example: --filterDelimiter false",
    "filterDelimiter works together with QChar only",
    "",
    "--wordLen 2",
    "example: --wordLen 3",
    "wordLen works together with Word only",
};

void showUsage()
{
    Logger::logFormatted<ERROR>("Argument Problems");
    for (const char *line : usageLines)
        Logger::logFormatted<INFO>("$", QString::fromUtf8(line));
}

QString counterText(const QString &item, int counter, unsigned long long total)
{
    // A total of 0 gives no base for a percentage, so the text does without one and is marked by
    // the leading t.
    if (total == 0)
        return xprintF("t:'$', counter:$", item, format1000(counter));
    // The casts make this a floating-point division; with integers a share below the total would
    // come out as 0. A counter of 3 in a total of 8 gives 3.0 / 8.0 * 100 = 37.5.
    return xprintF("'$', counter:$, $ %", item, format1000(counter),
                   formatPercent(double(counter) / double(total) * 100.0, 3));
}

// Largest counter first; a record goes after every record of equal or larger counter, so equal
// counters keep the order in which they are inserted (the item order of the count set).
template<typename Record>
struct ByCounterDescending
{
    // The comparison has to stay strict: with >= two equal records would each sort before the
    // other, which breaks the ordering that a multiset requires.
    bool operator()(const Record &a, const Record &b) const { return a.counter > b.counter; }
};

template<typename Record, typename Key>
std::multiset<Record, ByCounterDescending<Record>> ranking(const std::map<Key, Record> &counts)
{
    std::multiset<Record, ByCounterDescending<Record>> ranked;
    // The map is walked in key order, and the end hint puts a record as near to the end as the
    // order allows, which is behind its equals. Counts of a:2, b:5, c:2 come out as b, a, c. The
    // set holds copies, so the map stays intact for the summary.
    for (const auto &entry : counts)
        ranked.insert(ranked.end(), entry.second);
    return ranked;
}

// Calls take once per line, in line order. Without lines there is no call, and the counters are
// left with an empty map and a total of 0.
template<typename F>
void forEachLine(const XLineReaderDA &reader, F &&take)
{
    const quint64 lines = reader.countLines();
    for (quint64 i = 0; i < lines; ++i)
        take(reader.lineAt(uint(i)));
}

// total includes repeats while distinct is the size of the map: the line "aab" without delimiters
// gives 3 symbols, 2 of them unique.
QString summary(quint64 lines, unsigned long long total, size_t distinct,
                unsigned long long microseconds)
{
    return xprintF(
        "read $ lines, found $ symbols, $ are unique ( in $ sec)",
        format1000(static_cast<long long>(lines)), format1000(static_cast<long long>(total)),
        format1000(static_cast<long long>(distinct)), formatMicrosecond_as_Sec(microseconds));
}

} // namespace

QString SymbolCounter::toString(unsigned long long total) const
{
    return counterText(QString(symbol), counter, total);
}

QString WordCounter::toString(unsigned long long total) const
{
    return counterText(word, counter, total);
}

QString utf8Description(QChar symbol)
{
    return ArrayTools::qByteArrayToString(XLineInfo::get_UTF8_Bytes(symbol), 5, 5, false, true,
                                          false, 0, 0, QStringLiteral(","));
}

// Here delimiters is a set of single characters to skip; they enter neither the map nor the total.
// A character outside the basic plane consists of two UTF-16 units and is therefore counted as two
// symbols.
void statSymbols(const XLineReaderDA &reader, unsigned show, const QString &delimiters)
{
    const unsigned long long start = getMicroseconds();
    std::map<char16_t, SymbolCounter> counts;
    unsigned long long total = 0;
    forEachLine(reader, [&](const QString &line) {
        for (const QChar c : line) {
            if (delimiters.contains(c))
                continue;
            // try_emplace leaves an existing record untouched and returns its position, so one
            // lookup covers both cases: a first occurrence is stored with counter 1, a repeat
            // raises the stored counter. The line "aba" gives a:2 and b:1.
            const auto added = counts.try_emplace(c.unicode(), SymbolCounter {c, 1});
            if (!added.second)
                ++added.first->second.counter;
            ++total;
        }
    });
    Logger::logFormatted<INFO>("");
    const auto ranked = ranking(counts);
    // Taken after ranking and before the log loop, so the reported time covers counting and
    // sorting but not the output.
    const unsigned long long elapsed = getMicroseconds() - start;
    unsigned rank = 1;
    for (const SymbolCounter &record : ranked) {
        Logger::logFormatted<INFO>("$ - sym { $ } UTF8-Sequence - $", rank, record.toString(total),
                                   utf8Description(record.symbol));
        // Ranks start at 1 and the test follows the output, so a show of 3 logs three records. No
        // rank is 0, so a show of 0 lets the loop run to the end.
        if (rank == show)
            break;
        ++rank;
    }
    Logger::logFormatted<INFO>("");
    Logger::logFormatted<INFO>("$", summary(reader.countLines(), total, counts.size(), elapsed));
}

void statWords(const XLineReaderDA &reader, unsigned show, int wordLen, const QString &delimiters)
{
    const unsigned long long start = getMicroseconds();
    std::map<QString, WordCounter> counts;
    unsigned long long total = 0;
    forEachLine(reader, [&](const QString &line) {
        XTokenizer tokens(line, delimiters, false, false);
        for (const QStringRef &token : tokens) {
            // Short tokens are dropped before they count anywhere, so wordLen also shifts the
            // percentages. With wordLen 3 and a space as delimiter, "to be seen" counts just
            // "seen", as 1 of 1.
            if (token.size() < wordLen)
                continue;
            // The token merely refers to the text of the line, so the map needs a string of its
            // own that outlives the line.
            const QString word = token.toString();
            const auto added = counts.try_emplace(word, WordCounter {word, 1});
            if (!added.second)
                ++added.first->second.counter;
            ++total;
        }
    });
    // Taken before ranking, so the time reported here leaves out the sorting, unlike in
    // statSymbols.
    const unsigned long long elapsed = getMicroseconds() - start;
    const auto ranked = ranking(counts);
    unsigned rank = 1;
    for (const WordCounter &record : ranked) {
        Logger::logFormatted<INFO>("$ - sym {$}", rank, record.toString(total));
        if (rank == show)
            break;
        ++rank;
    }
    Logger::logFormatted<INFO>("");
    Logger::logFormatted<INFO>("$", summary(reader.countLines(), total, counts.size(), elapsed));
}

int statCommand(Kernel &kernel)
{
    XTools::hideOrvShowState();
    Logger::setLogLevelSimple(SIMPLE_LOG_3);
    kernel.addMustHaveKeys(QStringLiteral("file,treat"));
    kernel.addOptionalKeys(QStringLiteral("lineLenMax,filterDelimiter,wordLen,show"));
    if (!kernel.checkKeys()) {
        showUsage();
        return 6;
    }
    const QString path = kernel.getStringExt(QStringLiteral("file"), QString());
    if (!fileExists(path)) {
        Logger::logFormatted<ERROR>("File '$' does not exist", path);
        return 4;
    }
    unsigned long long lineLenMax = lineLenMaxDefault;
    if (kernel.hasKey(QStringLiteral("lineLenMax")))
        lineLenMax = kernel.getULong(QStringLiteral("lineLenMax"), lineLenMaxDefault);
    // Two limits apply: a value above the accepted one ends the command, a value between the two
    // is lowered with a warning. So 3000000000 is refused, 1000000000 becomes 67108864, and the
    // default 1048576 passes unchanged.
    if (lineLenMax > lineLenMaxAccepted) {
        Logger::logFormatted<ERROR>("lineLenMax is too big, max is $ and we have here $",
                                    format1000(static_cast<long long>(lineLenMaxAccepted)),
                                    format1000(static_cast<long long>(lineLenMax)));
        return 6;
    }
    // The reader allocates a buffer of the whole line length: never gigabytes for one line.
    if (lineLenMax > lineLenMaxReader) {
        Logger::logFormatted<WARNING>("lineLenMax $ is capped to $ for the line reader",
                                      format1000(static_cast<long long>(lineLenMax)),
                                      format1000(static_cast<long long>(lineLenMaxReader)));
        lineLenMax = lineLenMaxReader;
    }
    // The default of 0 stands for no limit, both in the log line below and in the ranking loops.
    const unsigned show = kernel.getUInt(QStringLiteral("show"), 0);
    const unsigned wordLen = kernel.getUInt(QStringLiteral("wordLen"), 2);
    // One string serves both modes: as characters to skip for QChar and as the tokenizer's
    // delimiters for Word.
    const QString delimiters = kernel.hasKey(QStringLiteral("delim"))
        ? kernel.getString(QStringLiteral("delim"), QString())
        : XDelimiter::sDelimAll;
    const QString treat = kernel.getStringExt(QStringLiteral("treat"), QString());

    Logger::logFormatted<INFO>("");
    Logger::logFormatted<INFO>("will read: $", path);
    Logger::logFormatted<INFO>("max line length: $",
                               format1000(static_cast<long long>(lineLenMax)));
    Logger::logFormatted<INFO>("show: $", show == 0 ? QStringLiteral("all") : format1000(show));
    if (treat == QLatin1String("Word"))
        Logger::logFormatted<INFO>("wordLen '$'", QString::number(wordLen));
    Logger::logFormatted<INFO>("delim '$'", delimiters);
    Logger::logFormatted<INFO>("");

    XLineReaderDA reader;
    if (!reader.openFile(path, lineLenMax, true)) {
        Logger::logFormatted<ERROR>("problems with '$'", path);
        return 1;
    }
    if (treat == QLatin1String("Word")) {
        // Token sizes are int, so the unsigned wordLen is capped before the cast. Otherwise a
        // value such as 4000000000 would turn negative and let every token through; capped, it
        // becomes 2147483647.
        statWords(reader, show, int(qMin(wordLen, 0x7FFFFFFFu)), delimiters);
        return 0;
    }
    if (treat == QLatin1String("QChar")) {
        statSymbols(reader, show, delimiters);
        return 0;
    }
    // Reached for a treat value that names neither mode. The comparison is case sensitive, so
    // "word" ends here too, and an unreadable file is reported before a wrong mode.
    Logger::logFormatted<ERROR>("--treat must be QChar or Word");
    return 1;
}

} // namespace testOrvFinder::stat

namespace {

// Registered beside the GUI programs; the command itself needs only the command line.
const orv::TestGuiContextAdder
    statProgram([](orv::KernelGUI &kernel) { return testOrvFinder::stat::statCommand(kernel); },
                QStringLiteral("stat"), QString());

} // namespace
