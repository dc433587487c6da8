// The statistics pages: exact table rows and summary lines of small files, the order of equal
// counts, escaping, the empty and the missing file, long lines cut into pieces, and the
// percentages in every locale.
#include "TestDir.h"

#include "gui/details/StatsReport.h"

#include <orv/XTokenizer.h>

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace StatsReport = orvFinder::StatsReport;
using orvFinder::StatsRow;

namespace {

QString cell(const QString &text)
{
    return "<td style='text-align:center;'>" + text + "</td>";
}

// One table row as the page writes it; bytes empty for a word row.
QString row(int number, const QString &text, int count, const QString &percent,
            const QString &bytes = QString())
{
    QString r = "<tr>" + cell(QString::number(number)) + cell(text) + cell(QString::number(count))
        + cell(percent);
    if (!bytes.isEmpty())
        r += cell(bytes);
    return r + "</tr>";
}

const QString headerChars = "<tr><th>Number</th><th>Char</th><th>Count</th><th>Percentage</th>"
                            "<th>Bytes</th></tr>";
const QString headerWords =
    "<tr><th>Number</th><th>Word</th><th>Count</th><th>Percentage</th></tr>";

// The whole table as the page writes it: one run of tags, no line breaks.
QString wholeTable(bool withBytes, const QString &rows)
{
    return "<table width = '100%' style='border: 1px solid black'>"
        + (withBytes ? headerChars : headerWords) + rows + "</table>";
}

// The end of a report: the rule after the summary line, the table and the page end.
QString tailOf(const QString &page)
{
    const int a = page.lastIndexOf("<hr/>\n");
    return a < 0 ? QString() : page.mid(a);
}

QString tail(bool withBytes, const QString &rows)
{
    return "<hr/>\n" + wholeTable(withBytes, rows) + "</body>\n</html>\n";
}

// The summary line without its time.
QString summaryOf(const QString &page)
{
    const QRegularExpressionMatch m =
        QRegularExpression("read [^\n]* unique \\( in [0-9,.]+ sec\\)\n").match(page);
    if (!m.hasMatch())
        return QString();
    QString s = m.captured(0);
    return s.left(s.indexOf(" ( in "));
}

QString symbols(const QString &path, unsigned show = 0)
{
    return StatsReport::count_symbols(nullptr, QFileInfo(path), show, orv::XDelimiter::sDelimAll);
}

QString words(const QString &path, unsigned minLength, unsigned show = 0)
{
    return StatsReport::count_words(nullptr, QFileInfo(path), show, minLength,
                                    orv::XDelimiter::sDelimAll);
}

struct Case
{
    const char *name;
    QByteArray contents;
    unsigned length; // 1: characters, else words of at least this length
    unsigned show;
    QString summary;
    QString table; // rows after the header
};

std::vector<Case> cases()
{
    return {
        // The three rows of a, b, c, a; 50 % and 25 % with their blank.
        {"abca", "abca", 1, 50, "read 1 lines, found 4 symbols, 3 are unique",
         row(1, "a", 2, "50.000 ", "61") + row(2, "b", 1, "25.000 ", "62")
             + row(3, "c", 1, "25.000 ", "63")},
        // Blanks, tabs and punctuation of the delimiter set are never counted.
        {"delimiters", "x \t,.;:!?()x", 1, 0, "read 1 lines, found 2 symbols, 1 are unique",
         row(1, "x", 2, "100.000 ", "78")},
        // Above code 128: a character reference, its UTF-8 bytes in the last column.
        {"umlaut",
         "\xC3\xA4"
         "a",
         1, 0, "read 1 lines, found 2 symbols, 2 are unique",
         row(1, "a", 1, "50.000 ", "61") + row(2, "&#228;", 1, "50.000 ", "C3 A4")},
        // Below 10 % a leading zero: 1 of 20 is 05.000.
        {"fivePercent", "abbbbbbbbbbbbbbbbbbb", 1, 0,
         "read 1 lines, found 20 symbols, 2 are unique",
         row(1, "b", 19, "95.000 ", "62") + row(2, "a", 1, "05.000 ", "61")},
        // Word length 3: an is ignored, equal counts in ascending word order.
        {"words", "an, ant, the, ants", 3, 0, "read 1 lines, found 3 symbols, 3 are unique",
         row(1, "ant", 1, "33.333 ") + row(2, "ants", 1, "33.333 ") + row(3, "the", 1, "33.333 ")},
        // Ant and ant count apart; the more frequent word first.
        {"wordCase", "ant Ant ant\nant", 3, 0, "read 2 lines, found 4 symbols, 2 are unique",
         row(1, "ant", 3, "75.000 ") + row(2, "Ant", 1, "25.000 ")},
        // A show count of 2: the two most frequent rows only.
        {"showTwo", "aaabbc", 1, 2, "read 1 lines, found 6 symbols, 3 are unique",
         row(1, "a", 3, "50.000 ", "61") + row(2, "b", 2, "33.333 ", "62")},
        // An empty file: 0 lines and a table with its header row only.
        {"empty", "", 1, 0, "read 0 lines, found 0 symbols, 0 are unique", QString()},
        {"emptyWords", "", 3, 0, "read 0 lines, found 0 symbols, 0 are unique", QString()},
        // Lines by their ends, CR-LF as LF; a last line without an end counts.
        {"lines", "ab\r\nab\nab", 1, 0, "read 3 lines, found 6 symbols, 2 are unique",
         row(1, "a", 3, "50.000 ", "61") + row(2, "b", 3, "50.000 ", "62")},
    };
}

} // namespace

