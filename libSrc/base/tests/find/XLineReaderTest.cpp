/*
 * Tests the readers that turn a block of memory or a file into lines. XLineReader hands out C
 * strings one after another, while XLineReaderDA builds records, cut at a maximum length, and
 * looks them up by index or offset. Helpers turn the results into plain values, so that tables of
 * cases can state input and expected records side by side. The later tests open real files in a
 * temporary folder, read into a buffer or mapped, and through an XOpenFolder that stays on one
 * folder while its path changes hands.
 */
#include <orv/XByteArray.h>
#include <orv/XContentFilter.h>
#include <orv/XLineReader.h>
#include <orv/XLineReaderDA.h>
#include <orv/XOpenFolder.h>

#include "QtPrinters.h"
#include "TestDir.h"

#include <QDir>

#include <gtest/gtest.h>

using orv::XByteArray;
using orv::XLineInfo;
using orv::XLineReader;
using orv::XLineReaderDA;

namespace {

// Collects the pieces from nextLine() until it returns null. An empty line is a non-null pointer
// to an empty string, so it does not end the loop. Each piece is copied as a C string, so a NUL in
// the input would cut the copy short.
std::vector<QByteArray> allLines(const QByteArray &bytes, quint64 max)
{
    const XByteArray memory(bytes);
    XLineReader reader(memory, max);
    std::vector<QByteArray> lines;
    while (const char *line = reader.nextLine())
        lines.emplace_back(line);
    return lines;
}

// Records as text: "pos+length/total" per record, then ":subLine" and "LF" when set.
QString recordsOf(const std::vector<XLineInfo> &records)
{
    QStringList parts;
    for (const XLineInfo &li : records)
        parts << QStringLiteral("%1+%2/%3 L%4:%5%6")
                     .arg(li.posMemory)
                     .arg(li.length)
                     .arg(li.lengthTotal)
                     .arg(li.lineNr)
                     .arg(li.subLine)
                     .arg(li.flagLF ? " LF" : "");
    return parts.join(QStringLiteral(", "));
}

QString recordsOf(const QByteArray &bytes, quint64 max)
{
    const XByteArray memory(bytes);
    XLineReaderDA reader(memory, max, true);
    return recordsOf(reader.lineInfos());
}

} // namespace

TEST(XLineReader, HandsOutLinesInPieces)
{
    using Lines = std::vector<QByteArray>;
    // A maximum of 5 gives pieces of 4 bytes at most. The line feed right after a full piece goes
    // with it, so no empty piece follows efgh.
    EXPECT_EQ(allLines("abcdefgh\n", 5), (Lines {"abcd", "efgh"}));
    EXPECT_EQ(allLines("abcdefgh", 5), (Lines {"abcd", "efgh"}));
    EXPECT_EQ(allLines("x\r\ny\r", 100), (Lines {"x", "y\r"})); // a CR at the very end stays
    // Here abc fills the piece and a CR stands before the line feed, so the rest of the line comes
    // out as an empty piece.
    EXPECT_EQ(allLines("abc\r\n", 4), (Lines {"abc", ""}));
    EXPECT_EQ(allLines("\n\na", 100), (Lines {"", "", "a"}));
    EXPECT_TRUE(allLines(QByteArray(), 100).empty()); // an empty block has no lines
}

TEST(XLineReader, SettingsPositionsAndTexts)
{
    // Twelve bytes: the accented letter takes 1 and 2, the line feed 6, and world 7 to 11. Ranges
    // for midString() exclude their end, so 1 to 3 is that one letter and 3 to 3 is empty.
    const XByteArray memory(QByteArray("h\xC3\xA9llo\nworld"));
    XLineReader reader(memory, 16);
    // A refused maximum leaves the earlier one in force.
    EXPECT_FALSE(reader.setMaxLineLength(1));
    EXPECT_EQ(reader.maxLineLength(), 16u);
    EXPECT_TRUE(reader.setMaxLineLength(16));
    EXPECT_TRUE(reader.isValid());
    EXPECT_TRUE(reader.isValidPos(11));
    EXPECT_FALSE(reader.isValidPos(12));
    EXPECT_EQ(reader.midString(1, 3), QStringLiteral("\u00e9"));
    EXPECT_EQ(reader.midString(3, 3), QString());
    EXPECT_EQ(reader.midString(7, 999), QStringLiteral("world")); // clamped to the memory
    reader.nextLine();
    EXPECT_EQ(reader.posMemory(), 7u);
    reader.seekHome();
    EXPECT_EQ(reader.posMemory(), 0u);
    EXPECT_EQ(reader.detect_UTF8(1024).count2ByteEncodings(), 1u);
    EXPECT_EQ(reader.detect_UTF8(0).count_detected_characters(), 0u);
}

