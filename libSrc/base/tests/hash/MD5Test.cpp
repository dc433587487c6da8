/*
 * Checks the MD5 class against published digests and against itself. Input goes in through
 * constructors, update calls, static helpers or files; finalize closes the digest, and the text
 * forms are meaningful only after that. The tests vary how the input is cut up, and pin the states
 * before finalizing and after invalidation, the comparison rules, the text formats and the
 * encoding of strings.
 */
#include <orv/MD5.h>

#include "TestDir.h"

#include <gtest/gtest.h>

using orv::MD5;

namespace {

struct Vector
{
    // NUL-terminated, so the tests take its length with qstrlen.
    const char *input;
    const char *digest; // upper case
};

// The test suite of RFC 1321.
const Vector kRfcVectors[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"1234567890123456789012345678901234567890"
     "1234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
};

// All bytes in a single update: the yardstick for the piecewise, string and file tests below.
MD5 digestOf(const QByteArray &bytes)
{
    MD5 md5;
    md5.update(bytes.constData(), unsigned(bytes.size()));
    md5.finalize();
    return md5;
}

} // namespace

TEST(MD5, RfcVectorsInEveryForm)
{
    for (const Vector &v : kRfcVectors) {
        SCOPED_TRACE(v.input);
        const QString text = QString::fromLatin1(v.input);
        const QString upper = QString::fromLatin1(v.digest);
        EXPECT_EQ(MD5::md5FromString(text), upper);
        EXPECT_EQ(MD5(text).toString(), upper);
        // This form gives lower-case digits, the others upper case, hence the conversion.
        EXPECT_EQ(MD5(v.input, unsigned(qstrlen(v.input))).hexdigest(false, false),
                  upper.toLower());
        EXPECT_EQ(MD5::md5FromBuffer(reinterpret_cast<const unsigned char *>(v.input),
                                     unsigned(qstrlen(v.input))),
                  upper);
        MD5 byString;
        byString.updateString(v.input);
        // finalize returns the object, so the text can be read in the same expression.
        EXPECT_EQ(byString.finalize().toString(), upper);
        // The 16 raw digest bytes, turned into hex here for the comparison.
        EXPECT_EQ(MD5::md5_16(QByteArray(v.input)).toHex().toUpper(), upper.toLatin1());
    }
}

TEST(MD5, PiecewiseInputMatchesOneCall)
{
    // Lengths around the closing block, and splits across the 64-byte boundary.
    for (int len : {55, 56, 57, 63, 64, 65, 127, 128, 129, 1000}) {
        // MD5 appends one marker byte and eight length bytes. 55 + 1 + 8 = 64 still fits one
        // block; from 56 on the padding needs a second one.
        QByteArray data(len, Qt::Uninitialized);
        for (int i = 0; i < len; ++i)
            data[i] = char((i * 7 + 3) & 0xFF);
        const QString whole = digestOf(data).toString();
        // 1 and 3 fill a block slowly, 60 makes the second piece cross the boundary, 64 hits it
        // exactly and 70 leaves 6 bytes over. The last piece is shorter: length 65 with split 60
        // gives 60 and 5.
        for (int split : {1, 3, 60, 64, 70}) {
            SCOPED_TRACE(testing::Message() << "len " << len << " split " << split);
            MD5 md5;
            for (int pos = 0; pos < len; pos += split)
                md5.update(data.constData() + pos, unsigned(qMin(split, len - pos)));
            EXPECT_EQ(md5.finalize().toString(), whole);
        }
        // The overload for a single character has to reach the same digest.
        MD5 byChar;
        for (char c : data)
            byChar.update(c);
        EXPECT_EQ(byChar.finalize().toString(), whole);
    }
    // A known digest of a closing-block length: 56 times 'a'.
    EXPECT_EQ(digestOf(QByteArray(56, 'a')).toString(),
              QStringLiteral("3B0C8AC703F828B04C6C197006D17218"));
}