TEST(StatsReport, CasesGiveExactRowsAndSummaries)
{
    orvtest::TestDir dir;
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        const QString path = dir.createFile(QString(c.name) + ".txt", c.contents);
        ASSERT_FALSE(path.isEmpty());
        const QString page = c.length == 1 ? symbols(path, c.show) : words(path, c.length, c.show);
        EXPECT_EQ(summaryOf(page).toStdString(), c.summary.toStdString());
        EXPECT_EQ(tailOf(page).toStdString(), tail(c.length == 1, c.table).toStdString());
    }
}

TEST(StatsReport, PercentagesHaveTwoIntegralDigitsAndATrailingBlank)
{
    const std::vector<std::pair<double, const char *>> table = {
        {50, "50.000 "},   {5, "05.000 "}, {0.5, "00.500 "},
        {100, "100.000 "}, {0, "00.000 "}, {33.3333, "33.333 "}};
    for (const auto &t : table)
        EXPECT_EQ(StatsReport::percentage_text(t.first).toStdString(), t.second);
}

// The whole table in the C form also when the process runs in German (run again by CTest with
// LC_ALL=de_DE.UTF-8 from the start).
TEST(StatsReport, TableUnderGermanLocaleKeepsThePoint)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const QLocale localeBefore;
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not installed";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    orvtest::TestDir dir;
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        const QString path = dir.createFile(QString(c.name) + ".txt", c.contents);
        const QString page = c.length == 1 ? symbols(path, c.show) : words(path, c.length, c.show);
        EXPECT_EQ(tailOf(page).toStdString(), tail(c.length == 1, c.table).toStdString());
    }
    EXPECT_EQ(StatsReport::percentage_text(50).toStdString(), "50.000 ");
    std::setlocale(LC_ALL, before.c_str());
    QLocale::setDefault(localeBefore);
}

TEST(StatsReport, EnvironmentLocaleIsTheOneAsked)
{
    // Under the CTest run with LC_ALL set, the C library took it at start: the case above then
    // ran with printf's decimal comma in effect.
    const QByteArray asked = qgetenv("LC_ALL");
    if (asked.isEmpty())
        GTEST_SKIP() << "LC_ALL not set";
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), asked.toStdString());
    EXPECT_EQ(QString::asprintf("%2.3f ", 50.0).toStdString(), "50.000 ");
    EXPECT_EQ(std::string(QByteArray::number(50.0, 'f', 3)), "50.000");
}

TEST(StatsReport, TextsAndPathsAreEscaped)
{
    const std::vector<StatsRow> rows = {{"<b>&\"x\"", 1, 100, "---"}};
    EXPECT_EQ(
        StatsReport::table_html(rows, false).toStdString(),
        wholeTable(false, row(1, "&#60;b&#62;&#38;&#34;x&#34;", 1, "100.000 ")).toStdString());
    const std::vector<StatsRow> charRows = {{"\u00e4", 3, 5, "C3 A4"}, {"<", 1, 0.5, "3C"}};
    EXPECT_EQ(
        StatsReport::table_html(charRows, true).toStdString(),
        wholeTable(true,
                   row(1, "&#228;", 3, "05.000 ", "C3 A4") + row(2, "&#60;", 1, "00.500 ", "3C"))
            .toStdString());

    orvtest::TestDir dir;
    const QString path = dir.createFile("<b>&\"/a.txt", "abc");
    ASSERT_FALSE(path.isEmpty());
    const QString page = symbols(path);
    EXPECT_FALSE(page.contains("<b>&"));
    EXPECT_TRUE(page.contains("&lt;b&gt;&amp;&quot;/a.txt")) << page.toStdString();
}

