/*
 * Checks how text records, byte ranges and decoded characters fit together. The XLineInfo tests
 * fill a record by hand, then test its inclusive range, its text form and the static counters
 * between QChars and UTF-8 bytes. The XByteColumns tests take QString::fromUtf8 as the reference
 * and map columns to bytes and back, malformed input included. The last test joins the parts: a
 * filter searches the reader's memory, the reader gives the record and row of a hit, and the hit's
 * offsets become columns of that row.
 */
#include <orv/XByteArray.h>
#include <orv/XContentFilter.h>
#include <orv/XLineInfo.h>
#include <orv/XLineReaderDA.h>
#include <orv/XRamLayer.h>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

using orv::XLineInfo;

TEST(XLineInfo, DefaultRecordAndRanges)
{
    XLineInfo li;
    EXPECT_FALSE(li.isValid());
    EXPECT_FALSE(bool(li));
    EXPECT_EQ(li.subLine, -1);
    EXPECT_TRUE(li.toString().contains(QStringLiteral("WRAPPED-LINE")));

    li.posMemory = 10;
    // A total smaller than the length is raised to the length, so 0 becomes 5.
    li.setLengths(5, 0);
    EXPECT_EQ(li.lengthTotal, 5u);
    li.setLengths(5, 7);
    EXPECT_TRUE(li.isValid());
    // The end comes from the length without the line end: 10 + 5 = 15, not 10 + 7 = 17.
    EXPECT_EQ(li.posEnd(), 15);
    // The end is inclusive: the line end belongs to the record.
    EXPECT_TRUE(li.isInRange(15));
    EXPECT_FALSE(li.isInRange(16));
    EXPECT_FALSE(li.isInRange(9));
    EXPECT_TRUE(li.containsRange(10, 15));
    EXPECT_FALSE(li.containsRange(9, 15));
    EXPECT_EQ(li.getRelPos(12), 2);
    EXPECT_EQ(li.getRelPos(9), -1);
}

TEST(XLineInfo, TextForm)
{
    XLineInfo li;
    li.lineNr = 1204;
    li.subLine = 0;
    li.posMemory = 48133;
    li.setLengths(57, 59);
    li.flagLF = true;
    // Numbers are grouped with dots, and the second position is the end, 48133 + 57 = 48190. A
    // sub-line of 0 adds nothing to the line number, whereas 3 gives 1.204/3.
    EXPECT_EQ(li.toString(),
              QStringLiteral("{ [1.204] 48.133/48.190 => LEN:57,(59), FULL-LINE, LF:true }"));
    li.subLine = 3;
    EXPECT_TRUE(li.toString().startsWith(QStringLiteral("{ [1.204/3] ")));
}

TEST(XLineInfo, ByteCountsOfCharacterRanges)
{
    // Three QChars but four bytes, since the umlaut takes two in UTF-8. Positions and lengths
    // below count QChars, the results count bytes: two QChars from 1 are b and c, hence 2.
    const QString s = QStringLiteral("\u00e4bc");
    struct Case
    {
        uint pos, len;
        int bytes;
    };
    const Case cases[] = {
        {0, 1, 2},  {0, 3, 4}, {1, 2, 2}, {2, 0, 0}, // a length of 0 inside the text
        {3, 0, -1}, // a position at the end is out of range
        {1, 3, -1}, // runs past the end
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos << "+" << c.len);
        EXPECT_EQ(XLineInfo::get_UTF8_Bytes_CountFromString(s, c.pos, c.len), c.bytes);
    }
    EXPECT_EQ(XLineInfo::countBytes(s), 4);
    EXPECT_EQ(XLineInfo::countBytes(QChar(0x4E2D)), 3);
    EXPECT_EQ(XLineInfo::countBytes(QStringLiteral("\U0001F600")), 4);
    EXPECT_EQ(XLineInfo::get_UTF8_Bytes(QChar(0xE4)), QByteArray("\xC3\xA4"));
}

