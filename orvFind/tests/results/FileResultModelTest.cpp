/*
 * Fills the table model of the search results with three small files and checks what its cells
 * show, how its columns sort and what it returns for rows that do not exist. The model has two
 * modes, full results with their hit layers and plain file infos, and the Rows helper can fill it
 * in either. Calls that do not fit the mode or the row range are expected to log a line, which the
 * tests capture and compare. The last test checks the keys for sorting names against Qt's own
 * comparison without case.
 */
#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "ResultFile.h"
#include "TestDir.h"

#include "gui/results/FileResultModel.h"
#include "gui/results/NoCaseKey.h"

#include <QBrush>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using orv::find::XRam;
using orvFinder::FileResult;
using orvFinder::FileResultModel;

namespace {

// The value is not used; the initializer runs for its effect.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// Three files whose every key differs, and in an order that no key gives: name, size, date,
// hits and path all sort them differently.
struct Rows
{
    // The files are added as c, a, B, which is the order an unsorted model shows.
    Rows()
    {
        make("x/c.txt", 10, 2020, 2);
        make("y/a.txt", 1234567, 2022, 3);
        make("z/B.txt", 0, 2021, 1);
    }
    // Keeps every file twice, as a full result and as its bare file info, so both modes describe
    // the same files.
    void make(const char *name, qint64 size, int year, int hits)
    {
        const FileResult r = orvtest::writeResult(dir, name, size, year, hits);
        results.push_back(r);
        files.push_back(r.file_info);
    }
    // Passes copies of the vectors, so one Rows can fill a model more than once, as the tests that
    // switch from full to basic mode do.
    void fill(FileResultModel &m, bool basic)
    {
        // The results panel sets the five headers and the row count.
        m.setColumnCount(5);
        m.setRowCount(int(results.size()));
        if (basic)
            m.setResultsSimple(std::vector<QFileInfo>(files));
        else
            m.setResults(std::vector<FileResult>(results));
    }
    orvtest::TestDir dir;
    std::vector<FileResult> results;
    std::vector<QFileInfo> files;
};

// Joins the file names in row order with single spaces, so a whole sort order can be compared as
// one string.
std::string names(const FileResultModel &m)
{
    std::string out;
    for (int r = 0; r < m.rowCount(); ++r)
        out += (r ? " " : "") + m.fromRow(r).fileName().toStdString();
    return out;
}

QString text(const FileResultModel &m, int row, int column)
{
    return m.data(m.index(row, column)).toString();
}

} // namespace

