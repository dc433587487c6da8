/*
 * Tests XByteArray as a container for packed data, big-endian integers, text searches, shared
 * views and file contents. Failures are reported through return values, empty results or the error
 * word that the object carries, and the cases check that refused input changes nothing and that no
 * byte outside the array is used. File cases work in a TestDir and read the saved bytes back
 * independently of the class.
 */
#include <orv/ArrayTools.h>
#include <orv/XByteArray.h>

#include "TestDir.h"

#include <gtest/gtest.h>

using orv::XByteArray;

TEST(XByteArrayTest, CompressionRoundTrips)
{
    const XByteArray rows[] = {XByteArray(), XByteArray(QByteArray("x")),
                               XByteArray(orv::ArrayTools::createQByteArrayABC(300000))};
    for (const XByteArray &input : rows) {
        SCOPED_TRACE(input.size());
        const XByteArray packed = XByteArray::compress(input);
        // The packed form starts with a 16-byte digest, so even an empty input gives at least 16
        // bytes.
        EXPECT_GE(packed.size(), 16);
        EXPECT_EQ(XByteArray::unCompress(packed), input);
    }
}

TEST(XByteArrayTest, DamagedCompressedArraysGiveNothing)
{
    const XByteArray packed = XByteArray::compress(XByteArray(QByteArray("some text to pack")));
    // A change in the digest, in the length header of the packed part, in its body; a cut form.
    for (int pos : {0, 15, 16, 19, packed.size() - 1}) {
        SCOPED_TRACE(pos);
        XByteArray changed = packed;
        // XOR with a value other than 0 changes the byte whatever it was, so each position is
        // really damaged.
        changed[pos] = char(changed[pos] ^ 0x5A);
        EXPECT_TRUE(XByteArray::unCompress(changed).isEmpty());
    }
    EXPECT_TRUE(XByteArray::unCompress(XByteArray(packed.left(15))).isEmpty());
    EXPECT_TRUE(XByteArray::unCompress(XByteArray(packed.left(packed.size() - 1))).isEmpty());
    // An empty result stands for damage as well as for a packed empty array, so callers cannot
    // tell the two apart by the result alone.
    EXPECT_TRUE(XByteArray::unCompress(XByteArray()).isEmpty());
}

TEST(XByteArrayTest, BigEndianIntegers)
{
    // Writes append at the end, and reads do not take bytes away: the final size is 4 + 2 + 1 + 1
    // = 8 although the integer was read in between.
    XByteArray a;
    a.writeUInt16(0x1234);
    EXPECT_EQ(QByteArray(a), QByteArray("\x12\x34"));
    EXPECT_EQ(a.readUInt16(), 0x1234);
    a.clear();
    a.writeUInt32(0x01020304);
    EXPECT_EQ(QByteArray(a), QByteArray("\x01\x02\x03\x04"));
    EXPECT_EQ(a.readUInt32(), 0x01020304u);
    a.writePadBytes(2);
    a.writePadByte();
    a.writeUInt8(9);
    EXPECT_EQ(a.size(), 8);

    // Too short: nothing is read outside the array.
    XByteArray one(QByteArray("\x7F", 1));
    // An array that is too short yields 0, the same as a stored zero, so a caller who needs the
    // difference must check the size first.
    EXPECT_EQ(one.readUInt16(), 0);
    EXPECT_EQ(one.readUInt32(), 0u);
}

TEST(XByteArrayTest, SearchesStopAtTheFirstZero)
{
    // The length of 8 keeps the bytes behind the zero, but the text functions see only "abcab".
    // That is why the last "ab" is found at 3 and not at 6, and an empty text searched from the
    // end gives 5.
    const XByteArray a(QByteArray("abcab\0ab", 8));
    const auto npos = ~0ull;
    EXPECT_EQ(a.toStdString(), std::string("abcab"));
    EXPECT_EQ(a.find(QStringLiteral("ab")), 0u);
    EXPECT_EQ(a.rfind(QStringLiteral("ab")), 3u);
    EXPECT_EQ(a.find(QStringLiteral("zz")), npos);
    EXPECT_EQ(a.find(QString()), 0u);
    EXPECT_EQ(a.rfind(QString()), 5u);
    EXPECT_EQ(a.find_first_not_of(QStringLiteral("ab")), 2u);
    EXPECT_EQ(a.find_first_not_of(QStringLiteral("abc")), npos);
    EXPECT_EQ(XByteArray().find_first_not_of(QStringLiteral("a")), npos);
    EXPECT_EQ(a.substr(1, 2), std::string("bc"));
    // A count of -1 takes everything up to the end of the text, which again is the first zero.
    EXPECT_EQ(a.substr(3, -1), std::string("ab"));
    // A start beyond the text gives an empty string, where std::string::substr would throw.
    EXPECT_EQ(a.substr(99, 2), std::string());
    EXPECT_EQ(a.toQString(), QStringLiteral("abcab"));
}

