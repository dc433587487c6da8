/*
 * Checks what byte arrays and memory blocks share through AbstractMemory: bounded reads, copies
 * that refuse to grow the target, filling, digests, copying out and text dumps. Where the two
 * kinds answer differently, such as in the dump of an object with an error set, both are tested
 * side by side. Several cases also separate a block that has no memory from one whose length is
 * merely 0.
 */
#include <orv/MD5.h>
#include <orv/XByteArray.h>
#include <orv/XMem.h>

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// The shared bodies of the memory interface, reached through kinds that do not override them
// (a byte array) and through the block, which resizes in setMem.

TEST(AbstractMemoryTest, CharAtIsBoundedAndSignExtended)
{
    orv::XByteArray a(QByteArray("\x01\xFF", 2));
    orv::AbstractMemory &m = a;
    EXPECT_EQ(m.charAt(0), 1);
    EXPECT_EQ(m.charAt(1), -1); // 0xFF, the same value as the missing-memory refusal
    EXPECT_EQ(m.charAt(2), 0); // out of range
    orv::XByteArray empty;
    EXPECT_EQ(empty.charAt(0), 0);
    orv::XMem none; // never reserved: no memory at all
    EXPECT_EQ(none.charAt(0), -1);
}

TEST(AbstractMemoryTest, SetMemCopiesOnlyIntoTheExistingLength)
{
    const struct
    {
        const char *what;
        const char *text;
        bool withTerminator;
        bool ok;
        QByteArray after;
    } rows[] = {
        {"three letters", "abc", false, true, QByteArray("abc.", 4)},
        {"three letters and zero", "abc", true, true, QByteArray("abc\0", 4)},
        {"four letters and zero: 5 > 4", "wxyz", true, false, QByteArray("....", 4)},
        {"null text", nullptr, true, false, QByteArray("....", 4)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        orv::XByteArray a(4, '.');
        EXPECT_EQ(a.setString(row.text, row.withTerminator), row.ok);
        EXPECT_EQ(QByteArray(a), row.after);
        EXPECT_EQ(a.length(), 4u);
    }
    orv::XByteArray a(2, '.');
    // A null source is refused even though one byte would fit into the array.
    EXPECT_FALSE(a.setMem(nullptr, 1));
    EXPECT_FALSE(a.setMem("xyz", 3));
    EXPECT_TRUE(a.setMem("xy", 2));
    EXPECT_EQ(QByteArray(a), QByteArray("xy"));

    // Characters outside Latin-1 become '?'.
    orv::XByteArray l(3, '.');
    // The first two bytes are the UTF-8 form of a single character, so the text has two
    // characters. With the terminating zero that makes 3 bytes, exactly the length of the array.
    EXPECT_TRUE(l.setQString(QString::fromUtf8("\xD0\x96z")));
    EXPECT_EQ(QByteArray(l), QByteArray("?z\0", 3));
}

TEST(AbstractMemoryTest, FillAndPattern)
{
    // Seven is no multiple of three, so the pattern runs twice and is then cut after its first
    // character.
    orv::XByteArray a(7, '.');
    a.fillPattern(QStringLiteral("xyz"));
    EXPECT_EQ(QByteArray(a), QByteArray("xyzxyzx"));
    a.fillPattern(QString()); // an empty pattern changes nothing
    EXPECT_EQ(QByteArray(a), QByteArray("xyzxyzx"));
    a.fill('q');
    EXPECT_EQ(QByteArray(a), QByteArray("qqqqqqq"));
}

TEST(AbstractMemoryTest, DigestCopyAndBuffer)
{
    orv::XMem a(QByteArray("same"));
    orv::XByteArray b(QByteArray("same"));
    EXPECT_TRUE(a.hasSameContents(b));
    EXPECT_EQ(a.createMD5(), orv::MD5("same", 4));

    orv::XMem empty1, empty2;
    // Two blocks without memory do not count as equal: neither has a finished digest to compare.
    EXPECT_FALSE(empty1.hasSameContents(empty2));
    EXPECT_FALSE(empty1.createMD5().isFinalized());

    EXPECT_EQ(empty1.memCopy(), nullptr);
    orv::XMem one(QByteArray("z"));
    // The caller owns the copy and must release it as an array, hence the char[] form of the
    // unique_ptr.
    std::unique_ptr<char[]> copy(one.memCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy[0], 'z');

    QBuffer buffer;
    EXPECT_FALSE(empty1.writeToQBuffer(buffer));
    EXPECT_TRUE(one.writeToQBuffer(buffer));
    EXPECT_EQ(buffer.data(), QByteArray("z"));
}

TEST(AbstractMemoryTest, TextsOfTheKinds)
{
    orv::XByteArray a(QByteArray("0123456789AB"));
    // The first two numbers are the bytes shown from the head and from the tail; the 8 bytes
    // between them become "..".
    EXPECT_EQ(a.toString(2, 2, true, false, false), QStringLiteral("[12] = {01 .. AB} "));
    EXPECT_TRUE(a.toString_MD5().startsWith(QStringLiteral("[12] = MD5{")));
    EXPECT_EQ(a.toStdString(2, 2, true, false, false), std::string("[12] = {01 .. AB} "));

    // An error in the word shows instead of the bytes; the block prints without that prefix.
    a.setOrvError(140);
    EXPECT_TRUE(
        a.toString(5, 5, true, true, true).startsWith(QStringLiteral("AbstractMemory, error:")));
    orv::XMem m(QByteArray("ab"));
    m.setOrvError(140);
    EXPECT_EQ(m.toString(5, 5, true, false, false), QStringLiteral("[2] = {ab} "));
    // The text tells a block that never had memory from one that was cleared, which reports its
    // length instead.
    EXPECT_EQ(orv::XMem().toString(5, 5, true, true, true), QStringLiteral("mem() == nullptr"));
    orv::XMem cleared(QByteArray("x"));
    cleared.clear();
    EXPECT_EQ(cleared.toString(5, 5, true, true, true), QStringLiteral("length() == 0"));
}