TEST(XLineReader, AllLinesOfAFile)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile("list.txt", "#comment\n\nkeep # this\n\xC3\xA4\n");
    // With 3 the empty line and the line starting with # are dropped; a # further on does not
    // count. With 0 all four lines come back.
    const std::vector<QString> filtered = XLineReader::all_lines_from_file(file, 3, 0x10000);
    EXPECT_EQ(filtered, (std::vector<QString> {"keep # this", "\u00e4"}));
    EXPECT_EQ(XLineReader::all_lines_from_file(QFileInfo(file), 0, 0x10000).size(), 4u);
    EXPECT_TRUE(XLineReader::all_lines_from_file(dir.file("missing"), 0, 0x10000).empty());
    EXPECT_TRUE(XLineReader::all_lines_from_file(dir.createFile("empty"), 0, 0x10000).empty());
}

TEST(XLineReaderDA, CuttingRules)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        quint64 max;
        const char *records;
    };
    // In the expected text the total includes the line end and the length does not. A last line
    // without a line feed is recorded as if it had one, so b at 2 gives 2+1/2 LF. A cut piece has
    // equal numbers and no LF, and its successor keeps the line number and raises the sub-line. In
    // "hello world foo" the last blank within 10 bytes is at 5, so the first piece has 6 bytes and
    // the rest starts at 6.
    const Case cases[] = {
        {"two lines", "a\nb", 100, "0+1/2 L0:0 LF, 2+1/2 L1:0 LF"},
        {"a final LF adds no record", "a\nb\n", 100, "0+1/2 L0:0 LF, 2+1/2 L1:0 LF"},
        {"CR LF", "a\r\n", 100, "0+1/3 L0:0 LF"},
        {"empty lines", "\n\n", 100, "0+0/1 L0:0 LF, 1+0/1 L1:0 LF"},
        {"last byte CR", "ab\r", 100, "0+2/4 L0:0 LF"},
        {"cut after a blank", "hello world foo", 10, "0+6/6 L0:0, 6+9/10 L0:1 LF"},
        {"no wrap byte: cut at max", "abcdefghijklmnop", 10, "0+10/10 L0:0, 10+6/7 L0:1 LF"},
        {"exactly max", "abcdefghij", 10, "0+10/11 L0:0 LF"},
        {"one more than max", "abcdefghijk", 10, "0+10/10 L0:0, 10+1/2 L0:1 LF"},
        {"a wrap byte at the limit starts the next piece", "abcdefghij klm", 10,
         "0+10/10 L0:0, 10+4/5 L0:1 LF"},
        {"ideographs are never split",
         "\xE4\xB8\x80\xE4\xB8\x81\xE4\xB8\x82\xE4\xB8\x83\xE4\xB8\x84", 10,
         "0+9/9 L0:0, 9+6/7 L0:1 LF"},
        {"NUL counts as a wrap byte", QByteArray("abc\0defghijkl", 13), 10,
         "0+4/4 L0:0, 4+9/10 L0:1 LF"},
        {"lines after a cut line", "abcdefghijkl\nx", 10,
         "0+10/10 L0:0, 10+2/3 L0:1 LF, 13+1/2 L1:0 LF"},
        {"a maximum of 0 cuts single bytes and ends", "ab\nc", 0,
         "0+1/1 L0:0, 1+1/2 L0:1 LF, 3+1/2 L1:0 LF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(recordsOf(c.bytes, c.max), QString::fromUtf8(c.records));
    }

    // A CJK full stop within the limit ends the piece and is remembered.
    const QByteArray cjk("\xE4\xB8\x80\xE3\x80\x82\xE4\xB8\x81\xE4\xB8\x82\xE4\xB8\x83");
    const XByteArray memory(cjk);
    XLineReaderDA reader(memory, 10, true);
    EXPECT_EQ(recordsOf(reader.lineInfos()), QStringLiteral("0+6/6 L0:0, 6+9/10 L0:1 LF"));
    EXPECT_TRUE(reader.isWrappedUTF8Extended());

    // Without wrapping, pieces are exactly max bytes and not numbered.
    reader.seekHome();
    // The limit of 10 falls inside the fourth ideograph, bytes 9 to 11, and splits it: without
    // wrapping, character borders are not kept either.
    EXPECT_EQ(recordsOf(reader.createLineInfos(false)),
              QStringLiteral("0+10/10 L0:-1, 10+5/6 L0:-1 LF"));
}

