/*
 * Tests byte array helpers for framing, checksums, removal, test data and dumps. A frame is a
 * stuffed payload, free of zero bytes, between two zeros, so a zero can only mean a frame
 * boundary. The stuffing is first pinned down with exact bytes, then at its run limit of 254, and
 * finally by round trips and damaged input. The MD5 variant adds a checksum inside the frame, so
 * that a changed byte is noticed when unframing.
 */
#include <orv/ArrayTools.h>
#include <orv/MD5.h>

#include <gtest/gtest.h>

using orv::ArrayTools;

namespace {

// Taking int values lets the tables write bytes above 127 directly; the cast to char happens here
// in one place.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray a;
    for (int v : values)
        a.append(char(v));
    return a;
}

// The values run from 1 to 255 and then start again at 1, so no zero ever interrupts the run,
// whatever the length.
QByteArray nonZero(int n)
{
    QByteArray a;
    for (int i = 0; i < n; ++i)
        a.append(char(1 + i % 255));
    return a;
}

} // namespace

// Each code byte is one more than the number of data bytes after it and also stands for the zero
// that follows them. So 11 22 00 33 becomes 3, 11 22, 2, 33: the 3 covers two bytes and the zero,
// the 2 covers the last byte. The zero implied after the last group is not part of the data.
TEST(ArrayToolsTest, FramesFollowTheStuffingScheme)
{
    const struct
    {
        const char *what;
        QByteArray data;
        QByteArray frame;
    } rows[] = {
        {"empty payload", QByteArray(), bytes({0, 1, 0})},
        {"one zero byte", bytes({0}), bytes({0, 1, 1, 0})},
        {"zero inside", bytes({0x11, 0x22, 0, 0x33}), bytes({0, 3, 0x11, 0x22, 2, 0x33, 0})},
        {"trailing zero", bytes({5, 0}), bytes({0, 2, 5, 1, 0})},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ArrayTools::frameQByteArray(row.data), row.frame);
        EXPECT_EQ(ArrayTools::unFrameQByteArray(row.frame), row.data);
    }
}

TEST(ArrayToolsTest, LongRunsSplitAtCode255)
{
    // A full run of 254 bytes gets the code 255, which implies no zero. No further code byte
    // follows, so the result is 1 + 254 = 255 bytes.
    QByteArray enc;
    ArrayTools::stuffToQByteArray(nonZero(254), enc);
    ASSERT_EQ(enc.size(), 255);
    EXPECT_EQ(uchar(enc.at(0)), 0xFF);

    // One byte more opens a second group: 1 + 254 for the full run, then code 2 and the last byte,
    // 257 in all.
    const QByteArray data = nonZero(255);
    enc.clear();
    ArrayTools::stuffToQByteArray(data, enc);
    ASSERT_EQ(enc.size(), 257);
    EXPECT_EQ(uchar(enc.at(0)), 0xFF);
    EXPECT_EQ(enc.mid(1, 254), data.left(254));
    EXPECT_EQ(uchar(enc.at(255)), 0x02);
    EXPECT_EQ(enc.at(256), data.at(254));

    QByteArray back;
    ArrayTools::unStuffQData(enc, back);
    EXPECT_EQ(back, data);
}

TEST(ArrayToolsTest, RoundTripStaysWithinTheEncodingBound)
{
    // Mixed content of many lengths, zero runs and long non-zero runs included.
    for (int n : {1, 253, 254, 255, 508, 509, 1000, 70000}) {
        SCOPED_TRACE(n);
        QByteArray data = nonZero(n);
        for (int i = 0; i < n; i += 97)
            data[i] = 0;
        QByteArray enc;
        ArrayTools::stuffToQByteArray(data, enc);
        // The overhead is at most one code byte per 254 data bytes plus one: for n = 1000 that is
        // 1000 + 3 + 1 = 1004.
        EXPECT_LE(enc.size(), n + n / 254 + 1);
        EXPECT_EQ(enc.indexOf('\0'), -1);
        EXPECT_EQ(ArrayTools::unFrameQByteArray(ArrayTools::frameQByteArray(data)), data);
    }
}

TEST(ArrayToolsTest, UnframingDropsEveryZeroByte)
{
    const QByteArray data = bytes({1, 0, 2});
    // Extra zeros around a frame are skipped, while the zero inside the payload survives because
    // the stuffing has replaced it by a code byte.
    const QByteArray padded =
        QByteArray(3, '\0') + ArrayTools::frameQByteArray(data) + QByteArray(2, '\0');
    EXPECT_EQ(ArrayTools::unFrameQByteArray(padded), data);
    EXPECT_TRUE(ArrayTools::unFrameQByteArray(QByteArray(5, '\0')).isEmpty());
    EXPECT_TRUE(ArrayTools::unFrameQByteArray(QByteArray()).isEmpty());
}

TEST(ArrayToolsTest, DamagedStuffingNeverWritesPastTheInputLength)
{
    // Code bytes that promise more data than there is: decoding stops at the input's end.
    const QByteArray damaged = bytes({0xFE, 1, 2, 3});
    QByteArray out;
    ArrayTools::unStuffQData(damaged, out);
    EXPECT_EQ(out, bytes({1, 2, 3}));
}

