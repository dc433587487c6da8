/*
 * Pins the byte format of orv::XDataStream and its behaviour on damaged input. Most tests write
 * into a QByteArray, compare the bytes or their size, and read them back with a second stream in
 * the order they were written, since the data carries no tags. After a failed read the result is
 * empty or zero and isOK() turns false. Stored files depend on these bytes, so a changed
 * expectation here means a changed format.
 */
#include "XTreeTestSupport.h"

#include <orv/XDataStream.h>
#include <orv/XMem.h>

#include <gtest/gtest.h>

#include <algorithm>

using orv::XDataStream;
using xtreetest::hex;

namespace {

// A fresh stream must have these settings without any call, as writer and reader have to agree on
// them.
TEST(XDataStream, FixedSettings)
{
    QByteArray bytes;
    XDataStream s(&bytes, QIODevice::WriteOnly);
    EXPECT_EQ(s.version(), int(QDataStream::Qt_5_6));
    EXPECT_EQ(s.byteOrder(), QDataStream::BigEndian);
    EXPECT_EQ(s.floatingPointPrecision(), QDataStream::DoublePrecision);
    EXPECT_EQ(&s.registry(), &orv::XTypeSupporter::basicTypes());
    EXPECT_FALSE(XDataStream::atomicConsiderByteOrder.load());
}

TEST(XDataStream, StringForms)
{
    QByteArray bytes;
    {
        XDataStream s(&bytes, QIODevice::WriteOnly);
        s.write_UTF8_String(QStringLiteral("abc"));
        s.write_short_UTF8_String(QString::fromUtf8("\xc3\xa4"));
        s.writeCount(7);
    }
    // A long string has an 8-byte big-endian length, a short one a single length byte, and a count
    // takes 8 bytes. Lengths count UTF-8 bytes: the one character c3 a4 is stored with length 02.
    EXPECT_EQ(bytes, hex("00 00 00 00 00 00 00 03 61 62 63 . 02 c3 a4 . 00 00 00 00 00 00 00 07"));
    XDataStream r(bytes);
    EXPECT_EQ(r.readString(), "abc");
    EXPECT_EQ(r.readShortString(), QString::fromUtf8("\xc3\xa4"));
    EXPECT_EQ(r.readCount(), 7u);
    EXPECT_TRUE(r.isOK());
}

TEST(XDataStream, ShortStringIsCutAt254Bytes)
{
    const QString text(300, QLatin1Char('x'));
    QByteArray bytes;
    {
        XDataStream s(&bytes, QIODevice::WriteOnly);
        s.write_short_UTF8_String(text);
    }
    // One length byte plus 254 of the 300 characters makes 255; the length byte is 0xFE, which is
    // 254.
    ASSERT_EQ(bytes.size(), 255);
    EXPECT_EQ(uchar(bytes[0]), 0xFE);
    XDataStream r(bytes);
    EXPECT_EQ(r.readShortString(), text.left(254));
}

TEST(XDataStream, BigStringsAndEmbeddedZero)
{
    const QString big(2 * 1024 * 1024 + 5, QLatin1Char('q'));
    QByteArray bytes;
    {
        XDataStream s(&bytes, QIODevice::WriteOnly);
        s.write_UTF8_String(big);
        s.write_UTF8_String(QString::fromLatin1("ab\0cd", 5));
    }
    // Each string costs 8 length bytes plus its text: 8 + 2097157 + 8 + 5 = 2097178. All five
    // bytes of the second one are stored, though reading it stops at the zero.
    EXPECT_EQ(bytes.size(), 8 + big.size() + 8 + 5);
    XDataStream r(bytes);
    EXPECT_EQ(r.readString(), big);
    EXPECT_EQ(r.readString(), "ab");
    EXPECT_TRUE(r.isOK());
}

TEST(XDataStream, DamagedLengthsFailBeforeReading)
{
    struct Row
    {
        const char *name;
        QByteArray bytes;
    };
    // As signed 64-bit numbers the lengths are -1, then 10 with three bytes present, then 2^63 -
    // 1, where adding an offset would overflow. The last row ends inside the length itself.
    const Row rows[] = {
        {"negative", hex("ff ff ff ff ff ff ff ff 61")},
        {"beyond the data", hex("00 00 00 00 00 00 00 0a 61 62 63")},
        {"near 2^63", hex("7f ff ff ff ff ff ff ff 61")},
        {"no length at all", hex("00 00 00")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        XDataStream r(row.bytes);
        EXPECT_TRUE(r.readString().isEmpty());
        EXPECT_FALSE(r.isOK());
    }
    XDataStream shortString(hex("05 61 62"));
    EXPECT_TRUE(shortString.readShortString().isEmpty());
    EXPECT_FALSE(shortString.isOK());
    // ff ff ff f0 is a huge length, not the ff ff ff ff that marks a null string, so it has to
    // fail rather than read as null.
    XDataStream qtString(hex("ff ff ff f0 00 61"));
    EXPECT_TRUE(qtString.readQtString().isEmpty());
    EXPECT_FALSE(qtString.isOK());
}

// A 4 GiB device that reads the given head, then zeros.
class HugeDevice : public QIODevice
{
public:
    explicit HugeDevice(const QByteArray &head)
        : m_head(head)
    {
        // readData takes its offset from pos(). A read-ahead buffer would let the two drift apart,
        // so the device is opened unbuffered.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return 4LL << 30; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        // At the end of the device this gives 0 bytes.
        const qint64 n = std::min(max, size() - pos());
        for (qint64 i = 0; i < n; ++i)
            data[i] = pos() + i < m_head.size() ? m_head[int(pos() + i)] : '\0';
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_head;
};

// The length 0x90000000 is 2415919104. That fits in the 4 GiB device, so a check against the
// available data passes, but it exceeds 2147483647, the most an int size can hold.
TEST(XDataStream, LengthsBeyondOneByteArrayFail)
{
    HugeDevice utf8(hex("00 00 00 00 90 00 00 00"));
    XDataStream a(&utf8);
    EXPECT_TRUE(a.readString().isEmpty());
    EXPECT_FALSE(a.isOK());
    HugeDevice qt(hex("90 00 00 00"));
    XDataStream b(&qt);
    EXPECT_TRUE(b.readQtString().isEmpty());
    EXPECT_FALSE(b.isOK());
}

TEST(XDataStream, QtStringForm)
{
    QByteArray bytes;
    {
        XDataStream s(&bytes, QIODevice::WriteOnly);
        // The cast selects QDataStream's own operator, so the bytes are Qt's form and not the
        // UTF-8 one.
        static_cast<QDataStream &>(s) << QStringLiteral("ab") << QString();
    }
    // The length counts bytes, not characters: two UTF-16 units give 4. A null string is the
    // marker alone.
    EXPECT_EQ(bytes, hex("00 00 00 04 00 61 00 62 ff ff ff ff"));
    XDataStream r(bytes);
    EXPECT_EQ(r.readQtString(), "ab");
    EXPECT_TRUE(r.readQtString().isNull());
    EXPECT_TRUE(r.isOK());
}

TEST(XDataStream, BigDataInPieces)
{
    QByteArray data(3 * 1024 * 1024 + 17, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    QByteArray bytes;
    {
        XDataStream s(&bytes, QIODevice::WriteOnly);
        // Big data is written without a length in front, so the reader must know the sizes: skip
        // 5, read the other 3145740, then 3 for "xyz".
        EXPECT_EQ(s.writeBigData(data.constData(), data.size()), data.size());
        EXPECT_EQ(s.writeBigData(orv::XMem(QByteArray("xyz"))), 3);
    }
    EXPECT_EQ(bytes.left(data.size()), data);
    XDataStream r(bytes);
    EXPECT_EQ(r.skipBigData(5), 5);
    QByteArray back(data.size() - 5, '\0');
    EXPECT_EQ(r.readBigData(back.data(), back.size()), back.size());
    EXPECT_EQ(back, data.mid(5));
    const orv::XMem rest = r.readBigData(3);
    EXPECT_EQ(QByteArray(rest.mem(), int(rest.size())), "xyz");
    // Asking for more than is left gives what there is and marks the stream.
    char buffer[8];
    // Nothing is left at this point, so the count is 0.
    EXPECT_EQ(r.readBigData(buffer, 8), 0);
    EXPECT_FALSE(r.isOK());
}

} // namespace
