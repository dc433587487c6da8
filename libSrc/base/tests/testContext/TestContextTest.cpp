/*
 * Checks the process-wide registry of test programs: lookup by key, filtering, running an entry
 * with a kernel, the logged listings, clearing and duplicate keys. The entries come from
 * TestPrograms.cpp, which registers them during static initialization; its run counters show what
 * an entry did. The cases share that registry, so once DeleteAllEmptiesTheRegistry has run, later
 * cases in the same process miss the twelve entries. Counts such as 12, 3 and 9 follow from that
 * table and change with it.
 */
#include "LogRecorder.h"
#include "TestArgv.h"
#include "TestPrograms.h"

#include <orv/Kernel.h>
#include <orv/TestContext.h>

#include <gtest/gtest.h>

#include <algorithm>

using MainArgs = orvtest::Argv;

namespace {

struct TestKernel : orv::Kernel
{
    using orv::Kernel::Kernel;
    QString toString() override { return "TestKernel"; }
};

// Keeps the order of the vector and does not sort, so the order checks judge the registry itself.
QStringList keys(const std::vector<orv::TestContext *> &tests)
{
    QStringList out;
    for (const orv::TestContext *t : tests)
        out << t->key();
    return out;
}

} // namespace

TEST(TestContext, LookupIsExactAndCaseSensitive)
{
    EXPECT_TRUE(orv::TestContextAdder::hasTest("ABC"));
    EXPECT_FALSE(orv::TestContextAdder::hasTest("abc"));
    EXPECT_FALSE(orv::TestContextAdder::hasTest("AB"));
    EXPECT_EQ(orv::TestContextAdder::getTestContext("rt.ok").key(), "rt.ok");
    EXPECT_EQ(orv::TestContextAdder::getTestContext("rt.ok").toString(), "rt.ok, returns 0");
    EXPECT_EQ(orv::TestContextAdder::getTestContext("rt.seven").toString(), "rt.seven");
    // "rt" begins several keys but is none itself. A failed lookup gives the one shared empty
    // entry, so the addresses are compared, not the contents.
    EXPECT_EQ(&orv::TestContextAdder::getTestContext("rt"), &orv::TestContext::empty());
    EXPECT_EQ(&orv::TestContextAdder::getTestContext(""), &orv::TestContext::empty());
}

TEST(TestContext, FiltersInKeyOrder)
{
    const QStringList all = keys(orv::TestContextAdder::getTests("all"));
    EXPECT_EQ(all, keys(orv::TestContextAdder::getTests("")));
    EXPECT_EQ(all.size(), 12);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    // The filter finds its text anywhere in the key and ignores case; "rt.step" does not contain
    // "est".
    EXPECT_EQ(keys(orv::TestContextAdder::getTests("ESt")), QStringList({"mytest", "test1"}));
    EXPECT_EQ(orv::TestContextAdder::getTestsByFilter("demo").size(), 1u);
}

TEST(TestContext, EmptyEntryAndRunOrder)
{
    // Four arguments: "rt.mn" reports this count back, and "--stopAt 3" becomes the kernel value
    // that "rt.step" reads in its preparation.
    MainArgs a({"prog", "rt.mn", "--stopAt", "3"});
    int argc = a.argc();
    TestKernel k(argc, a.argv(), nullptr, false);

    EXPECT_FALSE(static_cast<bool>(orv::TestContext::empty()));
    EXPECT_EQ(orv::TestContext::empty().exec(k), -1);

    EXPECT_EQ(orv::TestContextAdder::getTestContext("rt.seven").exec(k), 7);
    EXPECT_EQ(orv::TestContextAdder::getTestContext("rt.mn").exec(k), 0);
    EXPECT_EQ(orvtest::ProgramRuns::lastArgc(), 4) << "the kernel's argument count";

    // The preparation returns 3, which becomes the result. The counters are not reset between
    // cases, so an earlier run of "rt.step" in this process would break the numbers below.
    EXPECT_EQ(orv::TestContextAdder::getTestContext("rt.step").exec(k), 3);
    EXPECT_EQ(orvtest::ProgramRuns::fullTestRuns(), 0) << "a failed preparation stops the run";
    EXPECT_EQ(orvtest::ProgramRuns::fullTestShutDowns(), 0);
    k.setString("stopAt", "0");
    // With stopAt at 0 the preparation passes, exec returns 0 and the 4 from shutDown becomes the
    // result.
    EXPECT_EQ(orv::TestContextAdder::getTestContext("rt.step").exec(k), 4);
    EXPECT_EQ(orvtest::ProgramRuns::fullTestRuns(), 1);
}

