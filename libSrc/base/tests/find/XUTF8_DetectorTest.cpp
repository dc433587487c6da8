/*
 * Pins how XUTF8_Detector counts the one- to four-byte sequences of a buffer, picks the most
 * frequent kind and prints the result. A table of byte strings covers broken, overlong and
 * out-of-range sequences; further tests cover NUL handling, text output and the bytes that may
 * start a sequence. The last test checks XUtf8_Info, which shows a single character's encoding.
 */
#include <orv/XUTF8_Detector.h>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using orv::XUTF8_Detector;
using Utf = XUTF8_Detector::Utf;

namespace {

struct DetectorCase
{
    const char *name;
    QByteArray bytes;
    // Numbers of complete sequences, not of bytes. A line feed counts under ascii as well: "A\n"
    // gives ascii 2 and lineFeeds 1.
    quint32 ascii, two, three, four, lineFeeds;
    bool bom;
    Utf type;
    // In these rows the byte length of the winning kind, and 1 when nothing was detected.
    int factor;
};

} // namespace

TEST(XUTF8_Detector, CountsSequencesByTheStateMachine)
{
    // Some literals are split because a hex escape takes in every hex digit that follows: "\xBF"
    // directly before "A" would be read as one escape.
    const DetectorCase cases[] = {
        // Two ASCII bytes outweigh one three-byte sequence.
        {"bom, A, LF",
         QByteArray("\xEF\xBB\xBF"
                    "A\n"),
         2, 0, 1, 0, 1, true, Utf::ASCII_ENCODED, 1},
        // An ASCII byte inside a sequence is counted and does not break it.
        {"C3 41 A9", QByteArray("\xC3\x41\xA9"), 1, 1, 0, 0, 0, false, Utf::ASCII_ENCODED, 1},
        // The second C3 breaks the sequence and is not taken as a new lead byte.
        {"C3 C3 A9", QByteArray("\xC3\xC3\xA9"), 0, 0, 0, 0, 0, false, Utf::UTF_NOT_DETECTED, 1},
        {"E0 80 80 overlong", QByteArray("\xE0\x80\x80"), 0, 0, 0, 0, 0, false,
         Utf::UTF_NOT_DETECTED, 1},
        {"ED A0 80 surrogate", QByteArray("\xED\xA0\x80"), 0, 0, 0, 0, 0, false,
         Utf::UTF_NOT_DETECTED, 1},
        {"F4 90 80 80 too high", QByteArray("\xF4\x90\x80\x80"), 0, 0, 0, 0, 0, false,
         Utf::UTF_NOT_DETECTED, 1},
        {"F4 8F BF BF", QByteArray("\xF4\x8F\xBF\xBF"), 0, 0, 0, 1, 0, false, Utf::BYTE4_ENCODED,
         4},
        {"F0 90 80 80", QByteArray("\xF0\x90\x80\x80"), 0, 0, 0, 1, 0, false, Utf::BYTE4_ENCODED,
         4},
        {"CJK wins",
         QByteArray("\xE4\xB8\xAD\xE6\x96\x87"
                    "a"),
         1, 0, 2, 0, 0, false, Utf::BYTE3_ENCODED, 3},
        // Ties go to the shorter kind.
        {"tie", QByteArray("a\xC3\xA9"), 1, 1, 0, 0, 0, false, Utf::ASCII_ENCODED, 1},
    };
    for (const DetectorCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new detector for each row, so that no row depends on the one before.
        XUTF8_Detector d;
        d.analyze(c.bytes.constData(), quint64(c.bytes.size()));
        EXPECT_EQ(d.nAscii, c.ascii);
        EXPECT_EQ(d.n2ByteSeq, c.two);
        EXPECT_EQ(d.n3ByteSeq, c.three);
        EXPECT_EQ(d.n4ByteSeq, c.four);
        EXPECT_EQ(d.nLineFeeds, c.lineFeeds);
        EXPECT_EQ(d.is_urf8_bom(), c.bom);
        EXPECT_EQ(d.getTheMostSignifcantType(), c.type);
        EXPECT_EQ(d.get_factor_for_gui(), c.factor);
        // Counts bytes that belong to no valid sequence too: C3 C3 A9 gives no character but 3
        // bytes.
        EXPECT_EQ(d.countBytes(), quint32(c.bytes.size()));
    }
}

TEST(XUTF8_Detector, StopsAtTheFirstNul)
{
    const char buf[10] = {'a', 'b', 'c', 'd', 'e', 0, 'x', 'y', 'z', 'w'};
    XUTF8_Detector d;
    d.analyze(buf, 10);
    EXPECT_EQ(d.countAscii(), 5u);
    // The length passed in, although counting ended at the NUL after 5 characters.
    EXPECT_EQ(d.countBytes(), 10u);

    // Length 0 reads a NUL-terminated string.
    d.analyze("\xC3\xA9z", 0);
    // The earlier 5 ASCII characters are gone: each analyze starts its counts anew.
    EXPECT_EQ(d.count2ByteEncodings(), 1u);
    EXPECT_EQ(d.countAscii(), 1u);
    EXPECT_EQ(d.count_detected_characters(), 2u);

    d.analyze("", 1);
    EXPECT_EQ(d.count_detected_characters(), 0u);
    EXPECT_EQ(d.getTheMostSignifcantType(), Utf::UTF_NOT_DETECTED);
}

TEST(XUTF8_Detector, Texts)
{
    EXPECT_EQ(XUTF8_Detector::utfTypeToString(Utf::BYTE3_ENCODED), QStringLiteral("BYTE3_ENCODED"));
    // A value outside the enumeration gets a fallback text.
    EXPECT_EQ(XUTF8_Detector::utfTypeToString(Utf(7)), QStringLiteral("UTF_MYSTERIOUS"));
    XUTF8_Detector d;
    const QByteArray text("ab\n\xC3\xA9");
    d.analyze(text.constData(), quint64(text.size()));
    // Four characters from five bytes: a, b and the line feed are the three one-byte ones, C3 A9
    // is the fourth.
    EXPECT_EQ(d.toString(),
              QStringLiteral("4 Characters, LF:1, Type is:ASCII_ENCODED, { 1 2 }, "
                             "{1-byte-enc:3, 2-bytes-enc:1, 3-bytes-enc:0, "
                             "4-bytes-enc:0 }"));

    for (int b = 0; b < 256; ++b) {
        // 80 to BF only continue a sequence, C0 and C1 could only begin overlong forms, and F5
        // upwards would lie above U+10FFFF.
        const bool lead = b < 0x80 || (b >= 0xC2 && b <= 0xF4);
        EXPECT_EQ(XUTF8_Detector::matchFirstByteOfSequences(uchar(b)), lead) << b;
    }
}

TEST(XUtf8_Info, DecodesOneCharacter)
{
    orv::XUtf8_Info info;
    info.ch = QChar(0xE9);
    info.decode();
    EXPECT_EQ(info.hex, QStringLiteral("C3 A9 "));
    // The encoded bytes read as one number, 0xC3 * 256 + 0xA9 = 50089, and not the code point,
    // which toHTML gives as 233.
    EXPECT_EQ(info.dec, 0xC3A9u);
    EXPECT_EQ(info.toHTML(), QStringLiteral("&#233;"));
    EXPECT_EQ(info.toString(), QStringLiteral("'\u00e9', hex:C3 A9 , dec:50.089"));

    info.ch = QChar('A');
    info.decode();
    // Decoding again replaces the earlier text and does not append to it.
    EXPECT_EQ(info.hex, QStringLiteral("41 "));
    EXPECT_EQ(info.dec, 0x41u);
}
