/*
 * Reads a text file piece by piece, counts its UTF-16 code units or its words and renders the
 * counts as an HTML table. count_symbols and count_words share one path: walk_pieces feeds the
 * text to a counting callback, top_rows ranks and cuts the counts, and table_html writes them
 * between header_html and end_html. A failed read gives a page naming the file, a stopped one the
 * short break text. The only state shared between calls is the dark colour flag and the constant
 * break text.
 */
#include "gui/details/StatsReport.h"

#include <orv/ArrayTools.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/QtToString.h>
#include <orv/StringTools.h>
#include <orv/XLineReaderDA.h>
#include <orv/XStringStream.h>
#include <orv/XTokenizer.h>

#include <QDateTime>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>

namespace orvFinder {
namespace StatsReport {

namespace {

// Read on pool threads while the GUI thread may switch to the dark colours.
std::atomic<bool> &darkColors()
{
    static std::atomic<bool> dark {false};
    return dark;
}

// Keeps a read failure apart from a requested stop, since the callers answer the first with a
// problem page and the second with breakText.
enum class Walk { Done, Failed, Stopped };

// Hands each piece of the file's lines to piece, counting the lines by their ends. An empty file
// has no lines: the reader refuses it, so its size is looked at first.
Walk walk_pieces(const orv::XStopCheck &stopped, const QFileInfo &file, quint64 &lines,
                 const std::function<bool(const QString &)> &piece)
{
    // Reset first, so the caller has a valid count on each way out, also for a failed or empty
    // file.
    lines = 0;
    QFileInfo fi(file);
    // QFileInfo caches what it read; without the refresh a file that has grown or been emptied
    // since would be judged by its old size.
    fi.refresh();
    if (fi.isFile() && fi.size() == 0)
        return Walk::Done;
    orv::XLineReaderDA reader;
    if (fi.fileName().isEmpty() || !reader.openFile(fi, maxPieceBytes, true))
        return Walk::Failed;
    // The reader gets the check as well, so that a stop also takes effect while it is still
    // gathering the line records.
    if (stopped)
        reader.setStopCheck(stopped);
    const std::vector<orv::XLineInfo> &records = reader.lineInfos();
    // Tested before the loop, so that records from an interrupted read are not counted as if they
    // were the whole file.
    if (reader.wasStopped())
        return Walk::Stopped;
    for (const orv::XLineInfo &li : records) {
        if (stopped && stopped())
            return Walk::Stopped;
        // Counts flagged line ends and not records, as one long line can be handed over in several
        // pieces.
        if (li.flagLF)
            ++lines;
        // A callback ends the walk by returning false, which is reported as a stop and not as a
        // failure.
        if (!piece(reader.lineAt(li)))
            return Walk::Stopped;
    }
    return Walk::Done;
}

QString problems_page(const QString &start, const QFileInfo &file)
{
    // Escaped after formatting, so a < or & in the path shows as text. The page is closed here;
    // callers return it as it is.
    return start + QStringLiteral("<p>")
        + orv::xprintF("Problems with '$'", orv::qt::toString(file)).toHtmlEscaped()
        + QStringLiteral("</p>") + end_html();
}

double share(quint64 count, quint64 total)
{
    // 3 of 12 gives 25.0; a file with nothing counted gives 0 instead of a division by zero.
    return total == 0 ? 0.0 : double(count) / double(total) * 100.0;
}

// The rows of the countShow highest counts (0: all), highest first; equal counts keep the order
// of the keys.
template<typename Key>
std::vector<StatsRow> top_rows(std::vector<std::pair<Key, quint64>> pairs, unsigned countShow,
                               quint64 total, const std::function<StatsRow(const Key &)> &row)
{
    // The callers pass pairs in ascending key order, which the stable sort keeps for ties: a:5,
    // b:7, c:5 becomes b, a, c, and a countShow of 2 then leaves b and a.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    if (countShow != 0 && pairs.size() > countShow)
        pairs.resize(countShow);
    std::vector<StatsRow> rows;
    rows.reserve(pairs.size());
    for (const auto &p : pairs) {
        // The row callback fills only the text and bytes; count and percentage are set here.
        StatsRow r = row(p.first);
        r.count = p.second;
        // The share is taken of everything counted, not of the rows kept, so a shortened table may
        // add up to less than 100.
        r.percentage = share(p.second, total);
        rows.push_back(std::move(r));
    }
    return rows;
}

QString summary(quint64 lines, quint64 total, quint64 unique, unsigned long long us)
{
    return orv::xprintF("read $ lines, found $ symbols, $ are unique ( in $ sec)\n",
                        orv::format1000((long long)lines), orv::format1000((long long)total),
                        orv::format1000((long long)unique), orv::formatMicrosecond_as_Sec(us));
}

const QString &breakText()
{
    static const QString text = QStringLiteral("break!");
    return text;
}

} // namespace

QColor background()
{
    return darkColors().load() ? QColor(Qt::black) : QColor(222, 222, 222);
}

QColor foreground()
{
    return darkColors().load() ? QColor(Qt::white) : QColor(Qt::black);
}

void use_dark_colors()
{
    // Nothing here sets the flag back, so the dark colours last for the rest of the process.
    darkColors().store(true);
}

QString count_symbols(const orv::XStopCheck &stopped, const QFileInfo &file, unsigned countShow,
                      const QString &excluded)
{
    const QString start = header_html() + file_html(file) + QStringLiteral("<hr/>\n");
    // One counter for each possible 16-bit code unit, so any QChar indexes both tables without a
    // range check.
    std::vector<quint64> counts(0x10000, 0);
    std::vector<bool> skip(0x10000, false);
    for (const QChar c : excluded)
        skip[c.unicode()] = true;
    quint64 total = 0;
    quint64 lines = 0;
    const unsigned long long t0 = orv::getMicroseconds();
    // The callback has no stop check of its own: walk_pieces asks before each piece, and the
    // reader is given maxPieceBytes as the limit for one.
    const Walk walk = walk_pieces(stopped, file, lines, [&](const QString &piece) {
        for (const QChar c : piece) {
            const ushort u = c.unicode();
            if (!skip[u]) {
                ++counts[u];
                ++total;
            }
        }
        return true;
    });
    if (walk == Walk::Failed)
        return problems_page(start, file);
    if (walk == Walk::Stopped)
        return breakText();
    // Taken before sorting and rendering, so the reported time leaves them out.
    const unsigned long long t1 = orv::getMicroseconds();
    orv::Logger::logFormatted<orv::INFO>("");

    std::vector<std::pair<ushort, quint64>> pairs;
    // Going up through the code units yields the key order that top_rows keeps for equal counts.
    for (size_t u = 0; u < counts.size(); ++u)
        if (counts[u] != 0)
            pairs.emplace_back(ushort(u), counts[u]);
    // Read before pairs is moved away, and before the cut, so it counts all distinct characters
    // and not just the rows shown.
    const quint64 unique = pairs.size();
    const std::vector<StatsRow> rows =
        top_rows<ushort>(std::move(pairs), countShow, total, [](const ushort &u) {
            const QString text {QChar(u)};
            return StatsRow {text, 0, 0,
                             orv::ArrayTools::qByteArray_to_hex_string(text.toUtf8(), 50, 5, 0)};
        });
    return start + summary(lines, total, unique, t1 - t0) + QStringLiteral("<hr/>\n")
        + table_html(rows, true) + end_html();
}

QString count_words(const orv::XStopCheck &stopped, const QFileInfo &file, unsigned countShow,
                    unsigned minLength, const QString &delimiters)
{
    const unsigned long long t0 = orv::getMicroseconds();
    const QString start = header_html() + file_html(file) + QStringLiteral("<hr/>\n");
    // An ordered map, so that words with equal counts come out in the order of QString comparison.
    std::map<QString, quint64> counts;
    quint64 total = 0;
    quint64 lines = 0;
    orv::XTokenizer tokenizer;
    const Walk walk = walk_pieces(stopped, file, lines, [&](const QString &piece) {
        // The tokenizer is reused from piece to piece; a word never joins the end of one piece
        // with the start of the next.
        tokenizer.buildToken(piece, delimiters, false, false);
        unsigned n = 0;
        for (const QStringRef &token : tokenizer) {
            // A piece of short words is a long loop of its own.
            if ((++n & 0xFFF) == 0 && stopped && stopped())
                return false;
            // Length is in UTF-16 code units. Empty tokens are dropped separately, since a
            // minLength of 0 would let them through.
            if (unsigned(token.size()) < minLength || token.isEmpty())
                continue;
            // A QStringRef does not own its characters, so the key has to be a copy that outlives
            // the piece.
            ++counts[token.toString()];
            ++total;
        }
        return true;
    });
    if (walk == Walk::Failed)
        return problems_page(start, file);
    if (walk == Walk::Stopped)
        return breakText();
    const unsigned long long t1 = orv::getMicroseconds();

    std::vector<std::pair<QString, quint64>> pairs(counts.begin(), counts.end());
    const quint64 unique = pairs.size();
    const std::vector<StatsRow> rows =
        top_rows<QString>(std::move(pairs), countShow, total, [](const QString &word) {
            // table_html leaves out the bytes column for words, so this placeholder is not shown.
            return StatsRow {word, 0, 0, QStringLiteral("---")};
        });
    orv::Logger::logFormatted<orv::INFO>("");
    return start + summary(lines, total, unique, t1 - t0) + QStringLiteral("<hr/>\n")
        + table_html(rows, false) + end_html();
}

QString header_html()
{
    QString page;
    QTextStream out(&page);
    out << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
        << "<html>\n"
        << "<head>\n"
        << "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"/>\n"
        << "<title>Statistics</title>\n"
        << "</head>\n"
        << orv::xprintF("<body style=\"background-color:$;color:$;\">\n", background().name(),
                        foreground().name());
    // The stream buffers its output, and the return value is made before the stream is destroyed;
    // without the flush text could be missing.
    out.flush();
    return page;
}

QString file_html(const QFileInfo &file)
{
    // Inserts both strings as they are, so a value that may hold markup characters has to be
    // escaped by the caller.
    const auto row = [](const QString &label, const QString &value) {
        return QStringLiteral("<tr><td style=\"padding-right:20px;padding-left:20px;\">") + label
            + QStringLiteral("</td><td>") + value + QStringLiteral("</td></tr>");
    };
    // The file as it is now: what a search saw of it may be another file since.
    QFileInfo now(file);
    now.refresh();
    // No file yet: no time (Qt warns about an empty name).
    const QDateTime modified = now.filePath().isEmpty() ? QDateTime() : now.lastModified();
    // An invalid time formats to empty strings, so a missing file shows only the dash.
    const QString when = modified.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" - ")
        + modified.toString(QStringLiteral("hh:mm"));
    const QString size = orv::format1000(now.size()) + QStringLiteral(" bytes  ~")
        + orv::formatBytes(double(now.size()));
    return QStringLiteral("<h2>\"") + now.absoluteFilePath().toHtmlEscaped()
        + QStringLiteral("\"</h2><h3><table>") + row(QStringLiteral("Timestamp:"), when)
        + row(QStringLiteral("Size:"), size.toHtmlEscaped()) + QStringLiteral("</table></h3>");
}

QString end_html()
{
    return QStringLiteral("</body>\n</html>\n");
}

// The caller's withBytes adds the fifth column to the heading and to each row alike, which keeps
// them aligned.
QString table_html(const std::vector<StatsRow> &rows, bool withBytes)
{
    const auto cell = [](const QString &text) {
        return QStringLiteral("<td style='text-align:center;'>") + text + QStringLiteral("</td>");
    };
    QString page;
    QTextStream out(&page);
    out << "<table width = '100%' style='border: 1px solid black'><tr>"
        << "<th>Number</th>" << (withBytes ? "<th>Char</th>" : "<th>Word</th>")
        << "<th>Count</th><th>Percentage</th>";
    if (withBytes)
        out << "<th>Bytes</th>";
    out << "</tr>";
    quint64 number = 0;
    for (const StatsRow &r : rows) {
        // Numbering starts at 1. Only the text and bytes need escaping; the other cells are
        // formatted numbers.
        out << "<tr>" << cell(QString::number(++number)) << cell(escape_text(r.text))
            << cell(QString::number(r.count)) << cell(percentage_text(r.percentage));
        if (withBytes)
            out << cell(escape_text(r.bytes));
        out << "</tr>";
    }
    out << "</table>";
    out.flush();
    return page;
}

QString empty_page(const QFileInfo &file)
{
    return header_html() + file_html(file) + end_html();
}

QString stopped_page(const QFileInfo &file)
{
    return header_html() + file_html(file)
        + QStringLiteral("<hr/>\n<br/>\n<h3>Generating Statistics Stopped</h3>\n") + end_html();
}

QString percentage_text(double percentage)
{
    // QString::asprintf formats in the C locale whatever LC_NUMERIC says.
    QString text = QString::asprintf("%2.3f ", percentage);
    // 5.25 becomes "5.250 " with the point at index 1 and is padded to "05.250 "; 12.5 has it at
    // index 2 and stays "12.500 ".
    if (text.indexOf(QLatin1Char('.')) == 1)
        text.prepend(QLatin1Char('0'));
    return text;
}

QString escape_text(const QString &text)
{
    return orv::encode_entities(text, QStringLiteral("<>&\""));
}

} // namespace StatsReport
} // namespace orvFinder