TEST(StatsReport, MissingFileGivesTheProblemsPage)
{
    orvtest::TestDir dir;
    for (const QString &path : {dir.file("missing.txt"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        for (const QString &page : {symbols(path), words(path, 3)}) {
            EXPECT_TRUE(page.contains("<p>Problems with '")) << page.toStdString();
            EXPECT_FALSE(page.contains("<table width"));
            EXPECT_TRUE(page.endsWith("</body>\n</html>\n"));
        }
    }
}

TEST(StatsReport, PageStartAndFileBlock)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("four.txt", "abca");
    const QString page = symbols(path);
    EXPECT_TRUE(page.startsWith(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<html>\n<head>\n"));
    EXPECT_TRUE(page.contains("<title>Statistics</title>\n"));
    EXPECT_TRUE(page.contains("<body style=\"background-color:#dedede;color:#000000;\">\n"));
    // The file block is one run of tags, without line breaks, right before the rule.
    const QString td = "<td style=\"padding-right:20px;padding-left:20px;\">";
    const QString block = "<h2>\"" + QFileInfo(path).absoluteFilePath() + "\"</h2><h3><table><tr>"
        + td + "Timestamp:</td><td>" + QFileInfo(path).lastModified().toString("yyyy/MM/dd - hh:mm")
        + "</td></tr><tr>" + td + "Size:</td><td>4 bytes  ~0.00 KB</td></tr></table></h3>";
    EXPECT_EQ(StatsReport::file_html(QFileInfo(path)).toStdString(), block.toStdString());
    EXPECT_TRUE(page.contains(block + "<hr/>\n")) << page.toStdString();
}

// A line longer than a piece is counted piece by piece and still counts as one line; a word
// across a cut counts once per piece.
TEST(StatsReport, LongLineCountsAsOneLine)
{
    orvtest::TestDir dir;
    const int n = int(StatsReport::maxPieceBytes) * 3 + 17;
    const QString path = dir.createFile("long.txt", QByteArray(n, 'a') + "\nbb");
    const QString page = symbols(path);
    EXPECT_EQ(summaryOf(page).toStdString(), "read 2 lines, found 3.145.747 symbols, 2 are unique");
    const QString wordPage = words(path, 2);
    EXPECT_EQ(summaryOf(wordPage).toStdString(), "read 2 lines, found 5 symbols, 3 are unique");
}

TEST(StatsReport, StopGivesBreak)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("a.txt", "abc abc");
    const orv::XStopCheck stopped = [] {
        return true;
    };
    EXPECT_EQ(StatsReport::count_symbols(stopped, QFileInfo(path), 0, orv::XDelimiter::sDelimAll)
                  .toStdString(),
              "break!");
    EXPECT_EQ(StatsReport::count_words(stopped, QFileInfo(path), 0, 3, orv::XDelimiter::sDelimAll)
                  .toStdString(),
              "break!");
}

// Inside one long line the stop is asked at least once per piece: a check that says stop at its
// third question ends the count of a line of eight pieces, for characters and for words.
TEST(StatsReport, StopIsAskedWithinOneLongLine)
{
    orvtest::TestDir dir;
    QByteArray line;
    while (line.size() < int(StatsReport::maxPieceBytes) * 8)
        line += "lorem ipsum dolor sit amet ";
    const QString path = dir.createFile("line.txt", line);
    for (unsigned length : {1u, 3u}) {
        SCOPED_TRACE(length);
        int asked = 0;
        const orv::XStopCheck stopped = [&asked] {
            return ++asked >= 3;
        };
        const QString page = length == 1
            ? StatsReport::count_symbols(stopped, QFileInfo(path), 0, orv::XDelimiter::sDelimAll)
            : StatsReport::count_words(stopped, QFileInfo(path), 0, length,
                                       orv::XDelimiter::sDelimAll);
        EXPECT_EQ(page.toStdString(), "break!");
        EXPECT_GE(asked, 3);
    }
}
