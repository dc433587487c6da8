// Cases that run a batch need a process each (the logger runs once per process); CTest gives
// every case one.

#include "LogRecorder.h"
#include "TestArgv.h"
#include "TestDir.h"
#include "TestPrograms.h"

#include <orv/Kernel.h>
#include <orv/Logger.h>
#include <orv/RegressionTests.h>
#include <orv/TestContext.h>

#include <QDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// A minimal kernel for the cases that call runTests() themselves; runBatch() goes through
// execRegressionTests() and passes none.
struct TestKernel : orv::Kernel
{
    using orv::Kernel::Kernel;
    QString toString() override { return "TestKernel"; }
};

struct BatchRun
{
    int result;
    std::string out;
};

// Runs a batch as the command line would, with the file or filter as the argument after the
// program name.
BatchRun runBatch(std::initializer_list<const char *> args)
{
    orvtest::Argv a(args);
    testing::internal::CaptureStdout();
    const int result = orv::RegressionTests::execRegressionTests(a.argc(), a.argv(), nullptr);
    return {result, testing::internal::GetCapturedStdout()};
}

bool has(const std::string &out, const std::string &part)
{
    return out.find(part) != std::string::npos;
}

// Gives the full lines as stored, arguments included, in batch order.
QStringList names(const orv::RegressionTests &batch)
{
    QStringList out;
    for (const orv::RegTest &t : batch.getTests())
        out << t.name;
    return out;
}

} // namespace

TEST(RegressionTests, FileFormat)
{
    orvtest::TestDir dir;
    // Each line covers one rule. The first configures the batch, and blank lines and lines with a
    // # add no test, even with a program name in front of the #. CRLF endings are accepted. The
    // line "exitTest" ends the reading, so rt.two is not added, whereas "myexit" is looked up like
    // any other name.
    const QString path = dir.createFile("batch.txt",
                                        "RegTestConfig --resetLogLineNumber true --logLevel 4\n"
                                        "  # a comment\n"
                                        "rt.ok # a note\n"
                                        "\n"
                                        "   \r\n"
                                        "rt.ok --k \"two words\"\r\n"
                                        "myexit\n"
                                        "rt.seven\n"
                                        "exitTest\n"
                                        "rt.two\n");
    // Recording has to begin before the file is read, since the message about the unknown test
    // appears while lines are added.
    orvtest::LogCapture log;
    orv::RegressionTests batch;
    // An unknown test is logged and left out but does not make reading fail.
    EXPECT_TRUE(batch.fromFile(path));
    const auto lines = log.stop("RegressionTests::addTest");
    EXPECT_EQ(names(batch), QStringList({"rt.ok --k \"two words\"", "rt.seven"}));
    EXPECT_TRUE(batch.config().resetLogLineNumber);
    EXPECT_EQ(batch.config().logLevel, 4u);
    EXPECT_EQ(lines,
              std::vector<std::string> {"RegressionTests::addTest, test <myexit> not found"});
    // The text shows the name of the program without its arguments, then its state.
    EXPECT_EQ(batch.getTests()[0].toString(), "rt.ok, NOT_RUN_YET");
}

TEST(RegressionTests, ConfigDefaultsAndMissingFiles)
{
    orv::RegTestConfig config;
    EXPECT_TRUE(config.resetLogLineNumber);
    EXPECT_EQ(config.logLevel, 3u);
    // A config line without options switches the reset flag off, although its default is true, but
    // leaves the level at 3.
    EXPECT_TRUE(config.fromString("RegTestConfig"));
    EXPECT_FALSE(config.resetLogLineNumber);
    EXPECT_EQ(config.logLevel, 3u);

    orv::RegressionTests batch;
    EXPECT_FALSE(batch.fromFile(QDir::tempPath() + "/orv-no-such-batch.txt"));
    EXPECT_TRUE(batch.fromFilter("rt."));
    EXPECT_FALSE(batch.fromFilter("nothing-matches"));
    EXPECT_EQ(orv::RegTest().toString(), "RegTest, testContext == nullptr");
}

