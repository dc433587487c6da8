/*
 * Checks the type handlers: the bytes they write for a single value and for array elements, the
 * values they read back, and the texts they give. The byte tests store a value under a
 * one-character key, write the tree and cut away what surrounds the payload. The round trips send
 * one value and one array of a type through the device form, memory blocks, base64 and files, and
 * compare the result. Array elements have two forms, chosen by a flag shared by the whole process,
 * so tests that switch it must switch it back.
 */
#include "TestDir.h"
#include "XTreeTestSupport.h"

#include <orv/XMem.h>

#include <orv/Matrix4.h>
#include <orv/Vector3.h>

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

using orv::XDataStream;
using orv::XTree;
using orv::XTreeArray;
using xtreetest::hex;

namespace {

// The stream bytes of one entry's payload: the tree stream minus count, key, category and type.
QByteArray payloadBytes(const XTree &tree)
{
    // Works for a tree with one entry and a one-character key: 4 bytes of count, 8+1 of key, 1 of
    // category, then the length byte of the type name. For an int, whose type name int32 takes 5
    // bytes, 20 bytes are skipped and the 4 of the value remain.
    const QByteArray all = xtreetest::streamBytes(tree);
    const int typeLength = uchar(all[4 + 9 + 1]);
    return all.mid(4 + 9 + 1 + 1 + typeLength);
}

template<typename T>
QByteArray singleBytes(const T &value)
{
    XTree t;
    t.set<T>(QStringLiteral("k"), value);
    return payloadBytes(t);
}

template<typename T>
QByteArray arrayBytes(const std::vector<T> &values)
{
    XTree t;
    XTreeArray a;
    a.createArray<T>(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        static_cast<T *>(a.getArray())[i] = values[i];
    t.setArray(QStringLiteral("k"), std::move(a));
    QByteArray p = payloadBytes(t);
    // Drop the element type (Qt string form) and the count.
    const int typeLength = int(uchar(p[3])) | (int(uchar(p[2])) << 8);
    // The type name has a 4-byte length, counted in bytes, of which the two low ones are enough
    // here. For int32 it is 10, so 4 + 10 + 8 bytes are dropped and the elements remain.
    return p.mid(4 + typeLength + 8);
}

TEST(XTypeHandlers, SingleValueForms)
{
    struct Row
    {
        const char *name;
        QByteArray actual;
        QByteArray expected;
    };
    // Numbers go high byte first, and fractions take 8 bytes as a double, even from a float. QRect
    // is written by its corners, not its size: 10 + 30 - 1 = 39 is 27 in hex, and 20 + 40 - 1 = 59
    // is 3b.
    const Row rows[] = {
        {"bool true", singleBytes(true), hex("01")},
        {"bool false", singleBytes(false), hex("00")},
        {"int8 -1", singleBytes(char(-1)), hex("ff")},
        {"uint8", singleBytes(static_cast<unsigned char>(200)), hex("c8")},
        {"int16", singleBytes(short(-2)), hex("ff fe")},
        {"int32 5", singleBytes(5), hex("00 00 00 05")},
        {"uint32", singleBytes(0x01020304u), hex("01 02 03 04")},
        {"int64", singleBytes(-1LL), hex("ff ff ff ff ff ff ff ff")},
        {"uint64", singleBytes(0x0102030405060708ULL), hex("01 02 03 04 05 06 07 08")},
        {"float 1.5", singleBytes(1.5f), hex("3f f8 00 00 00 00 00 00")},
        {"double", singleBytes(-2.0), hex("c0 00 00 00 00 00 00 00")},
        {"Vector2", singleBytes(orv::Vector2(1, 2)),
         hex("3f f0 00 00 00 00 00 00 40 00 00 00 00 00 00 00")},
        {"QString abc", singleBytes(QStringLiteral("abc")),
         hex("00 00 00 00 00 00 00 03 61 62 63")},
        {"QRect", singleBytes(QRect(10, 20, 30, 40)),
         hex("00 00 00 0a 00 00 00 14 00 00 00 27 00 00 00 3b")},
        {"QPoint", singleBytes(QPoint(1, -1)), hex("00 00 00 01 ff ff ff ff")},
        {"QSizeF", singleBytes(QSizeF(1, 2)),
         hex("3f f0 00 00 00 00 00 00 40 00 00 00 00 00 00 00")},
        {"QMargins", singleBytes(QMargins(1, 2, 3, 4)),
         hex("00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04")},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.actual, r.expected);
    }
    // 8 bytes for a component, so 3, 9, 16 and 4 of them.
    EXPECT_EQ(singleBytes(orv::Vector3(1, 2, 3)).size(), 24);
    EXPECT_EQ(singleBytes(orv::Matrix3()).size(), 72);
    EXPECT_EQ(singleBytes(orv::Matrix4()).size(), 128);
    EXPECT_EQ(singleBytes(QRectF(1, 2, 3, 4)).size(), 32);
}

TEST(XTypeHandlers, ArrayElementForms)
{
    // By default elements are copied from memory, low byte first on a little-endian machine. A
    // float takes 4 bytes here, and a Vector3 takes 12 instead of the 24 of a single value.
    EXPECT_EQ(arrayBytes<float>({1.5f}), hex("00 00 c0 3f"));
    EXPECT_EQ(arrayBytes<int>({1, 2}), hex("01 00 00 00 02 00 00 00"));
    EXPECT_EQ(arrayBytes<orv::Vector3>({orv::Vector3(1, 2, 3)}).size(), 12);
    EXPECT_EQ(arrayBytes<QRect>({QRect(10, 20, 30, 40)}),
              hex("0a 00 00 00 14 00 00 00 27 00 00 00 3b 00 00 00"));
    // Texts cannot be copied as memory. An element is a 4-byte length in bytes and two bytes per
    // character, and a null text has ff ff ff ff in place of the length.
    EXPECT_EQ(arrayBytes<QString>({QStringLiteral("ab"), QString()}),
              hex("00 00 00 04 00 61 00 62 ff ff ff ff"));
    EXPECT_TRUE(arrayBytes<int>({}).isEmpty());
    // With the flag set, elements go through the stream one by one and a float takes the 8-byte
    // form of a single value. The checks up to the reset are EXPECTs, as an ASSERT could return
    // early and leave the flag set for later cases in this process.
    XDataStream::atomicConsiderByteOrder.store(true);
    EXPECT_EQ(arrayBytes<float>({1.5f}), hex("3f f8 00 00 00 00 00 00"));
    EXPECT_EQ(arrayBytes<QString>({QStringLiteral("ab")}), hex("00 00 00 04 00 61 00 62"));
    XDataStream::atomicConsiderByteOrder.store(false);
}

// Equal values: texts by value, everything else by its bytes.
template<typename T>
bool same(const T &a, const T &b)
{
    // Comparing bytes also tells -0.0 from 0.0, which == does not. A QString refers to data
    // elsewhere and needs ==, for which a null and an empty text are equal.
    if constexpr (std::is_trivially_copyable_v<T>)
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    else
        return a == b;
}

// Stores one value and one array of T, writes the tree's device form and reads it back.
template<typename T>
void roundTrip(const std::vector<T> &values)
{
    // values needs at least one element, as the first one is also stored as the single value.
    SCOPED_TRACE(orv::xTypeName<T>().toStdString());
    XTree t;
    t.set<T>(QStringLiteral("one"), values.front());
    XTreeArray a;
    a.createArray<T>(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        static_cast<T *>(a.getArray())[i] = values[i];
    t.setArray(QStringLiteral("many"), std::move(a));
    const auto check = [&](const XTree &back) {
        EXPECT_TRUE(same(back.get<T>(QStringLiteral("one"), T()), values.front()));
        const XTreeArray &b = back.get_tree_array(QStringLiteral("many"));
        // A failed ASSERT leaves just this lambda, and it keeps the loop below from indexing past
        // a shorter array.
        ASSERT_EQ(b.size(), values.size());
        EXPECT_EQ(b.type(), orv::xTypeName<T>());
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_TRUE(same(*b.getPointerAt<T>(i), values[i])) << i;
    };
    for (bool byElement : {false, true}) {
        SCOPED_TRACE(byElement ? "element by element" : "raw block");
        // Writing and reading need the same setting, since the two forms differ in size: a float
        // has 4 bytes in one and 8 in the other.
        XDataStream::atomicConsiderByteOrder.store(byElement);
        XTree back;
        ASSERT_TRUE(xtreetest::readDevice(back, xtreetest::deviceBytes(t)));
        XDataStream::atomicConsiderByteOrder.store(false);
        check(back);
    }
    // The same through every container.
    orv::XMem block = t.createMem(xtreetest::types());
    check(XTree::load(block, xtreetest::types()));
    // From here on the flag is false again, so the containers carry the raw block form.
    XTree compressed;
    ASSERT_TRUE(compressed.read_from_compressed_bytes(
        t.write_to_compressed_bytes(xtreetest::types()), xtreetest::types()));
    check(compressed);
    check(XTree::create_tree_from_base64(t.create_string_base64(xtreetest::types()),
                                         xtreetest::types()));
    orvtest::TestDir dir;
    ASSERT_TRUE(t.saveAsFile(dir.file("plain"), xtreetest::types()));
    check(XTree::load(dir.file("plain"), xtreetest::types()));
    ASSERT_TRUE(t.save_as_compressed_file(dir.file("packed"), xtreetest::types()));
    XTree packed;
    ASSERT_TRUE(packed.load_from_compressed_file(dir.file("packed"), xtreetest::types()));
    check(packed);
}

TEST(XTypeHandlers, EveryRegisteredTypeRoundTrips)
{
    roundTrip<bool>({true, false, true});
    roundTrip<char>({'A', char(-1), char(0)});
    roundTrip<unsigned char>({0, 255});
    // The numbers sit at the edge of their type or outside the next smaller one, like -9000000000
    // for 32 bits, so a handler with the wrong width or sign would change them.
    roundTrip<short>({-32768, 7});
    roundTrip<unsigned short>({65535, 1});
    roundTrip<int>({-5, 2147483647});
    roundTrip<unsigned int>({4294967295u, 3});
    roundTrip<long long>({-9000000000LL, 1});
    roundTrip<unsigned long long>({18000000000000000000ULL, 2});
    roundTrip<float>({1.5f, -0.25f, 3.4e38f});
    roundTrip<double>({1e-300, -2.5});
    roundTrip<orv::Vector2>({{1, 2}, {-3, 4.5f}});
    // 0.1f is not exactly one tenth, but a float survives the way through a double and back
    // unchanged, so comparing bytes is fair.
    roundTrip<orv::Vector3>({{1, 2, 3}, {0.1f, 0.2f, 0.3f}});
    roundTrip<orv::Vector4>({{1, 2, 3, 4}});
    roundTrip<orv::Matrix2>({orv::Matrix2(1, 2, 3, 4), orv::Matrix2(0.5f)});
    roundTrip<orv::Matrix3>({orv::Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9)});
    roundTrip<orv::Matrix4>({orv::Matrix4(), orv::Matrix4(false)});
    // The second text has characters of two and three UTF-8 bytes, the third is null.
    roundTrip<QString>(
        {QStringLiteral("hi"), QString::fromUtf8("\xd0\xbf\xe2\x82\xac"), QString()});
    roundTrip<QPoint>({{1, -2}});
    roundTrip<QPointF>({{1.5, -2.25}});
    roundTrip<QSize>({{640, 480}});
    roundTrip<QSizeF>({{1.5, 2.5}});
    roundTrip<QRect>({{10, 20, 30, 40}, {}});
    roundTrip<QRectF>({{1, 2, 3.5, 4}});
    roundTrip<QMargins>({{1, 2, 3, 4}});
    roundTrip<QMarginsF>({{1.5, 2, 3, 4}});
}

TEST(XTypeHandlers, ReadingQuirks)
{
    // Any non-zero byte is true, in a value and in a raw array.
    XTree t;
    ASSERT_TRUE(xtreetest::readDevice(
        t,
        hex("00 00 00 00 00 00 00 05 58 54 72 65 65 00 00 00 02"
            " 00 00 00 00 00 00 00 01 62 01 04 62 6f 6f 6c 02"
            " 00 00 00 00 00 00 00 01 76 03 0a 58 54 72 65 65 41 72 72 61 79"
            " 00 00 00 08 00 62 00 6f 00 6f 00 6c 00 00 00 00 00 00 00 02 00 05")));
    // The stored bytes are 02 here and 00 05 in the array. They have to be turned into true or
    // false, not just copied, because a C++ bool holding anything but 0 or 1 is undefined
    // behaviour.
    EXPECT_TRUE(t.get<bool>(QStringLiteral("b"), false));
    const XTreeArray &a = t.get_tree_array(QStringLiteral("v"));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_FALSE(*a.getPointerAt<bool>(0));
    EXPECT_TRUE(*a.getPointerAt<bool>(1));
}

TEST(XTypeHandlers, TextsOfValues)
{
    XTree t;
    t.set<char>(QStringLiteral("a"), 65);
    t.set<unsigned char>(QStringLiteral("b"), 65);
    t.set<double>(QStringLiteral("c"), 1234567.0);
    t.set<QRect>(QStringLiteral("d"), QRect(10, 20, 30, 40));
    t.set<QRectF>(QStringLiteral("e"), QRectF(10, 20, 30, 40));
    t.set<orv::Vector3>(QStringLiteral("f"), orv::Vector3(1, -2, 0));
    t.set<bool>(QStringLiteral("g"), true);
    const auto text = [&](const char *key) {
        return t.getVal(QString::fromLatin1(key)).toString();
    };
    // The same 65 is shown as a letter for char and as a number for unsigned char.
    EXPECT_EQ(text("a"), "int8, A");
    EXPECT_EQ(text("b"), "uint8, 65");
    EXPECT_EQ(text("c"), "double, 1234567.000000");
    // The text gives position and size, 30 and 40, while the stream holds the corner 39 and 59.
    EXPECT_EQ(text("d"), "QRect, 10,20,30,40");
    EXPECT_EQ(text("e"), "QRectF, 10.000000,20.000000,30.000000,40.000000");
    EXPECT_EQ(text("f"), "Vector3, [+1.000, -2.000, +0.000]");
    EXPECT_EQ(text("g"), "bool, true");
}

} // namespace
