/*
 * Checks how log messages are selected: LogFilterString decides by text, and LogFilterList asks
 * its filters in the order they were added until one refuses. A small filter with a fixed answer
 * counts how often it is asked, which makes the early stop visible. The list holds shared
 * pointers, so these counts go on through copies and moves. What show logs is read back through a
 * LogCapture.
 */
#include <orv/LogFilter.h>
#include <orv/LogMessage.h>

#include "LogRecorder.h"

#include <gtest/gtest.h>

#include <memory>

using orv::LogFilterList;
using orv::LogFilterString;

namespace {

// Answers a fixed verdict and counts how often it was asked.
class FixedFilter : public orv::LogFilter
{
public:
    explicit FixedFilter(bool verdict)
        : verdict(verdict)
    { }
    bool matchLogMessage(const orv::LogMessage *) const override
    {
        ++asked;
        return verdict;
    }
    bool verdict;
    // Mutable, because matchLogMessage is const and still has to count.
    mutable int asked = 0;
};

} // namespace

TEST(LogFilterString, MatchesByText)
{
    // The letters around ABC show that the filter looks for its text inside the message and does
    // not compare the whole.
    const orv::LogMessageString msg(QStringLiteral("xABCx"));
    struct Row
    {
        const char *what;
        LogFilterString filter;
        bool expected;
    } rows[] = {
        {"case differs", LogFilterString(QStringLiteral("abc"), false, false), false},
        {"ignoring case", LogFilterString(QStringLiteral("abc"), true, false), true},
        {"negated, case differs", LogFilterString(QStringLiteral("abc"), false, true), true},
        {"negated, ignoring case", LogFilterString(QStringLiteral("abc"), true, true), false},
        {"exact case", LogFilterString(QStringLiteral("ABC"), false, false), true},
        {"empty text matches", LogFilterString(), true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.filter.matchLogMessage(&msg), r.expected);
    }
    // No message means no match, even for the empty filter that accepted the message above.
    EXPECT_FALSE(LogFilterString().matchLogMessage(nullptr));
    EXPECT_EQ(LogFilterString(QStringLiteral("warn"), true, false).toString().toStdString(),
              "isIgnoreCase:true, filter 'warn'");
    EXPECT_EQ(orv::LogFilterList().toString().toStdString(), "LogFilter");
}

TEST(LogFilterList, IsTheConjunctionOfItsFilters)
{
    const orv::LogMessageString msg(QStringLiteral("text"));
    LogFilterList list;
    EXPECT_TRUE(list.matchLogMessage(&msg)); // empty list matches everything

    auto yes = std::make_shared<FixedFilter>(true);
    auto no = std::make_shared<FixedFilter>(false);
    auto later = std::make_shared<FixedFilter>(true);
    list.addFilter(yes);
    list.addFilter(no);
    list.addFilter(later);
    list.setNegated(true); // the list's own flag does not count
    EXPECT_FALSE(list.matchLogMessage(&msg));
    EXPECT_EQ(later->asked, 0); // asking stops at the first no
    EXPECT_EQ(list.size(), 3u);

    // Filters are removed by identity: this one gives the same answer as no, but it is another
    // object, so the list stays at three.
    list.removeFilter(std::make_shared<FixedFilter>(false)); // not in the list
    EXPECT_EQ(list.size(), 3u);
    list.removeFilter(no);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(list.matchLogMessage(&msg));

    // Copies share the filters; a move takes them over.
    LogFilterList copy(list);
    EXPECT_EQ(copy.size(), 2u);
    LogFilterList moved(std::move(copy));
    EXPECT_EQ(moved.size(), 2u);
    moved.matchLogMessage(&msg);
    // One question each from list with no in it, from list after its removal, and from moved. The
    // empty list at the start asked nobody.
    EXPECT_EQ(yes->asked, 3);
    list.show(2); // logs nothing while the logger is not running
}

TEST(LogFilterListDeathTest, NullFilterEndsTheProgram)
{
    // Adding null ends the process with code 1 instead of returning, so EXPECT_EXIT runs it in a
    // child process.
    EXPECT_EXIT(LogFilterList().addFilter(nullptr), testing::ExitedWithCode(1), "");
}

TEST(LogFilterList, ShowListsEveryFilter)
{
    orvtest::LogCapture capture;
    LogFilterList list;
    list.addFilter(std::make_shared<LogFilterString>(QStringLiteral("warn"), true, false));
    list.addFilter(std::make_shared<LogFilterString>(QStringLiteral("x"), false, true));
    list.show(2);
    EXPECT_EQ(capture.stop(QStringLiteral("LogFilterList")),
              std::vector<std::string>({"LogFilterList: 2 filter"}));
    // The recorder can still be searched after stop, so a second prefix is looked up in the same
    // capture.
    const auto filters = capture.recorder->withPrefix(QStringLiteral("filter["));
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].text.toStdString(), "filter[0]: 'isIgnoreCase:true, filter 'warn''");
    EXPECT_EQ(filters[1].text.toStdString(), "filter[1]: 'isIgnoreCase:false, filter 'x''");
    // The filter lines are indented by four more than the 2 passed to show.
    EXPECT_EQ(filters[1].space, 6u);
}