TEST(RegressionTests, RunsReportsAndRestoresTheMask)
{
    orvtest::Argv a({"prog"});
    int argc = a.argc();
    TestKernel kernel(argc, a.argv(), nullptr, false);
    orvtest::LogCapture log;
    // A mask different from the one the batch sets, so that restoring it can be seen.
    orv::Logger::setLogLevel(0x1FFE);
    orv::RegressionTests batch;
    // Eleven runs of rt.ok place rt.lvl at number 12 and rt.two at 13, which the numbered result
    // lines below rely on.
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(batch.addTest("rt.ok"));
    ASSERT_TRUE(batch.addTest("rt.lvl --logLevel 1"));
    ASSERT_TRUE(batch.addTest("rt.two"));
    // The return value tells that the batch ran, not that its tests passed: rt.two fails and the
    // result is still 0.
    EXPECT_EQ(batch.runTests(kernel), 0);
    EXPECT_EQ(orvtest::ProgramRuns::lastMask(), 0x1B86u) << "the line's own level while it runs";
    EXPECT_EQ(orv::Logger::getLogLevel(), 0x1FFEu) << "and the mask back afterwards";
    batch.showResults(0);
    // The logger is stopped first, so the checks below read a finished record.
    orv::Logger::quit();

    const auto ok = log.recorder->withPrefix("TEST [001] 'rt.ok', in ");
    ASSERT_EQ(ok.size(), 1u);
    // The ident sits in the upper 16 bits: 1000 is 0x3E8, shifted it is 0x3E80000, and the low
    // part 0x10 is the INFO bit.
    EXPECT_EQ(ok[0].word, 0x3E80010u) << "result lines carry the ident 1000";
    // The level 1 mask 0x1B86 lacks bit 0x10, so the INFO line is dropped, whereas a line with bit
    // 0x4 would pass.
    EXPECT_TRUE(log.recorder->withPrefix("TEST [012]").empty())
        << "its INFO result line falls under its own level 1";
    const auto failed = log.recorder->withPrefix("TEST [013] 'rt.two' Error:2 => 'configuration "
                                                 "problem', in ");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].word, 0x3E80004u);
    // rt.lvl counts as passed although its result line was dropped: 11 + 1 = 12.
    EXPECT_EQ(
        log.recorder->withPrefix("~~~ RegressionTests: Total Tests:13, 12 are OK, 1 Failed").size(),
        1u);
    EXPECT_EQ(batch.getTests().back().toString(), "rt.two, result:2");
}

TEST(RegressionTests, SummaryForms)
{
    orvtest::Argv a({"prog"});
    int argc = a.argc();
    TestKernel kernel(argc, a.argv(), nullptr, false);
    orvtest::LogCapture log;
    orv::RegressionTests empty;
    // An empty batch reports success with 0 tests.
    empty.showResults(0);

    orv::RegressionTests batch;
    batch.addTest("rt.ok");
    batch.addTest("rt.two");
    // The quote is never closed. The line is refused and not counted, so the totals below stay at
    // 2.
    EXPECT_FALSE(batch.addTest("rt.ok --x \"open")) << "a line that cannot be parsed";
    // Before the run the summary has a third number for tests that did not run; after it that part
    // is gone.
    batch.showResults(0);
    EXPECT_FALSE(batch.allOK()) << "tests that did not run are no success";
    EXPECT_EQ(batch.runTests(kernel), 0);
    batch.showResults(0);
    // Stopping returns the matching lines in the order they were logged, and the recorder can
    // still be searched afterwards.
    const auto lines = log.stop("~~~ RegressionTests");
    EXPECT_EQ(log.recorder->withPrefix("*** RegressionTests: All 0 tests are OK").size(), 1u);
    EXPECT_EQ(lines,
              (std::vector<std::string> {
                  "~~~ RegressionTests: Total Tests:2,  0 are OK, 0 Failed, 2 did not run",
                  "~~~ RegressionTests: Total Tests:2, 1 are OK, 1 Failed"}));
}

TEST(RegressionTestsRun, TooFewArguments)
{
    orvtest::Argv a({"prog"});
    // With no file or filter the result is 30, the code whose text is "main helper problem".
    EXPECT_EQ(orv::RegressionTests::execRegressionTests(a.argc(), a.argv(), nullptr), 30);
}

TEST(RegressionTestsRun, PassingFileSetsRelPathAndEndsWithZero)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("ok.txt", "rt.ok\nrt.lvl\n");
    // Keeps the bytes behind constData() alive during the call.
    const QByteArray p = path.toUtf8();
    const BatchRun r = runBatch({"prog", p.constData()});
    EXPECT_EQ(r.result, 0) << r.out;
    EXPECT_TRUE(has(r.out, "*** RegressionTests: All 2 tests are OK"));
    EXPECT_TRUE(has(r.out, "RegressionTests, <<<" + path.toStdString() + ">>>"));
    // The directory of the batch file is put into the environment, where it stays for the rest of
    // the process.
    EXPECT_EQ(qgetenv("RELPATH"), dir.path().toUtf8());
}

TEST(RegressionTestsRun, FailingTestMakesTheBatchFail)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("bad.txt", "rt.ok\nrt.seven\nrt.ok\n");
    const QByteArray p = path.toUtf8();
    const BatchRun r = runBatch({"prog", p.constData()});
    // Only a value other than 0 is asked for; the exact code is left open.
    EXPECT_NE(r.result, 0);
    EXPECT_TRUE(has(r.out, "TEST [002] 'rt.seven' Error:7 => 'xml problem'")) << r.out;
    EXPECT_TRUE(has(r.out, "TEST [003] 'rt.ok', in ")) << "the batch goes on";
}

TEST(RegressionTestsRun, FilterWithoutMatchesEndsWithOne)
{
    // An argument that names no file is taken as a filter on the registered programs.
    const BatchRun r = runBatch({"prog", "zzz-no-program"});
    EXPECT_EQ(r.result, 1);
    EXPECT_TRUE(has(r.out, "no tests found with filter  <zzz-no-program>")) << r.out;
}

TEST(RegressionTestsRun, FilterRunsTheMatchingPrograms)
{
    // Part of a name is enough, and here it selects a single program.
    const BatchRun r = runBatch({"prog", "rt.o"});
    EXPECT_EQ(r.result, 0) << r.out;
    EXPECT_TRUE(has(r.out, "run 1 tests now..."));
}
