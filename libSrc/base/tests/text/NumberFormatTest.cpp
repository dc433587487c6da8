/*
 * Fixes the exact texts of the number, size, percent and time formatting functions and the values
 * of get_bytes_number, which reads sizes from text. Many checks are table rows of a label, the
 * produced text and the expected text, passed to checkTexts. Cases that expect log output open a
 * LogCapture first, make the calls and then compare what stop returns. The last case repeats a
 * selection under a German locale, because the separators belong to the format and must not follow
 * the system; it changes process-wide state and resets it at the end.
 */
#include <orv/NumberFormat.h>
#include <orv/QtToString.h>
#include <orv/XStringStream.h>

#include "TestDir.h"

#include <QDateTime>
#include <QFileInfo>

#include "LogRecorder.h"
#include "TextCases.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <limits>
#include <locale>

TEST(NumberFormat, Texts)
{
    // formatBytes uses steps of 1000 and formatBytesMiB steps of 1024; exactly 1048576 still shows
    // as 1024.00 KiB. The percent rows pad the whole part to two digits and carry rounding into
    // it: 12.9996 with three decimals gives 13,000. In the time rows 1234 microseconds are 0
    // seconds, 001 milliseconds and 234 microseconds. createNextNumberString adds one to the
    // trailing digits and drops their leading zeros, so file007 becomes file8.
    orvtest::checkTexts({
        {"1000 groups", orv::format1000(1234), "1.234"},
        {"negative", orv::format1000(-123456), "-123.456"},
        {"million", orv::format1000(1000000), "1.000.000"},
        {"three digits", orv::format1000(999), "999"},
        {"minus thousand", orv::format1000(-1000), "-1.000"},
        {"zero", orv::format1000(0), "0"},
        {"smallest", orv::format1000(LLONG_MIN), "-9.223.372.036.854.775.808"},
        {"bytes 0", orv::formatBytes(0), "0.00 KB"},
        {"bytes MB", orv::formatBytes(1500000), "1.50 MB"},
        {"bytes GB", orv::formatBytes(2e9), "2.00 GB"},
        {"bytes beyond 32 bits", orv::formatBytes(5e12), "5000.00 GB"},
        {"MiB edge", orv::formatBytesMiB(1048576), "1024.00 KiB"},
        {"GiB", orv::formatBytesMiB(3221225472.0), "3.00 GiB"},
        {"fill zero", orv::formatFillZero(2, 5), "05"},
        {"fill zero wider value", orv::formatFillZero(2, 123), "123"},
        {"fill zero 64-bit", orv::formatFillZero(12, 12345678901LL), "012345678901"},
        {"float negative", orv::formatFloat(-1.5f), "-1.50"},
        {"float positive", orv::formatFloat(2), "+2.00"},
        {"float zero", orv::formatFloat(0), "+0.00"},
        {"float negative zero", orv::formatFloat(-0.0f), "+0.00"},
        {"as double", orv::formatFloatAsDouble(3.14159, 3), "3.14"},
        {"as double large", orv::formatFloatAsDouble(1234567.0, 3), "1.23e+06"},
        {"percent", orv::formatPercent(12.3456, 3), "12,346"},
        {"percent zero-filled", orv::formatPercent(5.5, 2), "05,50"},
        {"percent carries", orv::formatPercent(12.9996, 3), "13,000"},
        {"percent no decimals", orv::formatPercent(7.6, 0), "08,"},
        {"percent of no total", orv::formatPercent(std::numeric_limits<double>::infinity(), 2),
         "inf"},
        {"percent beyond 64 bits", orv::formatPercent(1e20, 1), "100000000000000000000,0"},
        {"us as sec", orv::formatMicrosecond_as_Sec(5), "0,000.005"},
        {"one second", orv::formatMicrosecond_as_Sec(1000000), "1,000.000"},
        {"ms part", orv::formatMicrosecond_as_Sec(1234), "0,001.234"},
        {"ms as sec", orv::formatMillisecond_as_Sec(500), "0,500.000"},
        {"next number", orv::createNextNumberString(QStringLiteral("123")), "124"},
        {"next of empty", orv::createNextNumberString(QString()), "0"},
        {"next drops zeros", orv::createNextNumberString(QStringLiteral("file007")), "file8"},
        {"next carries", orv::createNextNumberString(QStringLiteral("abc9")), "abc10"},
        {"next without digits", orv::createNextNumberString(QStringLiteral("abc")), "abc0"},
        {"next of a long run", orv::createNextNumberString(QStringLiteral("n99999999999")),
         "n100000000000"},
        {"pointer null", orv::pointerString(nullptr), "0x0"},
        {"pointer", orv::pointerString(reinterpret_cast<const void *>(0xbeef)), "0xbeef"},
    });
    // The sign is not counted: -120 has three digits.
    EXPECT_EQ(orv::countDigits(-120LL), 3u);
    // Zero counts as no digits, so a caller that needs a width for 0 must treat it apart.
    EXPECT_EQ(orv::countDigits(0LL), 0u);
    EXPECT_EQ(orv::countDigits(18446744073709551615ULL), 20u);
    // The magnitude of LLONG_MIN does not fit a long long, so a plain negation would overflow.
    EXPECT_EQ(orv::countDigits(LLONG_MIN), 19u);
}

