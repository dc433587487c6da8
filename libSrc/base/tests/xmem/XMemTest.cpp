/*
 * Pins down the behaviour of the resizable memory block: its text form with a closing zero,
 * resizing and filling, appending, access to single bytes, copying, string arrays, and loading and
 * saving files. Failures are followed through the block's own error word and errno value, which
 * stay readable after the failing call. Two helpers turn a block and a 64-bit number into plain
 * byte arrays, so that expectations compare exact contents including embedded zeros. File cases
 * work in a test folder and read the result back independently of the block.
 */
#include <orv/XByteArray.h>
#include <orv/XMem.h>
#include <orv/XNullDevice.h>

#include "TestDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The length is passed explicitly, so zeros inside the block and at its end take part in the
// comparison.
QByteArray bytesOf(const orv::XMem &m)
{
    return QByteArray(m.mem(), int(m.size()));
}

// Gives the number in the machine's own byte order, so the array tests expect native storage
// rather than a fixed endianness.
QByteArray int64Bytes(long long v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), sizeof v);
}

} // namespace

TEST(XMemTest, TextsKeepTheirTerminatingZero)
{
    orv::XMem m("abc");
    EXPECT_EQ(m.size(), 4u);
    EXPECT_EQ(m.mem()[3], 0);
    EXPECT_EQ(m.get_string(), QStringLiteral("abc"));
    EXPECT_EQ(m.stringLen(), 3u);

    m.setString("");
    EXPECT_EQ(bytesOf(m), QByteArray(1, '\0'));
    m.setString(static_cast<const char *>(nullptr));
    EXPECT_TRUE(m.isEmpty());

    // Built from raw bytes, the block gets no closing zero. The length is then reported as 0, not
    // 3, so stringLen() cannot stand in for size() on raw data.
    orv::XMem noZero(QByteArray("xyz"));
    EXPECT_EQ(noZero.stringLen(), 0u); // the search stops at the block's end
    EXPECT_EQ(orv::XMem(QString::fromUtf8("\xC3\xA4")).get_string(), QString::fromUtf8("\xC3\xA4"));
}

TEST(XMemTest, SizesAndFills)
{
    // A fill of -1 is special: old bytes stay and the new ones become zero. Other values overwrite
    // the whole block with their low 8 bits, so -2 gives 0xFE in all ten places, including the
    // four that held "wxyz".
    const struct
    {
        const char *what;
        int fill;
        QByteArray expected;
    } rows[] = {
        {"keep and zero-extend", -1, QByteArray("wxyz\0\0\0\0\0\0", 10)},
        {"fill with A", 65, QByteArray(10, 'A')},
        {"low 8 bits of -2", -2, QByteArray(10, char(0xFE))},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        orv::XMem m(QByteArray("wxyz"));
        m.reAlloc(10, row.fill);
        EXPECT_EQ(bytesOf(m), row.expected);
    }
    // The constructor treats negative fills differently from reAlloc(): -2 gives zeros here. For
    // 0x141 the low 8 bits are 0x41, which is 'A'.
    EXPECT_EQ(bytesOf(orv::XMem(10, -2)), QByteArray(10, '\0'));
    EXPECT_EQ(bytesOf(orv::XMem(3, 0x141)), QByteArray(3, 'A'));
    EXPECT_TRUE(orv::XMem(0, 7).isEmpty());

    // Shrinking keeps the storage: the same address comes back when growing again.
    orv::XMem m(100, 1);
    const char *p = m.mem();
    m.reAlloc(10, -1);
    m.reAlloc(100, -1);
    EXPECT_EQ(m.mem(), p);
    EXPECT_TRUE(m.setMem("hello", 5)); // the block resizes to what it gets
    EXPECT_EQ(bytesOf(m), QByteArray("hello"));
    // A null source with a nonzero length is refused before the block is touched, so the five
    // earlier bytes survive.
    EXPECT_FALSE(m.setMem(nullptr, 2));
    EXPECT_EQ(bytesOf(m), QByteArray("hello"));
}

TEST(XMemTest, AppendsAndSelfOverlap)
{
    orv::XMem m(QByteArray("ab"));
    m.append_raw_data(QByteArray("cd"));
    EXPECT_EQ(bytesOf(m), QByteArray("abcd"));
    // The source pointer lies inside the block that grows, so its bytes must still be readable
    // when they are copied, even if the storage moves. Six doublings turn 4 bytes into 4 * 64 =
    // 256.
    for (int i = 0; i < 6; ++i)
        m.append_raw_data(m.mem(), m.size()); // appending itself across reallocations
    EXPECT_EQ(m.size(), 4u * 64);
    EXPECT_EQ(bytesOf(m).left(8), QByteArray("abcdabcd"));
}

