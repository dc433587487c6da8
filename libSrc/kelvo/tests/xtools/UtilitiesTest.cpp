/*
 * Covers three sets of helpers: the version texts and their place in the log, rectangle functions
 * that return changed copies, and a dump of Qt item models into the log. Where the log matters, a
 * LogCapture is opened before the call and ended with stop(). The lines are then taken from the
 * result of stop() or from recorder->lines, which also holds each line's indentation.
 */
#include <orv/KelvoVersion.h>
#include <orv/QModelHelper.h>
#include <orv/QRECT.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using orv::KelvoVersion;
using orv::QRECT;

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

} // namespace

TEST(KelvoVersion, TheVersionLineHeadsTheLog)
{
    EXPECT_EQ(KelvoVersion::getVersion(), QStringLiteral("1.12.02"));
    // The version read as one number: 1 before the point, then 12 and 02 with two digits each,
    // giving 1.1202.
    EXPECT_EQ(KelvoVersion::getVersionNumber(), 1.1202);
    // The compiler's date and time of this build.
    const QString date = KelvoVersion::getTimestamp_Date().simplified();
    // The compiler pads a one-digit day with a second space. simplified() has cut that to one, so
    // "MMM d yyyy" matches, and the C locale makes the month names English whatever the system's
    // language.
    EXPECT_TRUE(QLocale::c().toDate(date, QStringLiteral("MMM d yyyy")).isValid())
        << date.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                    .match(KelvoVersion::getTimestamp_Time())
                    .hasMatch());
    const QString all = KelvoVersion::all();
    // Compared with the unsimplified date, so a padding space before a one-digit day must appear
    // in all() too.
    EXPECT_EQ(all,
              QStringLiteral("lib:Kelvo 1.12.02 - build at ") + KelvoVersion::getTimestamp_Date()
                  + QStringLiteral(" / ") + KelvoVersion::getTimestamp_Time());

    orvtest::LogCapture log;
    orv::Logger::logFormatted<orv::INFO>("first line");
    const std::vector<std::string> lines = log.stop();
    const auto at = std::find(lines.begin(), lines.end(), all.toStdString());
    const auto first = std::find(lines.begin(), lines.end(), "first line");
    // Checked first, because a missing version line would otherwise show up just as a confusing
    // order failure.
    ASSERT_NE(at, lines.end());
    EXPECT_LT(at, first) << "a head line, before the first message";
}

TEST(QRECT, MovesKeepTheSizeAndResizesTheCorner)
{
    const QRectF r(0, 0, 10, 10);
    // The width stays 10, so a right edge at 20 puts the left edge at 20 - 10 = 10. QRectF's own
    // setRight would keep the left edge and widen the rectangle. The bottom works alike: -5 - 10
    // gives a top of -15.
    EXPECT_EQ(QRECT::setRight(r, 20), QRectF(10, 0, 10, 10));
    EXPECT_EQ(QRECT::setRight(r, 20).right(), 20.0);
    EXPECT_EQ(QRECT::setBottom(r, -5), QRectF(0, -15, 10, 10));
    EXPECT_EQ(QRECT::setX(r, 3.5), QRectF(3.5, 0, 10, 10));
    EXPECT_EQ(QRECT::setY(r, -2), QRectF(0, -2, 10, 10));
    EXPECT_EQ(QRECT::setPos(r, QPointF(1, 2)), QRectF(1, 2, 10, 10));
    EXPECT_EQ(QRECT::setPos(r, 1.0, 2.0), QRectF(1, 2, 10, 10));
    EXPECT_EQ(QRECT::setSize(QRectF(1, 2, 3, 4), QSizeF(5, 6)), QRectF(1, 2, 5, 6));
    EXPECT_EQ(QRECT::setSize(QRectF(1, 2, 3, 4), 5.0, 6.0), QRectF(1, 2, 5, 6));

    const QRect i(4, 5, 6, 7);
    EXPECT_EQ(QRECT::setPos(i, QPoint(-1, -2)), QRect(-1, -2, 6, 7));
    EXPECT_EQ(QRECT::setPos(i, 10, 20), QRect(10, 20, 6, 7));
    EXPECT_EQ(QRECT::setSize(i, QSize(1, 2)), QRect(4, 5, 1, 2));
    EXPECT_EQ(QRECT::setSize(i, 8, 9), QRect(4, 5, 8, 9));
}

