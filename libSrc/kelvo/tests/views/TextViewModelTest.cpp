/*
 * Checks how text from a file or from strings is cut into rows and how byte positions are mapped
 * back to those rows. Most tests write chosen bytes to a temporary directory, open them as a file
 * model and compare rows, text and log lines with expected values. Two independent references are
 * used: a plain walk over the row table for position look-ups, and a separate line reader for the
 * rows themselves. Some tests cut rows on a second thread and join it before they touch the
 * result. The limit on shown bytes is shared by all file models, so the test that lowers it also
 * restores it.
 */
#include "LogRecorder.h"
#include "TestDir.h"

#include <orv/XLineReaderDA.h>
#include <orv/XTextViewModel.h>

#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using orv::XLineInfo;
using orv::viewText::XTextViewModel_File;
using orv::viewText::XTextViewModel_Generated;

namespace {

using FileModel = std::unique_ptr<XTextViewModel_File>;

// The counter gives each file its own name, so one test can open several in the same directory.
// The caller owns the returned model, which is null when the file cannot be opened.
FileModel openModel(const orvtest::TestDir &dir, const QByteArray &bytes)
{
    static int n = 0;
    const QString path = dir.createFile(QStringLiteral("t%1.txt").arg(++n), bytes);
    return FileModel(XTextViewModel_File::openFile(path));
}

// The first row whose piece holds pos with both ends included: the plain walk over every row.
int walkRow(const std::vector<XLineInfo> &rows, quint64 pos)
{
    // Rows are tried in order, so a position shared by two pieces goes to the earlier one. For
    // "one\ntwo" the rows cover 0 to 3 and 4 to 7. An empty row covers just its own start.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].posMemory <= pos && pos <= rows[i].posMemory + rows[i].length)
            return int(i);
    }
    return -1;
}

bool sameRows(const std::vector<XLineInfo> &a, const std::vector<XLineInfo> &b)
{
    // The sizes are compared first, so the loop can use one index for both vectors.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].posMemory != b[i].posMemory || a[i].length != b[i].length
            || a[i].lineNr != b[i].lineNr || a[i].subLine != b[i].subLine)
            return false;
    }
    return true;
}

} // namespace

TEST(TextViewModel, FileRowsLinesAndBytes)
{
    orvtest::TestDir dir;
    const FileModel m = openModel(dir, "one\ntwo\nthree\n");
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->isFileModel());
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->countRealLines(), 3);
    EXPECT_EQ(m->bytesCount(), int(m->lineInfoAt(2).posMemory + m->lineInfoAt(2).length));
    // The count runs to the end of the last row and leaves out its line end: 3 + 1 + 3 + 1 + 5 =
    // 13. The memory size checked below includes that last byte and is 14.
    EXPECT_EQ(m->bytesCount(), 13);
    EXPECT_EQ(m->stringAtRow(1), QStringLiteral("two"));
    EXPECT_EQ(m->data(m->index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("three"));
    EXPECT_FALSE(m->data(m->index(2, 0), Qt::ToolTipRole).isValid());
    // The second argument is an end position and not a length: bytes 4 to 10 are returned and byte
    // 11 is left out.
    EXPECT_EQ(m->midString(4, 11), QStringLiteral("two\nthr"));
    EXPECT_EQ(m->longestLine(), 5u);
    EXPECT_EQ(m->memSize(), 14u);
    EXPECT_EQ(m->file_to_screen(2), 2);
}

