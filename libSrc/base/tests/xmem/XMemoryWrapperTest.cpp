/*
 * Checks a Qt device that reads and writes directly in memory owned by someone else, such as a
 * char array, a block or a byte array. The size is fixed: writes and seeks past it fail, and the
 * data appears in the underlying memory at once. The summary methods cover what was written so
 * far, while the pattern fill covers the whole memory.
 */
#include <orv/MD5.h>
#include <orv/XByteArray.h>
#include <orv/XMem.h>
#include <orv/XMemoryWrapper.h>

#include <QDataStream>

#include <gtest/gtest.h>

using orv::XMemoryWrapper;

TEST(XMemoryWrapperTest, NeverWritesOrSeeksOutside)
{
    char four[5] = "....";
    XMemoryWrapper d(four, 4, QIODevice::ReadWrite);
    ASSERT_TRUE(d.isOpen());
    EXPECT_EQ(d.write("abcd", 4), 4);
    EXPECT_EQ(d.write("e", 1), -1);
    EXPECT_EQ(d.pos(), 4);
    // The device was given 4 of the 5 chars, so the string's closing zero acts as a guard behind
    // its end.
    EXPECT_EQ(four[4], '\0');

    EXPECT_FALSE(d.seek(5)); // past the size
    EXPECT_FALSE(d.seek(-1));
    EXPECT_EQ(d.pos(), 4);
    EXPECT_TRUE(d.seek(4));
    char c = 0;
    // Position 4 may be sought, but reading there returns -1, not 0.
    EXPECT_EQ(d.read(&c, 1), -1);
    EXPECT_TRUE(d.atEnd());

    EXPECT_TRUE(d.seek(2));
    EXPECT_EQ(d.read(&c, 1), 1);
    EXPECT_EQ(c, 'c');
    EXPECT_TRUE(d.reset());
    EXPECT_EQ(d.read(&c, 1), 1);
    EXPECT_EQ(c, 'a');

    XMemoryWrapper closed(four, 4, QIODevice::NotOpen);
    EXPECT_FALSE(closed.seek(0));
    EXPECT_FALSE(closed.reset());
    EXPECT_EQ(closed.toString(5, 5, true, true, false),
              QStringLiteral("XMemoryWrapper is not open!"));
}

TEST(XMemoryWrapperTest, MemoryViewCoversTheBytesWritten)
{
    orv::XMem block(10, 0);
    XMemoryWrapper d(block, QIODevice::ReadWrite);
    EXPECT_TRUE(d.createByteArray().isEmpty()); // nothing written yet
    d.write("xyz", 3);
    EXPECT_EQ(QByteArray(d.createByteArray()), QByteArray("xyz"));
    EXPECT_EQ(d.createMD5(), orv::MD5("xyz", 3));
    EXPECT_EQ(d.toString(5, 5, true, false, false), QStringLiteral("[3] = {xyz} "));
    EXPECT_EQ(block.mem()[1], 'y'); // written in place
    // The fill ignores the write position: it starts at the first byte and repeats "ab" over all
    // 10.
    d.fillPattern(QStringLiteral("ab"));
    EXPECT_EQ(QByteArray(block.mem(), 10), QByteArray("ababababab"));
}

TEST(XMemoryWrapperTest, StreamsInPlace)
{
    // Exactly room for a qint32 and a qint64, 4 + 8 = 12 bytes, so the next number has to fail.
    orv::XByteArray array(12, '\0');
    {
        XMemoryWrapper d(array, QIODevice::ReadWrite);
        QDataStream out(&d);
        out << qint32(7) << qint64(-9);
        EXPECT_EQ(out.status(), QDataStream::Ok);
        out << qint32(1); // no room left
        EXPECT_NE(out.status(), QDataStream::Ok);
    }
    XMemoryWrapper d(array, QIODevice::ReadOnly);
    QDataStream in(&d);
    qint32 a = 0;
    qint64 b = 0;
    in >> a >> b;
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, -9);
}

TEST(XMemoryWrapperTest, TextsAndMoves)
{
    char bytes[] = {'a', 'b', 0, 'c'};
    XMemoryWrapper d(bytes, 4, QIODevice::ReadWrite);
    EXPECT_EQ(d.readString(), QStringLiteral("ab"));
    // The text ends at the zero, but the read has consumed everything: the 'c' behind it is passed
    // over too.
    EXPECT_EQ(d.pos(), 4);

    XMemoryWrapper moved(std::move(d));
    EXPECT_FALSE(moved.isOpen()); // Qt's open state stays behind
    EXPECT_EQ(moved.length(), 4u);
    EXPECT_EQ(d.length(), 0u);

    orv::XMem empty;
    XMemoryWrapper none(empty, QIODevice::ReadWrite);
    EXPECT_FALSE(none.isOpen());
    EXPECT_EQ(none.length(), 0u);
}