TEST(XLineReaderDA, BinaryTest)
{
    struct Case
    {
        QByteArray bytes;
        bool binary;
    };
    // The control byte sits at offset 1024, just after the part that is_binary_file() examines, so
    // this text does not count as binary.
    QByteArray late(1024, 'a');
    late.append('\x1B');
    // Backspace, tab, line feed and carriage return are the control bytes allowed in text. The NUL
    // case passes its length because a QByteArray made from a plain C string would end before the
    // NUL.
    const Case cases[] = {
        {"tab\t cr\r lf\n bs\b", false},
        {"form\x0C"
         "feed",
         true},
        {"esc\x1B", true},
        {QByteArray("nul\0", 4), true},
        {late, false},
        {"\x7F\xFF", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.left(20).toStdString());
        const XByteArray memory(c.bytes);
        XLineReaderDA reader(memory, 100, true);
        EXPECT_EQ(reader.is_binary_file(), c.binary);
    }
    // Every byte value, at places that many bytes are tested together and at the end.
    for (int b = 0; b < 256; ++b) {
        // 1023 is the last offset examined; 63 and 64 lie on either side of a 64-byte border.
        for (const int at : {0, 17, 63, 64, 500, 1000, 1023}) {
            QByteArray text(1024, 'a');
            text[at] = char(b);
            const XByteArray memory(text);
            XLineReaderDA reader(memory, 100, true);
            const bool control = b < 0x20 && b != 0x08 && b != 0x09 && b != 0x0A && b != 0x0D;
            // ASSERT stops at the first wrong byte; a general failure could otherwise be reported
            // 256 * 7 = 1792 times.
            ASSERT_EQ(reader.is_binary_file(), control) << "byte " << b << " at " << at;
        }
    }
}

TEST(XLineReaderDA, ReadingRecords)
{
    // The records are "first" at 0, "second " at 7, "line" at 14 and "x" at 19. The limit of 8
    // reaches one byte into "line", so the cut goes back to just after the blank at 13.
    const XByteArray memory(QByteArray("first\r\nsecond line\nx"));
    XLineReaderDA reader(memory, 8, true);
    ASSERT_EQ(reader.countLines(), 4u); // "second l" and "ine" are pieces
    EXPECT_EQ(reader.lineAt(0u), QStringLiteral("first"));
    EXPECT_EQ(reader.lineAt(1u), QStringLiteral("second "));
    EXPECT_EQ(reader.paragraphAt(1), reader.lineAt(1u));
    EXPECT_EQ(reader.lineAt(4u), QString()); // index equal to the count: logged, empty
    EXPECT_FALSE(reader.lineInfoAt(4).isValid());
    EXPECT_EQ(reader.longestLine(), 7u);
    EXPECT_EQ(reader.file_to_screen(3), 2);
    EXPECT_EQ(reader.file_to_screen(9), -1);
    // The line end belongs to the record, a cut piece's end to the earlier piece.
    EXPECT_EQ(reader.lineAtRamPos(5), QStringLiteral("first"));
    // Offset 14 is the inclusive end of the piece at 7 (7 + 7) and also the first byte of "line",
    // so two records match and the earlier wins.
    EXPECT_EQ(reader.lineAtRamPos(14), QStringLiteral("second "));
    EXPECT_EQ(reader.lineInfoAtRamPos(-1).isValid(), false);
    EXPECT_EQ(reader.lineInfoAtRamPos(16).posMemory, 14u);
    EXPECT_STREQ(reader.cStringAt(reader.lineInfoAt(2)), "line");
    EXPECT_EQ(reader.midString(0, 5), QStringLiteral("first"));
    EXPECT_EQ(reader.toString(false), QStringLiteral("file ???"));
    EXPECT_EQ(reader.getMemory(), nullptr); // only a mapped file gives its memory
    EXPECT_EQ(reader.countAllBytes(), 0u);
    EXPECT_TRUE(reader.isOpen());

    // A joined paragraph longer than the line buffer is cut to what fits.
    XLineInfo para;
    para.posMemory = 7;
    para.setLengths(11, 12);
    EXPECT_STREQ(reader.cStringAt(para), "second l");

    // Reloading with 100 builds the records anew: nothing is cut, so the two pieces are one line
    // again.
    reader.re_load(100);
    EXPECT_EQ(reader.countLines(), 3u);
}