TEST(XByteArrayTest, SplitsAndLines)
{
    const std::vector<XByteArray> parts =
        XByteArray(QByteArray("a,,b")).splitX(QStringLiteral(","));
    // The empty piece between the two commas is dropped, so piece numbers do not match column
    // numbers.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], XByteArray(QByteArray("a")));
    EXPECT_EQ(parts[1], XByteArray(QByteArray("b")));
    // Bytes above 127 are read as Latin-1 and come back as UTF-8.
    const std::vector<XByteArray> high =
        XByteArray(QByteArray("\xE4;x")).splitX(QStringLiteral(";"));
    ASSERT_EQ(high.size(), 2u);
    EXPECT_EQ(QByteArray(high[0]), QByteArray("\xC3\xA4"));

    // The flag chooses between "\r\n" and "\n". Every line gets its ending, the last one included,
    // and no lines give no bytes.
    EXPECT_EQ(
        QByteArray(XByteArray::fromStringLines({QStringLiteral("x"), QStringLiteral("y")}, true)),
        QByteArray("x\r\ny\r\n"));
    EXPECT_EQ(QByteArray(XByteArray::fromStringLines({QStringLiteral("x")}, false)),
              QByteArray("x\n"));
    EXPECT_TRUE(XByteArray::fromStringLines({}, true).isEmpty());
}

TEST(XByteArrayTest, ViewsShareUntilChanged)
{
    char raw[] = "view";
    // The view uses the caller's memory without copying it, so that memory must stay alive as long
    // as the view does. The pointer is read through a const reference so that the access itself
    // does not ask for a private copy.
    XByteArray v = XByteArray::fromMem(raw, 4);
    EXPECT_EQ(static_cast<const XByteArray &>(v).mem(), raw);
    v.fill('x'); // the first change makes a private copy
    EXPECT_EQ(QByteArray(raw), QByteArray("view"));
    EXPECT_EQ(QByteArray(v), QByteArray("xxxx"));

    XByteArray e(QByteArray("e"));
    e.setOrvError(100);
    // Copying the object takes the error along, while createByteArray() gives one without it.
    const XByteArray copy(e);
    EXPECT_TRUE(copy.isOrvError(100));
    EXPECT_TRUE(e.createByteArray().isOK());
    EXPECT_FALSE(bool(e));
}

TEST(XByteArrayTest, LoadingAndSaving)
{
    orvtest::TestDir dir;
    const QString ten = dir.createFile("ten.bin", QByteArray("0123456789"));

    XByteArray a;
    // Asking for 100 bytes of a 10-byte file is refused and not shortened, while a smaller number
    // reads just the beginning.
    EXPECT_FALSE(a.loadFromFile(ten, 100));
    EXPECT_TRUE(a.isOrvNumberTooBig());
    XByteArray b;
    EXPECT_TRUE(b.loadFromFile(ten, 4));
    EXPECT_EQ(QByteArray(b), QByteArray("0123"));
    EXPECT_EQ(QByteArray(XByteArray::load(ten)), QByteArray("0123456789"));
    EXPECT_FALSE(XByteArray().loadFromFile(dir.file("missing"), 0));
    XByteArray e;
    // Loading an empty file counts as an error, although saving an empty array below succeeds and
    // creates the file.
    EXPECT_FALSE(e.loadFromFile(dir.createFile("empty"), 0));
    EXPECT_TRUE(e.isOrvError(100));

    const QString out = dir.file("out.bin");
    EXPECT_TRUE(XByteArray().saveToFile(out, 0));
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_EQ(orvtest::TestDir::readAll(out), QByteArray());

    XByteArray s(QByteArray("abc"));
    EXPECT_TRUE(s.saveToFile(out, 2));
    EXPECT_EQ(orvtest::TestDir::readAll(out), QByteArray("ab"));
    // More than the array holds: refused, nothing from outside it written, the file kept.
    EXPECT_FALSE(s.saveToFile(out, 4));
    EXPECT_EQ(orvtest::TestDir::readAll(out), QByteArray("ab"));
    // The folder "none" does not exist and saving does not create it, so this fails.
    EXPECT_FALSE(s.saveToFile(dir.file("none/out.bin"), 0));
}