TEST(FileResultModel, AFreshModelShowsNothing)
{
    FileResultModel m;
    EXPECT_FALSE(m.data(m.index(0, 0)).isValid());
    EXPECT_EQ(m.hits(), 0u);
    // Sorting without any rows has to be harmless and must not create any.
    m.sortColumn(0, true);
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(FileResultModel, CellsOfBothModes)
{
    Rows rows;
    FileResultModel m;
    rows.fill(m, false);
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(text(m, 0, 0), "c.txt");
    // Thousands are grouped with dots: 1234567 reads 1.234.567.
    EXPECT_EQ(text(m, 1, 1), "1.234.567");
    EXPECT_EQ(text(m, 2, 1), "0");
    // Rows passes only the year 2020; month, day and time come from writeResult.
    EXPECT_EQ(text(m, 0, 2), "2020/05/06 - 07:08");
    EXPECT_EQ(text(m, 1, 3), "3");
    // The path column shows the folder without the file name, here the subfolder x.
    EXPECT_EQ(text(m, 0, 4), rows.dir.file("x"));
    // The sum over all files: 2 + 3 + 1.
    EXPECT_EQ(m.hits(), 6u);
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        // Only the number columns, size and hits, carry an alignment, and only the name column has
        // an icon.
        EXPECT_EQ(m.data(m.index(0, c), Qt::TextAlignmentRole).isValid(), c == 1 || c == 3);
        EXPECT_EQ(m.data(m.index(0, c), Qt::DecorationRole).isValid(), c == 0);
        // Striped from row 0 on.
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(m.data(m.index(r, c), Qt::BackgroundRole).value<QBrush>(),
                      palette.brush(QPalette::Current,
                                    r % 2 == 0 ? QPalette::AlternateBase : QPalette::Base));
    }
    EXPECT_EQ(m.data(m.index(1, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    EXPECT_FALSE(m.data(m.index(3, 0)).isValid()) << "below the row count only";
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::ToolTipRole).isValid());
    // Files of one kind share one icon.
    EXPECT_EQ(m.data(m.index(0, 0), Qt::DecorationRole).value<QIcon>().cacheKey(),
              m.data(m.index(1, 0), Qt::DecorationRole).value<QIcon>().cacheKey());

    // Capturing starts after the checks of the full mode, so the list compared below holds just
    // what the basic mode logs.
    orvtest::LogCapture capture;
    rows.fill(m, true);
    EXPECT_TRUE(m.isBasic());
    EXPECT_EQ(text(m, 1, 0), "a.txt");
    // A basic row has no hits: asking for the text gives 0 and logs the first of the two expected
    // lines. The alignment query for the same cell adds none.
    EXPECT_EQ(text(m, 1, 3), "0");
    EXPECT_EQ(m.data(m.index(1, 3), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    // Logs the second expected line and still returns a usable 0.
    EXPECT_EQ(m.hits(), 0u);
    EXPECT_EQ(capture.stop(QStringLiteral("FileResultModel")),
              (std::vector<std::string> {"FileResultModel::data_simple, SHOULD NOT BE HERE",
                                         "FileResultModel::hits(), we are in basic mode !"}));
}

// A file whose marks reached the per-file cap has more hits than the table can count: its Hits
// cell says so; one just below the cap reads as it is.
TEST(FileResultModel, HitsAtTheMarkCapReadAsAtLeast)
{
    const int cap = int(orv::find::XContentFilter::maxMarksPerFile);
    orvtest::TestDir dir;
    std::vector<FileResult> results {orvtest::writeResult(dir, "below.txt", 10, 2020, cap - 1),
                                     orvtest::writeResult(dir, "capped.txt", 10, 2020, cap)};
    // The first file has cap - 1 marks plus this one hit, 99999 + 1 = 100000, and shows "100.000".
    // The second reaches the same number with marks alone and shows "100.000+", so the plus
    // depends on the marks and not on the total.
    results[0].layer.hitsWithoutMark = 1; // past 2 GiB: counted, not capped
    FileResultModel m;
    m.setColumnCount(5);
    m.setRowCount(2);
    m.setResults(std::move(results));
    EXPECT_EQ(text(m, 0, 3), "100.000");
    EXPECT_EQ(text(m, 1, 3), "100.000+");
}

TEST(FileResultModel, NineSorts)
{
    // The orders follow from the values in Rows: sizes 0, 10, 1234567 give B, c, a; years 2020,
    // 2021, 2022 give c, B, a; hits 1, 2, 3 give B, c, a; folders x, y, z give c, a, B. Names
    // compare without case, so B stands between a and c.
    const struct
    {
        bool basic;
        int column;
        bool ascending;
        const char *order;
    } cases[] = {
        {false, 0, true, "a.txt B.txt c.txt"},
        {false, 0, false, "c.txt B.txt a.txt"},
        {false, 1, true, "B.txt c.txt a.txt"},
        {false, 1, false, "a.txt c.txt B.txt"},
        {false, 2, true, "c.txt B.txt a.txt"},
        {false, 2, false, "a.txt B.txt c.txt"},
        {false, 3, true, "B.txt c.txt a.txt"},
        {false, 3, false, "a.txt c.txt B.txt"},
        {false, 4, true, "c.txt a.txt B.txt"},
        {false, 4, false, "B.txt a.txt c.txt"},
        {true, 0, true, "a.txt B.txt c.txt"},
        {true, 1, false, "a.txt c.txt B.txt"},
        {true, 2, true, "c.txt B.txt a.txt"},
        {true, 4, false, "B.txt a.txt c.txt"},
        // No hits in basic mode, no sixth column: the order stays.
        {true, 3, true, "c.txt a.txt B.txt"},
        {false, 5, true, "c.txt a.txt B.txt"},
        {false, -1, false, "c.txt a.txt B.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.basic ? "basic" : "full") << " column " << c.column
                                        << (c.ascending ? " up" : " down"));
        // Each case gets fresh rows and a fresh model, so the result depends on one sort alone and
        // not on the order an earlier case left behind.
        Rows rows;
        FileResultModel m;
        rows.fill(m, c.basic);
        m.sortColumn(c.column, c.ascending);
        EXPECT_EQ(names(m), c.order);
        if (!c.basic) {
            // Each record moves whole: the layer stays with its file.
            for (int r = 0; r < 3; ++r) {
                const FileResult &fr = m.fileResultFromRow(r);
                // The hit counts given in Rows: a.txt 3, c.txt 2, B.txt 1. A sort that moved the
                // file infos without their layers would fail here.
                const int expected = fr.file_info.fileName() == "a.txt" ? 3
                    : fr.file_info.fileName() == "c.txt"                ? 2
                                                                        : 1;
                EXPECT_EQ(int(fr.layer.size()), expected);
            }
        }
    }
    // Within one folder the path sort follows the names.
    orvtest::TestDir dir;
    FileResultModel m;
    m.setColumnCount(5);
    m.setRowCount(2);
    // Both files lie in one folder and b is added first, so only a comparison that goes on to the
    // name can put a in front.
    m.setResultsSimple({QFileInfo(dir.createFile("b.txt")), QFileInfo(dir.createFile("a.txt"))});
    m.sortColumn(4, true);
    EXPECT_EQ(names(m), "a.txt b.txt");
}

TEST(FileResultModel, RowsOutOfRange)
{
    Rows rows;
    FileResultModel m;
    rows.fill(m, false);
    orvtest::LogCapture capture;
    // Held as a reference so that later checks can compare addresses. It stays usable after the
    // model is refilled, because it refers to the shared empty record and not to a row.
    const FileResult &none = m.fileResultFromRow(-1);
    EXPECT_FALSE(none.layer.isValid());
    EXPECT_TRUE(none.file_info.filePath().isEmpty());
    EXPECT_EQ(&m.fileResultFromRow(3), &none) << "one shared empty record";
    EXPECT_TRUE(m.fromRow(m.rowCount()).filePath().isEmpty());
    // Row 0 exists after this, but a basic model has no full results to give, so the same empty
    // record comes back with a different message.
    rows.fill(m, true);
    EXPECT_EQ(&m.fileResultFromRow(0), &none);
    // The lines are compared in the order of the calls. The reads through none log nothing, since
    // they do not go through the model again.
    EXPECT_EQ(capture.stop(QStringLiteral("FileResultModel")),
              (std::vector<std::string> {
                  "FileResultModel::fileResultFromRow, row:-1, but rowCount():3",
                  "FileResultModel::fileResultFromRow, row:3, but rowCount():3",
                  "FileResultModel::fromRow, row:3, but rowCount():3",
                  "FileResultModel::fileResultFromRow, row:0 - BASIC MODE VORBIDDEN"}));
}

TEST(FileResultModel, NameKeysOrderAsQtComparesWithoutCase)
{
    // Letters of several scripts, their cases, foldings that change a character (K, the Kelvin
    // sign, sharp s, dotted I), characters beyond the first plane and lone surrogates.
    const std::vector<uint> alphabet {'a',     'A',     'b',     'B',    'k',    'K',   0x212A,
                                      0xDF,    0x1E9E,  0x130,   'i',    'I',    0x131, 0x3A3,
                                      0x3C3,   0x3C2,   0x416,   0x436,  '.',    '_',   '0',
                                      0x10400, 0x10428, 0x1F600, 0xD800, 0xDC00, 0xE9,  0xC9};
    // A fixed seed makes every run test the same pairs, so a failure can be repeated.
    std::mt19937 random(5);
    auto word = [&]() {
        QString w;
        // Zero to five characters, so empty words occur too, and short words make equal pairs and
        // common beginnings likely.
        const int n = int(random() % 6);
        for (int i = 0; i < n; ++i) {
            const uint c = alphabet[random() % alphabet.size()];
            // A character beyond the first plane needs two UTF-16 units: 0x10400 becomes 0xD801
            // and 0xDC00. The lone surrogates 0xD800 and 0xDC00 take the other branch and may form
            // a pair by chance when they fall side by side.
            if (c > 0xFFFF) {
                w += QChar(QChar::highSurrogate(c));
                w += QChar(QChar::lowSurrogate(c));
            } else {
                w += QChar(ushort(c));
            }
        }
        return w;
    };
    for (int i = 0; i < 20000; ++i) {
        const QString a = word();
        const QString b = word();
        const int qt = QString::compare(a, b, Qt::CaseInsensitive);
        // The keys are addressed in the order they were added: a is 0 and b is 1.
        orvFinder::NoCaseKeys keys;
        keys.add(a);
        keys.add(b);
        // less answers only one direction, so both are asked; when neither word is less, the two
        // count as equal.
        const int ours = keys.less(0, 1) ? -1 : (keys.less(1, 0) ? 1 : 0);
        // Only the sign of Qt's result has a meaning, so it is reduced to -1, 0 or 1 before the
        // comparison.
        ASSERT_EQ(ours, qt < 0 ? -1 : (qt > 0 ? 1 : 0))
            << a.toStdString() << " / " << b.toStdString();
    }
}