TEST(TextViewModel, LongLineIsThreeRowsOfOneParagraph)
{
    orvtest::TestDir dir;
    // Running with and without a line in front shifts the first row and the line number by one, so
    // an answer that only works for row 0 fails.
    for (const QByteArray &before : {QByteArray(), QByteArray("first\n")}) {
        SCOPED_TRACE(before.isEmpty() ? "long line first" : "long line second");
        const FileModel m = openModel(dir, before + QByteArray(150000, 'a') + "\nend\n");
        ASSERT_TRUE(m);
        const int first = before.isEmpty() ? 0 : 1;
        // The 150,000 bytes become pieces of 65,536, 65,536 and 18,928. Together with the row
        // "end" that makes four rows after the optional first one.
        ASSERT_EQ(m->rowCount(), first + 4);
        for (int r = first; r < first + 3; ++r)
            EXPECT_EQ(m->lineInfoAt(unsigned(r)).lineNr, unsigned(first));
        for (int r = first; r < first + 3; ++r) {
            // Whichever piece is asked, the answer lists the whole paragraph. The entries are
            // pointers into the model's own row table, which is why addresses are compared below.
            const auto para = m->paragraphLineInfosAt(unsigned(r));
            ASSERT_EQ(para.size(), 3u);
            EXPECT_EQ(para.front(), &m->lineInfoAt(unsigned(first)));
            EXPECT_EQ(para.back(), &m->lineInfoAt(unsigned(first + 2)));
        }
        // The middle piece's character 5 is character 65,536 + 5 of the line.
        int rel = 5;
        // The last argument goes in as an offset within the piece and comes back as an offset
        // within the whole line.
        const QString line = m->paragraphAtRow(first + 1, m->lineInfoAt(unsigned(first + 1)), rel);
        EXPECT_EQ(line.length(), 150000);
        EXPECT_EQ(rel, 65536 + 5);
        EXPECT_EQ(m->countRealLines(), first + 2);
    }
}

TEST(TextViewModel, PositionLookupsFollowTheWalk)
{
    // Empty lines, CR line ends, a line cut into pieces and no line end at the close.
    orvtest::TestDir dir;
    const FileModel m =
        openModel(dir, QByteArray("ab\n\n\r\ncd\r\n") + QByteArray(70000, 'x') + "\n\nlast");
    ASSERT_TRUE(m);
    const std::vector<XLineInfo> &rows = m->lineInfos();
    // The loop runs two positions past the end of the last row, where the walk gives -1 and the
    // model must return an invalid record.
    for (quint64 pos = 0; pos < quint64(m->bytesCount()) + 3; ++pos) {
        const int expected = walkRow(rows, pos);
        ASSERT_EQ(m->logicalRow(unsigned(pos)), expected) << "pos " << pos;
        const XLineInfo &li = m->lineInfoFromRamPos(unsigned(pos));
        if (expected < 0)
            ASSERT_FALSE(li.isValid()) << "pos " << pos;
        else
            ASSERT_EQ(&li, &rows[size_t(expected)]) << "pos " << pos;
    }
    // The boundary of two pieces belongs to the earlier one.
    const XLineInfo &piece = m->lineInfoAt(4);
    // Row 4 is the first 65,536 bytes of the x line, after "ab", two empty rows and "cd". Its end
    // is also the start of row 5.
    EXPECT_EQ(m->logicalRow(unsigned(piece.posMemory + piece.length)), 4);
}

TEST(TextViewModel, OutOfRangeAndClosed)
{
    orvtest::TestDir dir;
    orvtest::LogCapture log;
    const FileModel m = openModel(dir, "abc\n");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->stringAtRow(-1), QString());
    EXPECT_EQ(m->stringAtRow(1), QString());
    EXPECT_FALSE(m->lineInfoAt(7).isValid());
    EXPECT_EQ(m->file_to_screen(7), -1);
    EXPECT_TRUE(m->paragraphLineInfosAt(7).empty());

    XTextViewModel_Generated g;
    EXPECT_FALSE(g.isFileModel());
    // Until strings are set, this model makes up a text from the row number, even for a negative
    // one.
    EXPECT_EQ(g.stringAtRow(-1), QStringLiteral("GENERATED TEXT, row:-1"));
    EXPECT_EQ(g.logicalRow(0), -1);
    // In UTF-8 the strings take 2 and 3 bytes, so they cover 0 to 2 and 2 to 5, and position 6
    // belongs to neither. The longest line is still 2, because it counts characters here.
    g.setArrayString({QStringLiteral("ab"), QStringLiteral("\u00e4c")});
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.longestLine(), 2u);
    // Strings follow each other without separator bytes; both ends belong to a string.
    EXPECT_EQ(g.logicalRow(2), 0);
    EXPECT_EQ(g.logicalRow(5), 1);
    EXPECT_EQ(g.logicalRow(6), -1);
    EXPECT_TRUE(g.reset(10));
    EXPECT_EQ(g.file_to_screen(0), -1);

    m->closeFile();
    // With the file closed there is nothing left to cut, so reset reports failure, logs a line and
    // leaves no rows.
    EXPECT_FALSE(m->reset(100));
    EXPECT_EQ(m->rowCount(), 0);
    const auto lines = log.stop();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "XTextViewModel_File::stringAtRow, row <0 || row >= reader.size()"),
              2);
    EXPECT_TRUE(orvtest::anyLineContains(lines, "XTextViewModel_File::reset_thumb"));
}