TEST(XMemTest, SinglesBytesAndTheirErrors)
{
    char c = 0;
    orv::XMem empty;
    // Two failures are told apart: 130 for a block that never held anything, 140 for a position
    // outside the current length. For three bytes, position 2 is the last valid one and 3 already
    // fails.
    EXPECT_FALSE(empty.charAtPos(c, 0));
    EXPECT_TRUE(empty.isOrvError(130));

    orv::XMem cleared(QByteArray("abc"));
    cleared.clear();
    EXPECT_FALSE(cleared.setCharAtPos('x', 0)); // storage kept, length 0: out of range
    EXPECT_TRUE(cleared.isOrvError(140));

    orv::XMem m(QByteArray("abc"));
    EXPECT_TRUE(m.setCharAtPos('Z', 2));
    EXPECT_TRUE(m.charAtPos(c, 2));
    EXPECT_EQ(c, 'Z');
    EXPECT_FALSE(m.charAtPos(c, 3));
    EXPECT_TRUE(m.isOrvError(140));
    // The error word makes the block test false although its bytes are intact; clear() resets the
    // word together with the contents.
    EXPECT_FALSE(bool(m));
    m.clear();
    EXPECT_TRUE(m.isOK());
}

TEST(XMemTest, SerialNumbersAndMoves)
{
    orv::XMem a(QByteArray("abc"));
    // An error is set on purpose to see which ways of duplicating carry it along: the copy
    // constructor drops it, copy() and a move keep it.
    a.setOrvError(140);
    const orv::XMem copy(a);
    EXPECT_NE(copy.getCounterMemBlock(), a.getCounterMemBlock());
    EXPECT_TRUE(copy.isOK()); // the error word is not copied
    EXPECT_EQ(bytesOf(copy), QByteArray("abc"));

    const orv::XMem dup = a.copy();
    EXPECT_NE(dup.getCounterMemBlock(), a.getCounterMemBlock());
    EXPECT_TRUE(dup.isOrvError(140));

    // The serial number is read before the move because a gives up its identity there: the number
    // travels with the storage and a is left empty and without error.
    const unsigned serial = a.getCounterMemBlock();
    orv::XMem moved(std::move(a));
    EXPECT_EQ(moved.getCounterMemBlock(), serial);
    EXPECT_TRUE(moved.isOrvError(140));
    EXPECT_TRUE(a.isEmpty());
    EXPECT_TRUE(a.isOK());

    orv::XMem target;
    target = std::move(moved);
    EXPECT_EQ(target.getCounterMemBlock(), serial);
    EXPECT_EQ(bytesOf(target), QByteArray("abc"));

    orv::XMem assigned;
    const unsigned before = assigned.getCounterMemBlock();
    // Assigning a copy also renews the serial number, so a holder of the old number can tell that
    // the contents changed.
    assigned = copy;
    EXPECT_NE(assigned.getCounterMemBlock(), before);
}

TEST(XMemTest, StringArraysRoundTripInTheirStoredForm)
{
    orv::XMem m;
    m.set_string_array({QStringLiteral("a"), QString()});
    // The stored form is a 64-bit count, then a 64-bit length and the bytes for each string, with
    // no closing zeros. Here that makes 8 + 8 + 1 + 8 = 25 bytes; the null string takes up just
    // its length of 0.
    EXPECT_EQ(bytesOf(m), int64Bytes(2) + int64Bytes(1) + "a" + int64Bytes(0));

    const std::vector<QString> strings = {QStringLiteral("first"), QString(),
                                          QString::fromUtf8("\xD0\x96\xE4\xB8\xAD"),
                                          QStringLiteral("last")};
    m.set_string_array(strings);
    EXPECT_EQ(m.get_string_array(), strings);

    m.set_string_array({});
    EXPECT_EQ(bytesOf(m), int64Bytes(0));
    EXPECT_TRUE(m.get_string_array().empty());
}

TEST(XMemTest, DamagedStringArraysStayInsideTheBlock)
{
    // The intact block has 8 + 8 + 3 + 8 + 2 = 29 bytes. Cutting 5 leaves 24, so the second length
    // has 5 of its 8 bytes; cutting 1 leaves "d" where two bytes are announced. Both cases must
    // still yield "abc".
    const QByteArray good = int64Bytes(2) + int64Bytes(3) + "abc" + int64Bytes(2) + "de";
    const struct
    {
        const char *what;
        QByteArray block;
        std::vector<QString> expected;
    } rows[] = {
        {"shorter than a count", QByteArray("abc"), {}},
        {"negative count", int64Bytes(-5), {}},
        {"count far beyond the strings", int64Bytes(1LL << 60) + int64Bytes(1) + "x", {"x"}},
        {"length past the end", int64Bytes(1) + int64Bytes(100) + "abc", {}},
        {"negative length",
         int64Bytes(2) + int64Bytes(1) + "a" + int64Bytes(-8) + "zzzzzzzz",
         {"a"}},
        {"huge length", int64Bytes(1) + int64Bytes(0x7FFFFFFFFFFFFFFFLL) + "abc", {}},
        {"cut inside a length", good.left(good.size() - 5), {"abc"}},
        {"cut inside a string", good.left(good.size() - 1), {"abc"}},
        {"intact", good, {"abc", "de"}},
    };
    // Count and lengths come from the data and may be negative or huge. Reading has to stop at the
    // first entry that does not fit, keeping the strings found before it, and the count must not
    // be used to reserve memory: 1 << 60 entries could not be allocated.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        orv::XMem m(row.block);
        EXPECT_EQ(m.get_string_array(), row.expected);
    }
}

