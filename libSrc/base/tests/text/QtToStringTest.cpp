/*
 * Fixes the text forms that qt::toString gives to Qt value types, their use by the $ placeholder
 * of xprintF, and the conversion of byte lists in both directions. Floating-point coordinates
 * carry six decimals, and dates keep a fixed order and ASCII digits whatever the system locale.
 * Tables of label, produced text and expected text go to checkTexts. An unsupported variant type
 * yields a placeholder text plus a log line, so that case also captures the log.
 */
#include <orv/NumberFormat.h>
#include <orv/QtToString.h>
#include <orv/XStringStream.h>

#include "LogRecorder.h"
#include "TestDir.h"

#include <QLineF>
#include <QStringList>

#include <climits>

#include "TextCases.h"

#include <gtest/gtest.h>

namespace qt = orv::qt;

TEST(QtToString, GeometryAndTimeForms)
{
    const QDateTime dt(QDate(2022, 3, 4), QTime(5, 6, 7, 89));
    // A named string, because the QStringRef from midRef points into it and does not own its
    // characters.
    const QString text = QStringLiteral("hello world");
    // A rect is written as x, y, width, height. The corner form adds the size to the origin, so
    // 1,2 with 10,20 ends at 11,22, one past QRect::right and bottom. From INT_MIN to INT_MAX the
    // width is 4294967296, more than an int can hold.
    orvtest::checkTexts({
        {"point", qt::toString(QPoint(1, -2)), "1,-2"},
        {"pointF fixed 6", qt::toString(QPointF(1.5, 2)), "1.500000,2.000000"},
        {"size", qt::toString(QSize(3, 4)), "3,4"},
        {"sizeF", qt::toString(QSizeF(0.5, 1)), "0.500000,1.000000"},
        {"rect", qt::toString(QRect(1, 2, 10, 20)), "1,2,10,20"},
        {"rect as corners", qt::to_string_rect_as_coord(QRect(1, 2, 10, 20)), "1,2,11,22"},
        {"rect wider than an int", qt::toString(QRect(QPoint(INT_MIN, -1), QPoint(INT_MAX, 0))),
         "-2147483648,-1,4294967296,2"},
        {"its corners", qt::to_string_rect_as_coord(QRect(QPoint(INT_MIN, -1), QPoint(INT_MAX, 0))),
         "-2147483648,-1,2147483648,1"},
        {"rectF as corners", qt::to_string_rect_as_coord(QRectF(0, 0, 1.5, 2)),
         "0.000000,0.000000,1.500000,2.000000"},
        {"margins", qt::toString(QMargins(1, 2, 3, 4)), "1,2,3,4"},
        {"date", qt::toString(QDate(2022, 3, 4)), "2022/03/04"},
        {"date-time with time", qt::toString(dt, true), "2022/03/04 05:06:07,089"},
        {"date-time without", qt::toString(dt, false), "2022/03/04"},
        {"time", qt::toString(QTime(5, 6, 7, 89)), "05:06:07,089"},
        {"url", qt::toString(QUrl(QStringLiteral("https://x.org/a b"))), "https://x.org/a b"},
        {"string ref", qt::toString(text.midRef(6, 5)), "world"},
        {"null string ref", qt::toString(QStringRef()), "{nullptr}"},
        {"bytes stop at zero", qt::toString(QByteArray("ab\0cd", 5)), "ab"},
        {"res", qt::toString(orv::Res(1920, 1080)), "1920,1080"},
    });
}

TEST(QtToString, DateFormsIgnoreTheSystemLocale)
{
    // A locale with its own digits must not reach stored dates. Qt reads the system locale once,
    // so this holds its own process (as every case does under CTest).
    qputenv("LC_ALL", "ar_EG.UTF-8");
    const QDateTime dt(QDate(2022, 3, 4), QTime(5, 6, 7, 89));
    orvtest::checkTexts({
        {"date", qt::toString(QDate(2022, 3, 4)), "2022/03/04"},
        {"date-time", qt::toString(dt, true), "2022/03/04 05:06:07,089"},
        {"time", qt::toString(QTime(5, 6, 7, 89)), "05:06:07,089"},
    });
    qunsetenv("LC_ALL");
}