TEST(TestContext, Listing)
{
    orvtest::LogCapture log;
    ASSERT_TRUE(log.started);
    // The return value counts the selected entries, not the printed ones: here 12, although three
    // are listed.
    EXPECT_EQ(orv::TestContextAdder::showTests(4, ""), 12);
    EXPECT_EQ(orv::TestContextAdder::showTests(0, "a"), 3);
    EXPECT_EQ(orv::TestContextAdder::showTests(0, "all"), 12);
    orv::Logger::quit();
    std::vector<std::pair<unsigned, QString>> lines;
    for (const auto &l : log.recorder->lines) {
        if (l.word & orv::DEBUG)
            lines.emplace_back(l.space, l.text);
    }
    // "+" marks an extra entry and a blank a basic one. With filter "a" the longest selected key
    // is "abcd", so it gets two dots and "a" gets five. An entry without a description gets no
    // dots.
    const std::vector<std::pair<unsigned, QString>> expected = {
        // no filter: basic entries only, without marks, at indent + 4; the dots fill up to
        // the longest key of all ("rt.seven")
        {8, "a ......... x"},
        {8, "rt.ok ..... returns 0"},
        {8, "rt.seven"},
        {0, ""},
        {4, "basic tests:3"},
        {4, "extra tests:9"},
        {4, "all   tests:12"},
        {0, ""},
        {4, "Tests total:12"},
        // filter "a": ABC, a and abcd are selected
        {4, "+ABC"},
        {4, " a ..... x"},
        {4, "+abcd .. y"},
        {0, ""},
        {0, "basic tests:3"},
        {0, "extra tests:9"},
        {0, "all   tests:12"},
        {0, ""},
        {0, "Tests total:3 of 12 - filtered by:'a'"},
    };
    // Fatal on failure, since the loop indexes lines up to the expected size.
    ASSERT_GE(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i], expected[i]);
    }
    // "all": every entry marked, and no total line at the end
    EXPECT_EQ(lines.size(), expected.size() + 12 + 5);
    // The 5 lines after the entries are a blank one, the three counts and this last blank one: 18
    // + 12 + 5 = 35 lines in total.
    EXPECT_EQ(lines.back().second, "");
}

TEST(TestContext, ANameThatMatchesNothingListsEverything)
{
    orvtest::LogCapture log;
    ASSERT_TRUE(log.started);
    orv::TestContextAdder::showTestsOrAll(0, "noSuchName");
    orv::Logger::quit();
    QStringList texts;
    for (const auto &l : log.recorder->lines)
        texts << l.text;
    EXPECT_TRUE(texts.contains("Tests total:0 of 12 - filtered by:'noSuchName'"))
        << texts.join('\n').toStdString();
    EXPECT_TRUE(texts.contains(" rt.seven")) << "then every entry, marked";
    EXPECT_TRUE(texts.contains("+ABC"));
}

TEST(TestContext, DeleteAllEmptiesTheRegistry)
{
    orv::TestContextAdder::deleteAll();
    EXPECT_FALSE(orv::TestContextAdder::hasTest("rt.ok"));
    EXPECT_TRUE(orv::TestContextAdder::getTests("").empty());
    EXPECT_EQ(&orv::TestContextAdder::getTestContext("rt.ok"), &orv::TestContext::empty());
    orv::TestContextAdder late(std::function<int()>([] { return 5; }), "late", "", true);
    EXPECT_TRUE(orv::TestContextAdder::hasTest("late"));
    EXPECT_EQ(orv::TestContextAdder::getTests("").size(), 1u);
}

TEST(TestContextDeathTest, DuplicateKeyEndsTheProcess)
{
    // gtest runs suites whose names end in DeathTest first, so "rt.ok" is still registered
    // although the case above clears the registry. The exit happens in a child process, and the
    // empty pattern accepts whatever it writes to stderr.
    EXPECT_EXIT(orv::TestContextAdder(std::function<int()>([] { return 0; }), "rt.ok", "", true),
                testing::ExitedWithCode(1), "");
}