TEST(XLineReaderDA, CountingWithoutRecordsMatchesTheRecords)
{
    // Before the records are built the count comes from the line feeds while every line fits the
    // cut; a single longer line anywhere makes it the count of the cut records.
    auto lines = [](int count, int length) {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += QByteArray(length, 'x') + '\n';
        return out;
    };
    // The maximum is 16 for every case. A line of 16 bytes stays one record and one of 17 becomes
    // two, so 300 fitting lines plus the late long one make 302 records from 301 line feeds. A
    // last line without a line feed counts as well.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"short lines, many vectors", lines(20000, 3)},
        {"lines of exactly the cut", lines(300, 16)},
        {"one line a byte too long, late", lines(300, 16) + QByteArray(17, 'y') + '\n'},
        {"one line too long, first", QByteArray(40, 'y') + '\n' + lines(300, 2)},
        {"a long last line without line feed", lines(300, 5) + QByteArray(17, 'y')},
        {"a fitting last line without line feed", lines(300, 5) + "end"},
        {"carriage returns count as bytes", lines(100, 15).replace('\n', "\r\n")},
        {"line feeds only", QByteArray(5000, '\n')},
        {"no line feed", QByteArray(16, 'z')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const XByteArray memory(c.bytes);
        // Two readers are needed: lineInfos() builds the records, and a count taken from the same
        // reader afterwards would no longer test the count made without them.
        const XLineReaderDA counted(memory, 16, true);
        const XLineReaderDA built(memory, 16, true);
        const quint64 records = built.lineInfos().size();
        EXPECT_EQ(counted.countLines(), records);
    }
}

TEST(XLineReaderDA, OpeningFiles)
{
    orvtest::TestDir dir;
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "line " + QByteArray::number(i) + " with some text\n";
    const QString file = dir.createFile("text.txt", text);

    // Read into a buffer and mapped: the same records, texts and marks.
    const quint64 limit = XLineReaderDA::bufferedReadLimit();
    std::vector<QString> results;
    // The file has 4690 bytes, so a limit of 1 MiB has it read into a buffer, while a limit of 0
    // has it mapped.
    for (quint64 readLimit : {quint64(1) << 20, quint64(0)}) {
        XLineReaderDA::setBufferedReadLimit(readLimit);
        XLineReaderDA reader;
        ASSERT_TRUE(reader.openFile(file, 0x10000, true));
        EXPECT_TRUE(reader.isOpen());
        EXPECT_EQ(reader.countLines(), 200u);
        EXPECT_EQ(reader.countAllBytes(), quint64(text.size()));
        EXPECT_NE(reader.getMemory(), nullptr);
        EXPECT_EQ(reader.getFile(), file);
        orv::find::XContentFilter filter;
        ASSERT_TRUE(filter.createSymbols(QStringLiteral("some & 7"), false));
        QStringList marks;
        for (const orv::find::XRam &m : filter.find(0, reader).arMarkRam)
            marks << QString::number(m.start);
        // Text and marks go into one string while the file is open, since its lines cannot be read
        // after closeFile(). The two passes must give equal strings.
        results.push_back(reader.toString(true) + QLatin1Char('|') + marks.join(QLatin1Char(',')));
        reader.closeFile();
        EXPECT_FALSE(reader.isOpen());
        EXPECT_EQ(reader.toString(false), QStringLiteral("not open (XLineReaderDA)"));
        EXPECT_EQ(reader.lineAt(0u), QString()); // no text after closing
    }
    // The limit belongs to the class, not to a reader, so the saved value is put back for the
    // tests that follow.
    XLineReaderDA::setBufferedReadLimit(limit);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_TRUE(results[0].startsWith(QStringLiteral("lines:200, bytesTotal:")));

    XLineReaderDA twice;
    EXPECT_TRUE(twice.openFile(QFileInfo(file), 0x10000, true));
    EXPECT_FALSE(twice.openFile(file, 0x10000, true)); // one file in a reader's life

    XLineReaderDA missing;
    EXPECT_FALSE(missing.openFile(dir.file("gone.txt"), 0x10000, true));
    EXPECT_FALSE(missing.openFile(file, 0x10000, true)); // also after a failed attempt

    XLineReaderDA empty;
    EXPECT_FALSE(empty.openFile(dir.createFile("empty.txt"), 0x10000, true));
}

