/*
 * Checks the typed getters and setters of XRecord, which keeps its values as text. Setters are
 * judged mostly by the exact text they store, getters by what they make of good, broken and
 * missing text. A missing key yields the default, but broken text is not treated alike: integers
 * fall back to the default, reals become 0, and points replace just the broken part.
 */
#include <orv/Res.h>
#include <orv/XMem.h>
#include <orv/XRecord.h>

#include "QtPrinters.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

using orv::XRecord;

namespace {

XRecord withValue(const QString &text)
{
    XRecord r;
    r.setString("k", text);
    return r;
}

} // namespace

TEST(XRecordTypes, BoolTexts)
{
    struct Row
    {
        const char *text;
        bool expected;
    };
    // The words true and on count as true, as do numbers above zero; "yes" and -3 do not.
    const Row rows[] = {{"true", true}, {"ON", true},   {"1", true},     {"7", true},
                        {"TRUE", true}, {"yes", false}, {"0", false},    {"-3", false},
                        {"", false},    {"off", false}, {"false", false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        // The default is the opposite of the expected value, so a getter that fell back to it
        // would fail here: unreadable text is false, not the default.
        EXPECT_EQ(withValue(row.text).getBool("k", !row.expected), row.expected);
        EXPECT_EQ(withValue(row.text).isBool("k", !row.expected), row.expected);
    }
    XRecord r;
    EXPECT_TRUE(r.getBool("absent", true));
    r.setBool("b", true);
    EXPECT_EQ(r.getString("b", ""), "true");
}

TEST(XRecordTypes, Integers)
{
    EXPECT_EQ(withValue("12x").getInt("k", 5), 5);
    EXPECT_EQ(withValue("99999999999").getInt("k", 5), 5); // overflow
    // Too large for 16 bits, the number is cut instead of refused: 70000 - 65536 = 4464. In the
    // same way -1 becomes the largest unsigned value.
    EXPECT_EQ(withValue("70000").getShort("k", 1), 4464);
    EXPECT_EQ(withValue("-1").getUInt("k", 1), 4294967295u);
    EXPECT_EQ(withValue("-9000000000").getLong("k", 0), -9000000000LL);
    EXPECT_EQ(withValue("18446744073709551615").getULong("k", 0),
              std::numeric_limits<unsigned long long>::max());
    EXPECT_EQ(XRecord().getInt("absent", 3), 3);

    XRecord r;
    r.setShort("s", -5);
    r.setInt("i", -7);
    r.setUInt("u", 4000000000u);
    r.setLong("l", -1234567890123LL);
    r.setULong("ul", 18446744073709551615ULL);
    EXPECT_EQ(r.getString("s", ""), "-5");
    EXPECT_EQ(r.getInt("i", 0), -7);
    EXPECT_EQ(r.getUInt("u", 0), 4000000000u);
    EXPECT_EQ(r.getLong("l", 0), -1234567890123LL);
    EXPECT_EQ(r.getString("ul", ""), "18446744073709551615");
}

TEST(XRecordTypes, RealsAreFixedSixDecimalsWhateverTheCLocale)
{
    // A locale with a decimal comma must not leak into stored texts.
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the next setlocale call may overwrite the string behind the pointer.
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    XRecord r;
    r.setDouble("d", 0.1);
    r.setFloat("f", 1.5f);
    r.setDouble("big", 1e300);
    r.setDouble("negZero", -0.0);
    r.setDouble("small", -1e-9);
    const float values[] = {1.5f, -0.25f};
    r.setArrayFloat("arr", values, 2);
    r.setQPointF("p", QPointF(1.5, -2));
    std::setlocale(LC_NUMERIC, saved.c_str());

    EXPECT_EQ(r.getString("d", ""), "0.100000");
    EXPECT_EQ(r.getString("f", ""), "1.500000");
    EXPECT_TRUE(r.getString("big", "").endsWith(".000000"));
    // 1e300 is written out in full digits, without an exponent, and still reads back equal.
    EXPECT_DOUBLE_EQ(r.getDouble("big", 0), 1e300);
    EXPECT_EQ(r.getString("negZero", ""), "-0.000000");
    EXPECT_EQ(r.getString("small", ""), "-0.000000");
    EXPECT_EQ(r.getString("arr", ""), "1.500000,-0.250000");
    EXPECT_EQ(r.getString("p", ""), "1.500000,-2.000000");

    // Text that is no number gives 0.0; the default is for a missing key.
    EXPECT_EQ(withValue("abc").getDouble("k", 5.0), 0.0);
    EXPECT_EQ(XRecord().getDouble("absent", 5.0), 5.0);
    EXPECT_EQ(withValue("1e5").getDouble("k", 0), 1e5);
    EXPECT_FLOAT_EQ(withValue("2.5").getFloat("k", 0), 2.5f);
}

TEST(XRecordTypes, GeometryTexts)
{
    XRecord r;
    r.setQRect("r", QRect(1, 2, 30, 40));
    r.setQSize("s", QSize(3, 4));
    r.setQMargins("m", QMargins(1, 2, 3, 4));
    r.setQPoint("p", QPoint(-1, 2));
    r.setQRectF("rf", QRectF(0.5, 1, 2, 3));
    r.setQSizeF("sf", QSizeF(1, 2));
    EXPECT_EQ(r.getString("r", ""), "1,2,30,40");
    EXPECT_EQ(r.getString("s", ""), "3,4");
    EXPECT_EQ(r.getString("m", ""), "1,2,3,4");
    EXPECT_EQ(r.getString("p", ""), "-1,2");
    EXPECT_EQ(r.getString("rf", ""), "0.500000,1.000000,2.000000,3.000000");
    EXPECT_EQ(r.getQRect("r"), QRect(1, 2, 30, 40));
    EXPECT_EQ(r.getQSize("s"), QSize(3, 4));
    EXPECT_EQ(r.getQMargins("m"), QMargins(1, 2, 3, 4));
    EXPECT_EQ(r.getQRectF("rf"), QRectF(0.5, 1, 2, 3));
    EXPECT_EQ(r.getQSizeF("sf"), QSizeF(1, 2));

    EXPECT_EQ(withValue("1, 2, 30, 40").getQRect("k"), QRect(1, 2, 30, 40));
    EXPECT_EQ(withValue("1 2 30 40").getQRect("k"), QRect(1, 2, 30, 40));
    // Too few numbers reject the whole text and give the default.
    EXPECT_EQ(withValue("1,2,30").getQRect("k"), XRecord::QRECT_DEFAULT);
    // An unreadable part rejects nothing: it becomes 1.0 in a QPointF but 0 in a QPoint.
    EXPECT_EQ(withValue("a,2").getQPointF("k"), QPointF(1.0, 2.0));
    EXPECT_EQ(withValue("a,2").getQPoint("k"), QPoint(0, 2));
    EXPECT_EQ(XRecord().getQSize("absent"), QSize(-1, -1));
    EXPECT_EQ(XRecord().getQPoint("absent", QPoint(7, 8)), QPoint(7, 8));
}

TEST(XRecordTypes, FloatArrays)
{
    // Filled with 9 so that the 0 in out[2] is seen to be written by the call: places without a
    // number are zeroed. Surplus numbers are ignored.
    float out[3] = {9, 9, 9};
    EXPECT_TRUE(withValue("1,2").getArrayFloat("k", out, 3));
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 2.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_TRUE(withValue("1 2 3 4").getArrayFloat("k", out, 3));
    EXPECT_EQ(out[2], 3.0f);
    EXPECT_FALSE(withValue("1").getArrayFloat("k", nullptr, 1));
    EXPECT_FALSE(XRecord().getArrayFloat("absent", out, 3));

    XRecord r;
    // Zero elements make a valid array, stored as an empty value; a null pointer stores nothing.
    r.setArrayFloat("none", out, 0);
    EXPECT_TRUE(r.hasAttribute("none"));
    EXPECT_EQ(r.getString("none", "x"), "");
    r.setArrayFloat("null", nullptr, 2);
    EXPECT_FALSE(r.hasAttribute("null"));
    // A comma is what hasArray looks for, while getArrayString also splits at blanks and tabs and
    // drops empty parts.
    EXPECT_TRUE(withValue("a,b").hasArray("k"));
    EXPECT_FALSE(withValue("a b").hasArray("k"));
    EXPECT_EQ(withValue(" a,\tb  c ").getArrayString("k"), (std::vector<QString> {"a", "b", "c"}));
}

TEST(XRecordTypes, EnumerationsAndBase64Values)
{
    XRecord r;
    r.setStringEnum("e", orv::StringEnum(QStringLiteral("1,a,b")));
    EXPECT_EQ(r.getString("e", ""), "1,a,b");
    // The leading number is the zero-based index of the chosen name, so 1 picks "b".
    EXPECT_EQ(r.getStringEnum("e", orv::StringEnum()).enumStr(), "b");
    EXPECT_EQ(
        withValue("single").getStringEnum("k", orv::StringEnum(QStringLiteral("0,x"))).toString(),
        "0,x");
    orv::String64 s;
    s.fromString(QStringLiteral("plain"));
    r.setString64("s64", s);
    EXPECT_EQ(r.getString("s64", ""), "plain");
}

TEST(XRecordTypes, EmptyKeyStoresNothing)
{
    XRecord r;
    // The typed setters refuse an empty key just as setString does.
    r.setInt("", 1);
    r.setBool("", true);
    r.setQRect("", QRect(1, 1, 1, 1));
    EXPECT_TRUE(r.isEmpty());
}

TEST(XRecordTypes, EncodedData)
{
    XRecord r;
    // The bytes go through decimal text first: 0x41 and 0xff become "65, 255", and that is
    // encoded. set_mem below encodes the raw bytes directly, so the two stored forms cannot be
    // exchanged.
    r.setQByteArray("bytes", QByteArray("\x41\xff", 2));
    EXPECT_EQ(r.getString("bytes", ""), "NjUsIDI1NQ=="); // base64 of "65, 255"
    EXPECT_EQ(r.getQByteArray("bytes"), QByteArray("\x41\xff", 2));
    EXPECT_TRUE(r.getQByteArray("absent").isEmpty());

    r.setBase64String("text", QStringLiteral("Grüße"));
    EXPECT_EQ(r.getString("text", ""),
              QString::fromLatin1(QStringLiteral("Grüße").toUtf8().toBase64()));
    EXPECT_EQ(r.getBase64String("text", "d"), QStringLiteral("Grüße"));
    EXPECT_EQ(r.getBase64String("absent", "d"), "d");

    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    const QByteArray raw("\0\x01\x02zz", 5);
    r.set_mem("mem", orv::XMem(raw));
    EXPECT_EQ(r.getString("mem", ""), QString::fromLatin1(raw.toBase64()));
    const orv::XMem back = r.get_mem("mem");
    EXPECT_EQ(QByteArray(back.mem(), static_cast<int>(back.length())), raw);
    EXPECT_EQ(r.get_mem("absent").length(), 0u);

    // The empty string in the middle must survive the round trip. An empty stored value gives an
    // empty list, not a list with one empty string.
    const std::vector<QString> strings {"a", "", QStringLiteral("ü b")};
    r.set_string_array("list", strings);
    EXPECT_EQ(r.get_string_array("list"), strings);
    EXPECT_TRUE(r.get_string_array("absent").empty());
    EXPECT_TRUE(withValue("").get_string_array("k").empty());

    r.setRes("res", orv::Res(1920, 1080));
    EXPECT_EQ(r.getString("res", ""), "1920,1080");
    EXPECT_EQ(r.getRes("res"), orv::Res(1920, 1080));
    // Negative and unreadable parts become 0, but a missing second number gives the default.
    EXPECT_EQ(withValue("-1,x").getRes("k"), orv::Res(0, 0));
    EXPECT_EQ(withValue("1").getRes("k", orv::Res(3, 4)), orv::Res(3, 4));
}

TEST(XRecordTypes, ExistingFile)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile("f.txt", "x");
    XRecord r;
    r.setString("file", file);
    r.setString("folder", dir.path());
    r.setString("missing", dir.file("nope"));
    EXPECT_EQ(r.getExistingFile("file", "d"), file);
    // The folder exists but is no file, so the default is returned.
    EXPECT_EQ(r.getExistingFile("folder", "d"), "d");
    EXPECT_EQ(r.getExistingFile("missing", "d"), "d");
    EXPECT_EQ(r.getExistingFile("absent", "d"), "d");
}