TEST(QtToString, DollarRuleUsesTheseForms)
{
    const QDateTime dt(QDate(2022, 3, 4), QTime(5, 6, 7));
    // The placeholder uses the date-time form without the time, so 05:06:07 does not appear.
    orvtest::checkTexts({
        {"date-time shows its date only", orv::xprintF("at $", dt), "at 2022/03/04"},
        {"rect", orv::xprintF("r=$", QRect(1, 2, 3, 4)), "r=1,2,3,4"},
        {"byte array", orv::xprintF("<$>", QByteArray("x")), "<x>"},
        {"variant", orv::xprintF("$", QVariant(7)), "7"},
    });
}

TEST(QtToString, FileInfo)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile(QStringLiteral("f.bin"), QByteArray(2048, 'x'));
    const QString folder = dir.createDir(QStringLiteral("sub"));
    // The size text comes from formatBytes itself, so the row checks its place and not its format.
    // The root has an empty file name and must still be recognized as a folder.
    orvtest::checkTexts({
        {"file with its size", qt::toString(QFileInfo(file)),
         file + QStringLiteral(", sz:") + orv::formatBytes(2048)},
        {"folder in brackets", qt::toString(QFileInfo(folder)), "[" + folder + "]"},
        {"root is a folder too", qt::toString(QFileInfo(QStringLiteral("/"))), "[/]"},
        {"dir", qt::toString(QDir(folder)), folder},
    });
}

TEST(QtToString, Variants)
{
    // Must start before the first table, since the string list row logs while that table is built.
    orvtest::LogCapture capture;
    // -1099511627776 is minus 2 to the power 40, beyond 32 bits; 2 to the power 63 is one more
    // than a signed 64-bit integer holds.
    orvtest::checkTexts({
        {"null", qt::toString(QVariant()), "{nullptr}"},
        {"bool", qt::toString(QVariant(true)), "true"},
        {"int", qt::toString(QVariant(-3)), "-3"},
        {"uint", qt::toString(QVariant(3u)), "3"},
        {"longlong", qt::toString(QVariant(qlonglong(-1099511627776LL))), "-1099511627776"},
        {"ulonglong", qt::toString(QVariant(qulonglong(1) << 63)), "9223372036854775808"},
        {"double", qt::toString(QVariant(0.25)), "0.250000"},
        {"float", qt::toString(QVariant(1.5f)), "1.500000"},
        {"char", qt::toString(QVariant(QChar('z'))), "z"},
        {"string", qt::toString(QVariant(QStringLiteral("s"))), "s"},
        {"rect", qt::toString(QVariant(QRect(1, 2, 3, 4))), "1,2,3,4"},
        {"pointF", qt::toString(QVariant(QPointF(1, 2))), "1.000000,2.000000"},
        {"lineF", qt::toString(QVariant(QLineF(1, 2, 3, 4))),
         "1.000000,2.000000,3.000000,4.000000"},
        {"string list unsupported", qt::toString(QVariant(QStringList {"a"})),
         "QVARIANT-TYPE-NOT-SUPPORTED"},
    });
    // An unknown type is shown by its number, taken from QVariant instead of a literal. Asking for
    // the type name adds no line to the log check below.
    orvtest::checkTexts({
        {"type int", qt::variantTypeAsString(QVariant(1)), "int"},
        {"type float", qt::variantTypeAsString(QVariant(1.0f)), "float"},
        {"type rectF", qt::variantTypeAsString(QVariant(QRectF())), "rectF"},
        {"type unknown", qt::variantTypeAsString(QVariant(QStringList())),
         QStringLiteral("unknown type:%1").arg(int(QVariant::StringList))},
    });
    // Only the unsupported type writes a line.
    const std::vector<std::string> expected {
        "::variantToString, type 'QStringList' actually not supported !"};
    EXPECT_EQ(capture.stop(QStringLiteral("::")), expected);
}

TEST(QtToString, ByteListsRoundTrip)
{
    // The length is given because the first byte is zero; without it the array would be empty.
    const QByteArray bytes("\x00\x41\xff", 3);
    // Bytes are written unsigned: 0xff is 255, not -1.
    EXPECT_EQ(qt::asString(bytes).toStdString(), "0, 65, 255");
    EXPECT_EQ(qt::fromString(QStringLiteral("0, 65, 255")), bytes);
    EXPECT_TRUE(qt::fromString(QString()).isEmpty());
    // Commas and blanks both separate, and empty fields are skipped. "x" is no number and gives 0;
    // 300 is 0x12c and keeps its low byte 0x2c.
    EXPECT_EQ(qt::fromString(QStringLiteral("x,,300 1")), QByteArray("\x00\x2c\x01", 3));
}