TEST(XLineInfo, CharacterCountsOfByteRanges)
{
    const QString s = QStringLiteral("\u00e4bc");
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(s, 2), 1);
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(s, 4), 3);
    // The text encodes to four bytes, so a count of 5 gives -1. An empty text gives 0 for the same
    // count.
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(s, 5), -1);
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(QString(), 5), 0);
    // A cut inside the two-byte sequence counts the replacement character.
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(s, 1), 1);
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(QStringRef(&s, 1, 2), 1), 1);
    // Characters outside the Basic Multilingual Plane count two QChars.
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes("\xF0\x9F\x98\x80"
                                                       "a",
                                                       5),
              3);
}

TEST(XLineInfo, ElidedText)
{
    // The limit does not include the dots: nine characters become eight plus three dots. A limit
    // of 0 stands for eight, and a text of just that length stays whole.
    EXPECT_EQ(XLineInfo::elidedText(QStringLiteral("123456789"), 0), QStringLiteral("12345678..."));
    EXPECT_EQ(XLineInfo::elidedText(QStringLiteral("12345678"), 0), QStringLiteral("12345678"));
    EXPECT_EQ(XLineInfo::elidedText(QStringLiteral("123456789"), 3), QStringLiteral("123..."));
}

TEST(XByteColumns, ColumnsAreThoseOfTheDecodedRow)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        std::vector<int> offsets; // of each QChar's first byte
    };
    // In these cases a malformed byte takes a column of its own, so E2 82 before x gives offsets
    // 0, 1, 2. A character beyond U+FFFF repeats its offset for both halves, and a byte order mark
    // at the start has no column, which puts the first letter at byte 3.
    const Case cases[] = {
        {"ASCII", "abc", {0, 1, 2}},
        {"two and three bytes", "\xC3\xA4\xE4\xB8\xAD", {0, 2}},
        {"lone continuation bytes",
         "a\x80\xBF"
         "b",
         {0, 1, 2, 3}},
        {"a truncated sequence before ASCII", "\xE2\x82x", {0, 1, 2}},
        {"a truncated sequence at the end", "x\xF0\x9F\x98", {0, 1, 2, 3}},
        {"overlong forms", "\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"surrogate halves", "\xED\xA0\x80\xED\xBF\xBF", {0, 1, 2, 3, 4, 5}},
        {"bytes F5 to FF and beyond U+10FFFF",
         "\xF5\xF8\xFE\xFF\xF4\x90\x80\x80",
         {0, 1, 2, 3, 4, 5, 6, 7}},
        // Two QChars for one character.
        {"outside the Basic Multilingual Plane",
         "a\xF0\x9F\x98\x80"
         "b",
         {0, 1, 1, 5}},
        {"a byte order mark at the start",
         "\xEF\xBB\xBF"
         "ab",
         {3, 4}},
        {"a byte order mark later", "a\xEF\xBB\xBF", {0, 1}},
        {"a Latin-1 letter", "M\xFCnchen", {0, 1, 2, 3, 4, 5, 6}},
        // A Windows-1251 pair can be well-formed UTF-8: CC B8 is U+0338.
        {"Windows-1251 bytes", "\xCC\xB8\xE4 \xF7\xB8", {0, 2, 3, 4, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString decoded = QString::fromUtf8(c.bytes);
        const orv::XByteColumns columns(c.bytes);
        ASSERT_EQ(columns.columnCount(), decoded.size());
        ASSERT_EQ(columns.byteCount(), c.bytes.size());
        for (int col = 0; col < decoded.size(); ++col) {
            SCOPED_TRACE(col);
            const int at = columns.byteAt(col);
            EXPECT_EQ(at, c.offsets[size_t(col)]);
            // Both halves of a surrogate pair start at the same byte, and the way back gives the
            // high half: byte 1 of the emoji row is column 1, not 2.
            EXPECT_EQ(columns.columnAt(at), decoded.at(col).isLowSurrogate() ? col - 1 : col);
            // The character's own bytes decode to the QChars of the row at its column.
            const int pair = decoded.at(col).isHighSurrogate() ? 2 : 1;
            // A low half shares its bytes with the high half. U+FEFF is left out because its three
            // bytes, decoded alone, are a byte order mark at the start of the data, which fromUtf8
            // drops.
            if (!decoded.at(col).isLowSurrogate() && decoded.at(col) != QChar(0xFEFF)) {
                EXPECT_EQ(QString::fromUtf8(c.bytes.mid(at, columns.bytesAt(col))),
                          decoded.mid(col, pair));
            }
        }
        // The position after the last column is valid in both directions, so the exclusive end of
        // a mark at the row's end can be converted; one column further gives -1.
        EXPECT_EQ(columns.byteAt(decoded.size()), c.bytes.size());
        EXPECT_EQ(columns.columnAt(c.bytes.size()), decoded.size());
        EXPECT_EQ(columns.byteAt(decoded.size() + 1), -1);
        EXPECT_EQ(columns.bytesAt(decoded.size()), 0);
    }
    // A byte inside a character belongs to it: a mark ending there covers the character.
    const orv::XByteColumns umlaut(QByteArray("\xC3\xA4"
                                              "b"));
    // Bytes 0 and 1 are the umlaut in column 0, and b is column 1. Offset 1 is rounded up to
    // column 1, so an exclusive end there keeps the umlaut.
    EXPECT_EQ(umlaut.columnAt(1), 1);
    EXPECT_EQ(orv::XByteColumns().columnCount(), 0);
}

// The engine's hits are byte offsets of the file; in the row as the view decodes it, a hit's
// columns hold exactly its word, however many bytes before it are not UTF-8.
TEST(XByteColumns, HitsAfterUndecodableBytesMarkTheirWords)
{
    struct Case
    {
        const char *what;
        QByteArray text;
        const char *query;
        const char *word;
    };
    const Case cases[] = {
        {"a Latin-1 letter",
         "M\xFCnchen, den 3. M\xE4rz. Sehr geehrter Herr Dr. Wei\xDF,\n"
         "Gr\xFC\xDF"
         "e an Dr. M\xFCller\n",
         "Dr.", "Dr."},
        {"a Windows-1251 letter",
         "\xD3\xE2\xE0\xE6\xE0\xE5\xEC\xFB\xE9 \xEA\xEE\xEB\xEB\xE5\xE3\xE0, \xEE\xF2\xF7\xB8\xF2 "
         "\xEE \xCC\xB8\xE4\xE5 report.txt\n",
         "report.txt", "report.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const orv::XByteArray memory(c.text);
        orv::XLineReaderDA reader(memory, 0x10000, true);
        orv::find::XContentFilter filter;
        ASSERT_TRUE(filter.createSymbols(QString::fromUtf8(c.query), false));
        filter.seekHome();
        const orv::find::XRamLayer layer = filter.find(0, reader);
        // Without a hit the loop below would check nothing and the case would pass.
        ASSERT_FALSE(layer.arMarkRam.empty());
        for (const orv::find::XRam &m : layer.arMarkRam) {
            const XLineInfo li = reader.lineInfoAtRamPos(m.start);
            const QString row = reader.lineAt(li);
            // Marks count from the start of the memory and columns from the start of the row, so
            // posMemory is taken off first. In the Windows-1251 case report.txt starts at byte 32
            // but in column 31, because CC B8 decodes to one character.
            const orv::XByteColumns columns(c.text.constData() + li.posMemory, int(li.length));
            const int from = columns.columnAt(int(m.start - li.posMemory));
            const int to = columns.columnAt(int(m.end - li.posMemory));
            EXPECT_EQ(row.mid(from, to - from), QString::fromUtf8(c.word));
        }
    }
}