// A file is opened by its name relative to the folder held open: the folder's path is not walked
// again, so a folder moved away after it was opened still gives its own file.
TEST(XOpenFolder, FilesAreOpenedRelativeToTheFolderHeld)
{
    orvtest::TestDir dir;
    dir.createFile("a/x.txt", "old x\n");
    dir.createFile("a/y.txt", "old y\n");
    dir.createFile("b/z.txt", "z\n");
    // The bytes are copied by their size, because a file's content need not end with a NUL.
    const auto textOf = [](const XLineReaderDA &reader) {
        return QByteArray(reader.getMemory(), int(reader.getMemorySize()));
    };
    orv::XOpenFolder folder;
    EXPECT_FALSE(folder.isOpen());
    folder.holdFolderOf(dir.file("a/x.txt"));
    ASSERT_TRUE(folder.isOpen());
    EXPECT_EQ(folder.path(), dir.file("a") + QLatin1Char('/'));

    // The held folder moves away and another takes its path.
    ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("a"), QStringLiteral("moved")));
    // This makes a new folder at the old path, so there are two files y.txt: the old one in the
    // moved folder and the new one where the path now leads.
    dir.createFile("a/y.txt", "new y\n");
    dir.createFile("a/sub/w.txt", "w\n");
    const QString y = dir.file("a/y.txt");
    folder.holdFolderOf(y);
    XLineReaderDA held;
    ASSERT_TRUE(held.openFile(folder, y, 0x10000, true));
    EXPECT_EQ(textOf(held), "old y\n") << "the same folder is kept, not opened again";
    EXPECT_EQ(held.getFile(), y);
    EXPECT_EQ(held.countLines(), 1u);
    // The counterpart opened by its path reads the new file, which shows that the two folders
    // really differ.
    XLineReaderDA byPath;
    ASSERT_TRUE(byPath.openFile(y, 0x10000, true));
    EXPECT_EQ(textOf(byPath), "new y\n");

    struct Row
    {
        const char *what;
        QString path;
        bool opens;
        const char *text;
    };
    // The folder held here is still the moved one. It has no sub folder, so a/sub/w.txt can be
    // found only by its path.
    const Row rows[] = {
        // Not in the held folder, or in a folder below it: opened by the path.
        {"another folder", dir.file("b/z.txt"), true, "z\n"},
        {"a folder below", dir.file("a/sub/w.txt"), true, "w\n"},
        // Looked for in the held folder.
        {"gone", dir.file("a/gone.txt"), false, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        XLineReaderDA reader;
        EXPECT_EQ(reader.openFile(folder, row.path, 0x10000, true), row.opens);
        if (row.opens)
            EXPECT_EQ(textOf(reader), row.text);
        else
            EXPECT_EQ(reader.openFailure(), orv::NotSearched::Vanished);
    }

    // Holding another folder closes the first; a folder that cannot be opened is not held.
    folder.holdFolderOf(dir.file("b/z.txt"));
    EXPECT_EQ(folder.path(), dir.file("b") + QLatin1Char('/'));
    // A failed attempt also gives up the folder held before, here b, so no stale folder is left. A
    // name without a folder part leaves nothing held as well.
    folder.holdFolderOf(dir.file("none/z.txt"));
    EXPECT_FALSE(folder.isOpen());
    EXPECT_TRUE(folder.path().isEmpty());
    folder.holdFolderOf(QStringLiteral("name-only.txt"));
    EXPECT_FALSE(folder.isOpen());
    XLineReaderDA missing;
    EXPECT_FALSE(missing.openFile(folder, dir.file("none/z.txt"), 0x10000, true));
    EXPECT_EQ(missing.openFailure(), orv::NotSearched::Vanished);
}