TEST(TextViewModel, TextOfFileAndOfString)
{
    orvtest::TestDir dir;
    QByteArray hundred;
    for (int i = 0; i < 100; ++i)
        hundred += char('a' + i % 26);
    orvtest::LogCapture log;
    const FileModel f = openModel(dir, hundred);
    ASSERT_TRUE(f);
    // The limit applies to a model opened from a file: 10 of its 100 bytes come back and the cut
    // is logged. The same call on a model made from a string, below, returns all 100 characters.
    EXPECT_EQ(f->get_text(10), QString::fromLatin1(hundred.left(10)));
    const FileModel s(XTextViewModel_File::fromString(QString::fromLatin1(hundred)));
    EXPECT_EQ(s->get_text(10), QString::fromLatin1(hundred));
    EXPECT_EQ(s->rowCount(), 1);
    XTextViewModel_Generated g;
    EXPECT_EQ(g.get_text(10), QString());
    const auto lines = log.stop();
    EXPECT_TRUE(orvtest::anyLineContains(
        lines, "XTextViewModel::get_text, sz > sizeLimit, set limit to:10"));
    EXPECT_TRUE(orvtest::anyLineContains(
        lines, "XTextViewModel::get_text, pMem == nullptr, sz:0, return empty string !"));
}

TEST(TextViewModel, BadInputGivesRowsNotFaults)
{
    orvtest::TestDir dir;
    const struct
    {
        const char *name;
        // The bytes with NULs are built with an explicit length of 7, since the constructor would
        // otherwise stop at the first NUL. The row counts also show that a lone CR does not end a
        // line.
        QByteArray bytes;
        int rows;
    } cases[] = {
        {"invalid UTF-8", QByteArray("a\xff\xfe b\n\xc3\n"), 2},
        {"NUL bytes", QByteArray("a\0b\n\0\0\n", 7), 2},
        {"CR only", QByteArray("a\rb\rc"), 1},
        {"empty", QByteArray(), 0},
        {"one line end", QByteArray("\n"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FileModel m = openModel(dir, c.bytes);
        ASSERT_TRUE(m);
        ASSERT_EQ(m->rowCount(), c.rows);
        // An undecodable byte becomes at most one character, so no row can have more characters
        // than the file has bytes.
        for (int r = 0; r < c.rows; ++r)
            EXPECT_LE(m->stringAtRow(r).size(), c.bytes.size());
        EXPECT_EQ(m->logicalRow(unsigned(c.bytes.size() + 5)), -1);
    }
    // A missing file gives no model at all, while the empty file above gives a valid model with no
    // rows.
    EXPECT_EQ(XTextViewModel_File::openFile(dir.file(QStringLiteral("missing.txt"))), nullptr);
}

TEST(TextViewModel, ShortenedFileReadsZerosPastItsEnd)
{
    orvtest::TestDir dir;
    const QString path =
        dir.createFile(QStringLiteral("shrinks.txt"), QByteArray(3 << 20, 'q') + "\nend\n");
    const FileModel m(XTextViewModel_File::openFile(path));
    ASSERT_TRUE(m);
    // The 3,145,728 q's make 48 pieces of 65,536 bytes and "end" makes one more row. The count is
    // taken before the file shrinks, and the model keeps using those rows.
    const int rows = m->rowCount();
    QFile f(path);
    ASSERT_TRUE(f.resize(10));
    // Only the first ten bytes survive, and they belong to row 0. Every later row lies wholly past
    // the new end and must be readable without showing old text.
    for (int r = 0; r < rows; ++r)
        EXPECT_FALSE(m->stringAtRow(r).contains(QLatin1Char('q')) && r > 0);
    EXPECT_EQ(m->stringAtRow(0).left(10), QStringLiteral("qqqqqqqqqq"));
}

TEST(TextViewModel, RowsMatchTheReaderOnEveryThread)
{
    orvtest::TestDir dir;
    QByteArray text;
    // Line lengths run from 0 to 96, and every seventh line ends in CR LF. The unfinished tail of
    // 200,000 bytes added below is cut into three full pieces and one of 3,392 bytes.
    for (int i = 0; i < 3000; ++i)
        text += QByteArray(i % 97, char('a' + i % 26)) + (i % 7 ? "\n" : "\r\n");
    text += QByteArray(200000, 'z');
    const QString path = dir.createFile(QStringLiteral("rows.txt"), text);
    orv::XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(path, 65536, true));

    const FileModel here(XTextViewModel_File::openFile(path));
    ASSERT_TRUE(here);
    EXPECT_TRUE(sameRows(here->lineInfos(), reader.lineInfos()));
    EXPECT_EQ(here->rowsCutOn(), QThread::currentThread());

    XTextViewModel_File *there = nullptr;
    QThread *worker = QThread::create([&] { there = XTextViewModel_File::openFile(path); });
    worker->start();
    // Waiting for the thread comes before the pointer is read, so the model is complete and
    // visible to this thread.
    ASSERT_TRUE(worker->wait(20000));
    const FileModel elsewhere(there);
    ASSERT_TRUE(elsewhere);
    // The thread object is deleted only after this comparison, because its address is what the
    // model recorded.
    EXPECT_EQ(elsewhere->rowsCutOn(), worker);
    delete worker;
    EXPECT_TRUE(sameRows(elsewhere->lineInfos(), reader.lineInfos()));
    for (int r = 0; r < here->rowCount(); r += 97)
        EXPECT_EQ(elsewhere->stringAtRow(r), reader.lineAt(unsigned(r)));

    // A cut made on a worker installs the same rows as reset does here.
    auto cut = here->rowCutter(40);
    // The cutter comes from one model and its result is adopted by the other. That works here
    // because both were opened from the same unchanged file.
    std::shared_ptr<orv::viewText::RowCut> made;
    QThread *cutter = QThread::create([&] { made = cut(); });
    cutter->start();
    ASSERT_TRUE(cutter->wait(20000));
    delete cutter;
    // The rows are installed on the test's thread after the worker has ended, so the model itself
    // is not changed from two threads.
    elsewhere->adoptRows(made);
    ASSERT_TRUE(here->reset(40));
    EXPECT_TRUE(sameRows(here->lineInfos(), elsewhere->lineInfos()));
    EXPECT_GT(here->rowCount(), 3000);
}

TEST(TextViewModel, LongFilesAreShownUpToTheLastLineEndThatFits)
{
    orvtest::TestDir dir;
    const quint64 before = XTextViewModel_File::maxShownBytes();
    XTextViewModel_File::setMaxShownBytes(100);
    orvtest::LogCapture log;
    // The file has 61 + 61 = 122 bytes. Byte 100 falls inside the second line, so the model keeps
    // the first 61 bytes, which is one row of 60 characters and its line end.
    const FileModel lines = openModel(dir, QByteArray(60, 'a') + "\n" + QByteArray(60, 'b') + "\n");
    const FileModel oneLine = openModel(dir, QByteArray(300, 'c'));
    // The limit is restored before the first assertion that can leave the test, so a failure does
    // not pass the low limit on to later tests.
    XTextViewModel_File::setMaxShownBytes(before);
    ASSERT_TRUE(lines && oneLine);
    EXPECT_EQ(lines->rowCount(), 1);
    EXPECT_EQ(lines->bytesCount(), 60);
    EXPECT_EQ(lines->memSize(), 61u);
    EXPECT_EQ(lines->fileSize(), 122u);
    // Without any line end to fall back on, the text is cut at the limit itself.
    EXPECT_EQ(oneLine->bytesCount(), 100);
    const auto texts = log.stop("XTextViewModel_File::open");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("holds 122 bytes"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("first 61 bytes"), std::string::npos) << texts[0];
}
