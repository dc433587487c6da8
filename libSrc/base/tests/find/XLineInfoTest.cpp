#include <orv/XLineInfo.h>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using orv::XLineInfo;

TEST(XLineInfo, DefaultRecordAndRanges)
{
    XLineInfo li;
    EXPECT_FALSE(li.isValid());
    EXPECT_FALSE(bool(li));
    EXPECT_EQ(li.subLine, -1);
    EXPECT_TRUE(li.toString().contains(QStringLiteral("WRAPPED-LINE")));

    li.posMemory = 10;
    li.setLengths(5, 0);
    EXPECT_EQ(li.lengthTotal, 5u);
    li.setLengths(5, 7);
    EXPECT_TRUE(li.isValid());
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
    EXPECT_EQ(li.toString(),
              QStringLiteral("{ [1.204] 48.133/48.190 => LEN:57,(59), FULL-LINE, LF:true }"));
    li.subLine = 3;
    EXPECT_TRUE(li.toString().startsWith(QStringLiteral("{ [1.204/3] ")));
}

TEST(XLineInfo, ByteCountsOfCharacterRanges)
{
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
    EXPECT_EQ(XLineInfo::elidedText(QStringLiteral("123456789"), 0), QStringLiteral("12345678..."));
    EXPECT_EQ(XLineInfo::elidedText(QStringLiteral("12345678"), 0), QStringLiteral("12345678"));
    EXPECT_EQ(XLineInfo::elidedText(QStringLiteral("123456789"), 3), QStringLiteral("123..."));
}