TEST(QRECT, CalcBoundsIsOneLessThanQtsInclusiveBounds)
{
    // QRect counts its last pixel in, so a rectangle holding both (1, 2) and (4, 7) would be 4 by
    // 6. calcBounds gives plain differences, 4 - 1 = 3 and 7 - 2 = 5, and therefore 0 by 0 for a
    // single point. The order of the points doesn't matter.
    const struct
    {
        std::vector<QPoint> points;
        QRect expected;
    } cases[] = {
        {{{1, 2}, {4, 7}}, QRect(1, 2, 3, 5)},
        {{{4, 7}, {1, 2}, {2, 9}}, QRect(1, 2, 3, 7)},
        {{{-3, -3}}, QRect(-3, -3, 0, 0)},
        {{{5, 1}, {-5, -1}}, QRect(-5, -1, 10, 2)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QRECT::calcBounds(c.points), c.expected);
    orvtest::LogCapture log;
    // isNull() tests for zero width and height, which the bounds of a single point have too. For
    // an empty list one log line is expected as well.
    EXPECT_TRUE(QRECT::calcBounds({}).isNull());
    EXPECT_EQ(log.stop("QRECT::calcBounds").size(), 1u);
}

TEST(QModelHelper, DumpIndentsEachLevelByFour)
{
    QStandardItemModel model;
    auto *first = new QStandardItem(QStringLiteral("first"));
    // appendRow hands the item to its parent and the model deletes the whole tree, so nothing is
    // deleted by hand.
    first->appendRow(new QStandardItem(QStringLiteral("child")));
    model.appendRow(first);
    model.appendRow(new QStandardItem(QStringLiteral("second")));

    orvtest::LogCapture log;
    orv::QModelHelper::dump(0, &model, QModelIndex());
    // A null model logs the opening line and the reason, but no closing line with "~".
    orv::QModelHelper::dump(0, nullptr, QModelIndex());
    log.stop();
    std::vector<std::pair<unsigned, std::string>> got;
    // The prefixes pick out the dump's own lines, so other captured lines don't disturb the
    // comparison.
    for (const auto &l : log.recorder->lines) {
        if (l.text.startsWith(QStringLiteral("QModelHelper")) || l.text.startsWith("name: "))
            got.emplace_back(l.space, l.text.toStdString());
    }
    const std::vector<std::pair<unsigned, std::string>> expected = {
        {0, "QModelHelper::dumpAbstractModel"},
        {4, "name: 'first'"},
        {8, "name: 'child'"},
        {4, "name: 'second'"},
        {0, "QModelHelper::~dumpAbstractModel"},
        {0, "QModelHelper::dumpAbstractModel"},
        {0, "QModelHelper::dumpAbstractModel, model == nullptr"},
    };
    EXPECT_EQ(got, expected);
}

TEST(QModelHelper, LargeAndDeepModelsAreDumpedWhole)
{
    // The rows are created without items, yet each must still give a "name: " line.
    QStandardItemModel wide(100000, 1);
    QStandardItem *deep = new QStandardItem(QStringLiteral("0"));
    QStandardItemModel tall;
    tall.appendRow(deep);
    // Each round hangs a new item under the last one, which makes a chain of 5000 levels, "0" to
    // "4999". A dump that recursed would need a stack frame for each level.
    for (int i = 1; i < 5000; ++i) {
        auto *next = new QStandardItem(QString::number(i));
        deep->appendRow(next);
        deep = next;
    }
    orvtest::LogCapture log;
    orv::QModelHelper::dump(0, &wide, QModelIndex());
    orv::QModelHelper::dump(0, &tall, QModelIndex());
    log.stop();
    std::size_t names = 0;
    unsigned deepest = 0;
    for (const auto &l : log.recorder->lines) {
        if (l.text.startsWith("name: ")) {
            ++names;
            deepest = std::max(deepest, l.space);
        }
    }
    // 100000 rows of the wide model plus 5000 items of the chain. The top row is indented by 4, so
    // level 5000 is indented by 4 * 5000 = 20000.
    EXPECT_EQ(names, 105000u);
    EXPECT_EQ(deepest, 4u * 5000u);
}