TEST(XMemTest, ByteArrayAndRamInfo)
{
    orv::XMem m(QByteArray("abc"));
    EXPECT_EQ(QByteArray(m.createByteArray()), QByteArray("abc"));
    EXPECT_TRUE(orv::XMem().createByteArray().isEmpty());
    const orv::XRamInfo info = m.createRamInfo();
    EXPECT_EQ(info.size, 3u);
    EXPECT_EQ(info.md5, orv::MD5("abc", 3));
}

TEST(XMemTest, LoadingFiles)
{
    orvtest::TestDir dir;
    const QString four = dir.createFile("four.bin", QByteArray("wxyz"));
    const QString empty = dir.createFile("empty.bin");

    orv::XMem m;
    // The limit is an upper bound, not a demand: 10 reads the 4 bytes there are, and 2 stops
    // early.
    EXPECT_TRUE(m.loadFromFile(four, 10));
    EXPECT_EQ(bytesOf(m), QByteArray("wxyz"));
    EXPECT_TRUE(m.loadFromFile(four, 2));
    EXPECT_EQ(bytesOf(m), QByteArray("wx"));
    // An empty file counts as a failed load and also discards the "wx" from the load before.
    EXPECT_FALSE(m.loadFromFile(empty, 0));
    EXPECT_TRUE(m.isEmpty());

    orv::XMem missing;
    EXPECT_FALSE(missing.loadFromFile(dir.file("nope"), 0));
    EXPECT_TRUE(missing.isOrvError(100));

    EXPECT_TRUE(m.loadFromFileAsString(four));
    EXPECT_EQ(bytesOf(m), QByteArray("wxyz\0", 5));

    EXPECT_TRUE(m.loadMem(four));
    EXPECT_EQ(bytesOf(m), QByteArray("wxyz"));
    orv::XMem e;
    EXPECT_FALSE(e.loadMem(empty));
    EXPECT_TRUE(e.isOrvError(100));
    orv::XMem n;
    EXPECT_FALSE(n.loadMem(dir.file("nope")));
    EXPECT_EQ(n.getErrno(), unsigned(ENOENT));
}

TEST(XMemTest, LoadingNamesOutsideLatin1)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile(
        QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8/\xE4\xB8\xAD.bin"), QByteArray("ok"));
    ASSERT_FALSE(path.isEmpty());
    orv::XMem m;
    EXPECT_TRUE(m.loadMem(path));
    EXPECT_EQ(bytesOf(m), QByteArray("ok"));
    // A size of 1 writes the first byte and replaces the longer old contents. The name has to
    // survive both the loading and the saving route.
    EXPECT_TRUE(m.saveToFile(path, 1));
    EXPECT_EQ(orvtest::TestDir::readAll(path), QByteArray("o"));
}

TEST(XMemTest, SavingKeepsTheOldFileOnRefusal)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("bookmarks", QByteArray("old contents"));
    orv::XMem m(QByteArray("new"));

    // The size is checked against the block before the file is opened for writing; opening first
    // would already have truncated the old contents.
    EXPECT_FALSE(m.saveToFile(path, m.size() + 1));
    EXPECT_TRUE(m.isOrvError(140));
    EXPECT_EQ(orvtest::TestDir::readAll(path), QByteArray("old contents"));

    EXPECT_TRUE(m.saveToFile(path, 0));
    EXPECT_EQ(orvtest::TestDir::readAll(path), QByteArray("new"));
    // The shorter save leaves "ne" and no rest of the earlier "new", so the file is replaced, not
    // overwritten in place.
    EXPECT_TRUE(m.saveToFile(path, 2));
    EXPECT_EQ(orvtest::TestDir::readAll(path), QByteArray("ne"));

    EXPECT_TRUE(m.saveMem(dir.file("copy")));
    EXPECT_EQ(orvtest::TestDir::readAll(dir.file("copy")), QByteArray("new"));

    orv::XMem empty;
    EXPECT_FALSE(empty.saveMem(path));
    EXPECT_FALSE(empty.saveToFile(path, 0));
    EXPECT_TRUE(empty.isOrvError(130));
    EXPECT_EQ(orvtest::TestDir::readAll(path), QByteArray("ne"));

    // A folder that cannot take the file: the save fails and says so, with the reason.
    EXPECT_FALSE(m.saveToFile(dir.file("no/such/folder/f"), 0));
    EXPECT_EQ(m.getErrno(), unsigned(ENOENT));
    EXPECT_FALSE(m.saveMem(dir.file("no/such/folder/f")));
    EXPECT_FALSE(m.saveToFile(dir.createDir("a-folder"), 0));
    EXPECT_EQ(m.getErrno(), unsigned(EISDIR));
}
