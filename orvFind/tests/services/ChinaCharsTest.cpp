/*
 * Checks the conversion between simplified and traditional Chinese characters, first with the
 * table that ini() loads, then with a small one written by the test. Both tests share the single
 * object behind instance(), and the static conversions are expected to use what was loaded into
 * it, so each test loads its own table first.
 */
#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include "gui/services/ChinaChars.h"

#include <gtest/gtest.h>

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

} // namespace

TEST(ChinaChars, TheProgramsTableConvertsBothWays)
{
    ChinaChars::ini();
    EXPECT_EQ(ChinaChars::instance().simplified_to_traditional.size(), 2566);
    EXPECT_EQ(ChinaChars::to_traditional(QStringLiteral("万与")), QStringLiteral("萬與"));
    EXPECT_EQ(ChinaChars::to_simplified(QStringLiteral("萬與")), QStringLiteral("万与"));
    // Letters, digits and characters without a partner stay.
    EXPECT_EQ(ChinaChars::to_traditional(QStringLiteral("abc 12 中国人")),
              QStringLiteral("abc 12 中國人"));
    EXPECT_EQ(ChinaChars::to_simplified(QStringLiteral("x萬y")), QStringLiteral("x万y"));
}

TEST(ChinaChars, LinesWithoutAPairAreSkipped)
{
    orvtest::TestDir dir;
    // Two lines are pairs. Five are skipped: 丙丁,戊己 and x,y,z and 单 and ,, and the emoji line,
    // whose first character takes two UTF-16 units. The comment and the blank line count as
    // neither.
    const QString table = dir.createFile(
        "t.txt",
        QStringLiteral("# comment\n\n甲,乙\n丙丁,戊己\nx,y,z\n单\n,,\n\U0001F600,丑\n丙,丁\n")
            .toUtf8());
    orvtest::LogCapture capture;
    EXPECT_EQ(ChinaChars::instance().load(table), 2);
    EXPECT_EQ(ChinaChars::to_traditional(QStringLiteral("甲丙")), QStringLiteral("乙丁"));
    EXPECT_EQ(ChinaChars::instance().load(dir.file("missing.txt")), 0);
    const std::vector<std::string> logged = capture.stop(QStringLiteral("ChinaChars::ini, "));
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "ChinaChars::ini, <<<" + table.toStdString()
                            + ">>>: 5 lines without a pair skipped"),
              logged.end());
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "ChinaChars::ini, no pairs in <<<" + dir.file("missing.txt").toStdString()
                            + ">>>"),
              logged.end());
}