TEST(ArrayToolsTest, ChecksumFrameDetectsChangedBytes)
{
    // The explicit length is needed because the text contains a zero, at which a plain C string
    // would end.
    const QByteArray data("payload with a zero \0 inside", 28);
    const QByteArray framed = ArrayTools::frameQByteArray_MD5(data);

    QByteArray out("kept:");
    // The payload is appended to what the output already holds; on a failed check the output stays
    // as it was.
    ASSERT_TRUE(ArrayTools::unFrameQByteArray_MD5(framed, out));
    EXPECT_EQ(out, QByteArray("kept:") + data);

    QByteArray changed = framed;
    // Index 5 lies behind the leading zero and the first code byte, so the flipped bit hits
    // content and not the framing.
    changed[5] = char(changed[5] ^ 0x01);
    QByteArray untouched("x");
    EXPECT_FALSE(ArrayTools::unFrameQByteArray_MD5(changed, untouched));
    EXPECT_EQ(untouched, QByteArray("x"));

    // The frame of nothing carries only the 47-character sum: not longer than it.
    EXPECT_FALSE(ArrayTools::unFrameQByteArray_MD5(ArrayTools::frameQByteArray_MD5({}), out));
}

TEST(ArrayToolsTest, ChecksumByteMakesTheSumZero)
{
    QByteArray a = bytes({1, 2, 3});
    // The bytes add up to 6, and 0x100 - 6 = 0xFA brings the sum to 0 modulo 256. An empty array
    // already sums to 0, so its checksum byte is 0.
    ArrayTools::addChecksumByte(a);
    EXPECT_EQ(a, bytes({1, 2, 3, 0xFA}));
    QByteArray empty;
    ArrayTools::addChecksumByte(empty);
    EXPECT_EQ(empty, bytes({0}));
}

// A removal returns the bytes taken out and closes the gap. If the range is refused, the result is
// empty and the array stays whole; nothing is removed in part. In the last row, 4 + 0xFFFFFFFF
// would wrap to 3 and wrongly look like a range within the 5 bytes.
TEST(ArrayToolsTest, RemovalChecksItsRange)
{
    const struct
    {
        unsigned pos, len;
        bool can;
        QByteArray removed;
        QByteArray rest;
    } rows[] = {
        {1, 2, true, "bc", "ade"},
        {0, 5, true, "abcde", ""},
        {0, 0, false, "", "abcde"}, // nothing to remove
        {5, 1, false, "", "abcde"}, // position at the end
        {3, 5, false, "", "abcde"}, // runs past the end: the array stays whole
        {4, 0xFFFFFFFFu, false, "", "abcde"}, // pos + len would wrap in 32 bits
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.pos << "," << row.len);
        QByteArray a("abcde");
        EXPECT_EQ(ArrayTools::canRemove(a, row.pos, row.len), row.can);
        EXPECT_EQ(ArrayTools::arRemove(a, row.pos, row.len), row.removed);
        EXPECT_EQ(a, row.rest);
    }
    QByteArray a("xy");
    EXPECT_EQ(ArrayTools::arRemoveAll(a), QByteArray("xy"));
    EXPECT_TRUE(a.isEmpty());
}

TEST(ArrayToolsTest, TestDataIsReproducible)
{
    // After Z the letters start again at A, so 28 characters end in "AB".
    EXPECT_EQ(ArrayTools::createQByteArrayABC(28), QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZAB"));
    const QByteArray r = ArrayTools::randQByteArray(200, 10, 20);
    ASSERT_EQ(r.size(), 200);
    for (char c : r) {
        EXPECT_GE(uchar(c), 10);
        EXPECT_LE(uchar(c), 20);
    }
    QByteArray appended("k");
    // Equal bounds leave only one possible value, which makes the random fill predictable; it also
    // shows that the bytes are appended.
    ArrayTools::randomfillQByteArray(appended, 3, 65, 65);
    EXPECT_EQ(appended, QByteArray("kAAA"));
}

TEST(ArrayToolsTest, DumpShowsHeadMarkerAndTail)
{
    QByteArray ten;
    for (int i = 0; i < 10; ++i)
        ten.append(char('a' + i));
    const QString text = ArrayTools::qByteArrayToString(ten, 2, 2, true, true, false, 0, 0, ",");
    EXPECT_EQ(text, QStringLiteral("[10] = {ab .. ij} HEX{61 62  .. 69 6A} "));

    // A length limit cuts before the head/tail choice; grouping puts the separator after groups.
    const QString limited =
        ArrayTools::qByteArrayToString(ten, 10, 10, false, true, false, 6, 3, "|");
    EXPECT_EQ(limited, QStringLiteral("[6] = HEX{61 62 63|64 65 66} "));

    const QString withSum =
        ArrayTools::qByteArrayToString("abc", 5, 5, false, false, true, 0, 0, ",");
    EXPECT_EQ(withSum, QStringLiteral("[3] = MD5{900150983CD24FB0D6963F7D28E17F72} "));

    EXPECT_EQ(ArrayTools::qByteArray_to_hex_string(bytes({0, 0x1F, 0xFF}), 5, 5, 0),
              QStringLiteral("00 1F FF"));
}