TEST(NumberFormat, BytesNumber)
{
    orvtest::LogCapture capture;
    // Units are decimal and a comma also serves as decimal sign, so "0,5 kb" is 500. Fractions of
    // a byte are cut: "10.9" is 10.
    struct Row
    {
        const char *text;
        unsigned long long expected;
        bool readable; // a size at all, 0 included
        const char *logLine; // the one line it logs, if any
    } rows[] = {
        {"10", 10, true, nullptr},
        {"10.9", 10, true, nullptr},
        {"0", 0, true, nullptr},
        {"0 kb", 0, true, nullptr},
        {"1 mb", 1000000, true, nullptr},
        {"0,5 kb", 500, true, nullptr},
        {"1 GB", 1000000000, true, nullptr}, // units compare in lower case
        {"5 tb", 5000000000000ULL, true, nullptr}, // beyond 32 bits
        {"2pb", 2000000000000000ULL, true, nullptr},
        {"7 kib", 0, false, "orv::get_bytes_number,  unknown symbol <<<kib>>>"},
        {"1M", 0, false, "orv::get_bytes_number,  unknown symbol <<<m>>>"},
        {"1.2.3 kb", 0, false, nullptr}, // the number part is no number
        {"", 0, false, "orv::get_bytes_number, '' is not a valid bytes size_range number"},
        {"mb", 0, false, "orv::get_bytes_number, 'mb' is not a valid bytes size_range number"},
        // A negative size is no size.
        {"-5", 0, false, "orv::get_bytes_number, '-5' is not a valid bytes size_range number"},
        {"-5 mb", 0, false,
         "orv::get_bytes_number, '-5 mb' is not a valid bytes size_range number"},
        {"1234567890123456789012345678901", 0, false,
         "orv::get_bytes_number, sNum.length > 30, 31 > 30, "},
    };
    std::vector<std::string> expectedLines;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        // Starts with the wrong answer, so the check fails if the function leaves the flag
        // unwritten.
        bool readable = !r.readable;
        EXPECT_EQ(orv::get_bytes_number(QString::fromLatin1(r.text), &readable), r.expected);
        EXPECT_EQ(readable, r.readable);
        EXPECT_EQ(orv::get_bytes_number(QString::fromLatin1(r.text)), r.expected);
        if (r.logLine) {
            // The row makes two calls, with and without the flag, and both log the line.
            expectedLines.push_back(r.logLine);
            expectedLines.push_back(r.logLine);
        }
    }
    EXPECT_EQ(capture.stop(QStringLiteral("orv::get_bytes_number")), expectedLines);
}

TEST(NumberFormat, PercentPrecisionAboveSixWarns)
{
    orvtest::LogCapture capture;
    // Nine is cut to six decimals with a warning; exactly six, in the next call, adds no line.
    EXPECT_EQ(orv::formatPercent(1.0, 9).toStdString(), "01,000000");
    orv::formatPercent(1.0, 6);
    EXPECT_EQ(capture.stop(QStringLiteral("::formatPercent")),
              std::vector<std::string>({"::formatPercent, precision > 6, reduced to 6!"}));
}

TEST(NumberFormat, FileTimestamps)
{
    orvtest::TestDir dir;
    const QFileInfo fi(dir.createFile(QStringLiteral("t.txt"), "x"));
    // The expected value is in milliseconds since the epoch.
    EXPECT_EQ(orv::get_timestamp_micro_sec(fi),
              static_cast<unsigned long long>(fi.lastModified().toMSecsSinceEpoch()));
    EXPECT_EQ(orv::get_timestamp_string(fi, QStringLiteral("yyyy")).toStdString(),
              fi.lastModified().toString(QStringLiteral("yyyy")).toStdString());
}

TEST(NumberFormat, TextsIgnoreTheCLocale)
{
    // Qt sets the C locale from the environment; a decimal comma there must not reach any text.
    const char *names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};
    const char *chosen = nullptr;
    for (const char *name : names) {
        // setlocale returns null for a locale that is not installed and then changes nothing. The
        // spelling of the name differs between systems, so the first accepted one is taken.
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    }
    if (!chosen)
        GTEST_SKIP() << "no German locale installed";
    // C++ streams take their format from the global C++ locale, which setlocale does not touch, so
    // both are switched. The old one is kept for the end.
    const std::locale savedCpp = std::locale::global(std::locale(chosen));
    orvtest::checkTexts({
        {"$ double", orv::xprintF("$", 0.5), "0.500000"},
        {"printf form", orv::prf("%.2f", 0.5), "0.50"},
        {"bytes", orv::formatBytes(1500000), "1.50 MB"},
        {"binary bytes", orv::formatBytesMiB(1536), "1.50 KiB"},
        {"float", orv::formatFloat(-1.5f), "-1.50"},
        {"float as double", orv::formatFloatAsDouble(1.25, 3), "1.25"},
        {"percent", orv::formatPercent(5.5, 2), "05,50"},
        {"duration", orv::formatMicrosecond_as_Sec(1234), "0,001.234"},
        {"point", orv::qt::toString(QPointF(1.5, 2)), "1.500000,2.000000"},
    });
    // Reading must accept the dot too: 1.5 times 1000. A parser that followed the German locale
    // would stop at it.
    EXPECT_EQ(orv::get_bytes_number(QStringLiteral("1.5 kb")), 1500u);
    // Later cases in this process must not inherit the German separators.
    std::locale::global(savedCpp);
    std::setlocale(LC_ALL, "C");
}