TEST(MD5, NotFinalizedAndInvalidStates)
{
    MD5 fresh;
    EXPECT_EQ(fresh.toString(), QStringLiteral("MD5-NOT-FINALIZED"));
    EXPECT_EQ(fresh.hexdigest(true, true), QStringLiteral("MD5-NOT-FINALIZED"));
    // The byte form returns nothing before finalizing, while the string forms return a marker
    // text.
    EXPECT_TRUE(fresh.hexDigest(false).isEmpty());
    EXPECT_FALSE(fresh.isValid());
    EXPECT_FALSE(bool(fresh));

    MD5 invalid = MD5::md5_from_Buffer(reinterpret_cast<const unsigned char *>("abc"), 3);
    EXPECT_TRUE(invalid.isValid());
    invalid.setInvalid();
    EXPECT_FALSE(invalid.isValid());
    // An invalidated object still counts as finalized, so it prints its zeroed digest and not the
    // marker text.
    EXPECT_EQ(invalid.toString(), QString(32, QLatin1Char('0')));

    // Finalizing twice changes nothing; later input never reaches the digest.
    MD5 abc("abc", 3);
    abc.update("xyz", 3);
    abc.finalize();
    EXPECT_EQ(abc.toString(), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
}

TEST(MD5, ComparisonOnlyLooksAtTheLeftFinalizedFlag)
{
    const MD5 a(QStringLiteral("abc"));
    // Built from stored digest bytes alone, it compares equal without having seen the input.
    const MD5 stored(a.getDigest());
    EXPECT_TRUE(a == stored);
    EXPECT_FALSE(a != stored);
    EXPECT_TRUE(a != MD5(QStringLiteral("abd")));

    const MD5 empty;
    MD5 emptyFinal;
    emptyFinal.setInvalid(); // finalized with the same (zero) digest bytes as a fresh object
    // Equality needs a finalized left side and equal bytes, so swapping the operands changes the
    // answer. With a digest that may not be finalized, the order matters.
    EXPECT_TRUE(emptyFinal == empty);
    EXPECT_FALSE(empty == emptyFinal);
    EXPECT_TRUE(empty != emptyFinal);
}

TEST(MD5, TextForms)
{
    EXPECT_EQ(MD5::md5FromQByteArray(QByteArray(), true),
              QByteArray("D4 1D 8C D9 8F 00 B2 04 E9 80 09 98 EC F8 42 7E"));
    EXPECT_EQ(MD5::md5FromQByteArray(QByteArray(), false),
              MD5::md5FromQByteArray(QByteArray(), true));
    // 32 digits and 15 separators between the 16 bytes.
    EXPECT_EQ(MD5(QStringLiteral("abc")).hexDigest(true).size(), 47);
    EXPECT_EQ(MD5(QStringLiteral("abc")).hexDigest(false),
              QByteArray("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(MD5(QStringLiteral("abc")).hexdigest(false, true),
              QStringLiteral("90 01 50 98 3c d2 4f b0 d6 96 3f 7d 28 e1 7f 72"));

    // Bytes from 80 up are negative where char is signed and must still print as two digits; small
    // values need their leading zero, 10 becoming "0a".
    const char high[16] = {char(0x80), char(0xFF), 0, 1, 2,  3,  4,  5,
                           6,          7,          8, 9, 10, 11, 12, char(0xAB)};
    EXPECT_EQ(MD5::bytes16AsHex(high), QStringLiteral("80ff000102030405060708090a0b0cab"));
}

TEST(MD5, Utf8AndLatin1InputsDiffer)
{
    // The e with acute accent is one byte, E9, in Latin-1 but C3 A9 in UTF-8; the second character
    // has no Latin-1 form at all.
    const QString text = QStringLiteral("caf\u00e9 \u4e2d");
    MD5 latin1;
    latin1.updateString(text);
    latin1.finalize();
    EXPECT_NE(MD5::md5FromString(text), latin1.toString());
    // updateString takes a QString as Latin-1, md5FromString as UTF-8, so the two must not be
    // mixed for the same stored digest.
    EXPECT_EQ(latin1.toString(), digestOf(text.toLatin1()).toString());
    EXPECT_EQ(MD5::md5FromString(text), digestOf(text.toUtf8()).toString());
}

TEST(MD5, FileContents)
{
    orvtest::TestDir dir;
    const QString empty = dir.createFile("empty.bin");
    QByteArray big(200000, Qt::Uninitialized); // more than three 64 KiB blocks
    // 251 does not divide 65536, so each 64 KiB block starts at another value, and a repeated or
    // swapped block would change the digest.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i % 251);
    const QString bigFile = dir.createFile("big.bin", big);

    const QString emptyDigest = QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(MD5::md5FromFile(empty), emptyDigest);
    // A missing file gives the digest of empty input and no error, so the result alone cannot tell
    // the two apart.
    EXPECT_EQ(MD5::md5FromFile(dir.file("missing.bin")), emptyDigest);
    EXPECT_EQ(MD5::md5FromFile(dir.path()), emptyDigest); // a folder adds nothing
    EXPECT_EQ(MD5::md5FromFile(bigFile), digestOf(big).toString());

    // File contents are added to what the object already holds, here the byte "x", and the digest
    // stays open until finalize. A null file name adds nothing.
    MD5 acc;
    acc.update("x", 1);
    acc.updateFile(bigFile.toUtf8().constData());
    MD5::addMD5FromFile(nullptr, acc);
    EXPECT_EQ(acc.finalize().toString(), digestOf(QByteArray("x") + big).toString());
}
