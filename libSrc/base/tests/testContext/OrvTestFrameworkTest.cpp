// Each case runs the whole console sequence (kernel, logger, program, logger stop) and so needs
// a process of its own, which CTest gives every case.

#include "TestArgv.h"
#include "TestPrograms.h"

#include <orv/Appender.h>
#include <orv/Kernel.h>
#include <orv/Logger.h>
#include <orv/OrvTestFramework.h>
#include <orv/TestContext.h>

#include <gtest/gtest.h>

#include <string>

using MainArgs = orvtest::Argv;

namespace {

// What a run leaves behind: the exit code and all it wrote to stdout.
struct MainRun
{
    int result;
    std::string out;
};

MainRun runMain(std::initializer_list<const char *> args)
{
    // The argument vector has to live until mainTest() returns, so it is a named local.
    MainArgs a(args);
    // Capturing must start before the run and end after it; the console lines reach the checks
    // only this way.
    testing::internal::CaptureStdout();
    const int result = orv::OrvTestFramework::mainTest(a.argc(), a.argv(), nullptr, false);
    return {result, testing::internal::GetCapturedStdout()};
}

bool has(const std::string &out, const std::string &part)
{
    return out.find(part) != std::string::npos;
}

} // namespace

TEST(OrvTestFramework, RegisteredProgramThatSucceeds)
{
    // With the flag off, the command given here would be replaced by
    // KernelTerminalConfig::mainMethod().
    orv::KernelTerminalConfig::flagTesting = true;
    const MainRun r = runMain({"prog", "rt.ok"});
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.out, "[TEST#]")) << "console lines with their trailer";
    EXPECT_TRUE(has(r.out, "executing test 'rt.ok'\n"));
    EXPECT_TRUE(has(r.out, std::string(82, '-') + "\n"));
    // A row of stars frames a successful result, a row of tildes a failed one.
    EXPECT_TRUE(has(r.out, std::string(54, '*') + "\n"));
    EXPECT_TRUE(has(r.out, "*** 'rt.ok', result:0, executed in ")) << r.out;
    EXPECT_FALSE(has(r.out, "EXIT_ORV_ERROR"));
    EXPECT_FALSE(orv::TestContextAdder::hasTest("rt.ok")) << "the registry is emptied";
}

TEST(OrvTestFramework, RegisteredProgramThatFails)
{
    orv::KernelTerminalConfig::flagTesting = true;
    const MainRun r = runMain({"prog", "rt.seven", "--logLevel", "Debug"});
    // The return value of the program becomes the exit code unchanged, and its text comes from the
    // exit code table.
    EXPECT_EQ(r.result, 7);
    EXPECT_TRUE(has(r.out, std::string(54, '~') + "\n"));
    EXPECT_TRUE(has(r.out, "~~~ 'rt.seven', result:7, executed in "));
    EXPECT_TRUE(has(r.out, "EXIT_ORV_ERROR 7 - 'xml problem'")) << r.out;
    // The level words are case-sensitive: "debug" would give 0x13FE, while an unknown word falls
    // back to 0x1FFE.
    EXPECT_EQ(orv::Logger::getLogLevel(), 0x1FFEu) << "\"Debug\" is no level word";
}

TEST(OrvTestFramework, UnknownCommandListsMatchesAndEndsWithOne)
{
    orv::KernelTerminalConfig::flagTesting = true;
    const MainRun r = runMain({"prog", "rt.nope"});
    // An unknown command ends with 1, and unlike after a successful run the registered programs
    // are still there.
    EXPECT_EQ(r.result, 1);
    EXPECT_TRUE(has(r.out, "test 'rt.nope' not found")) << r.out;
    EXPECT_TRUE(orv::TestContextAdder::hasTest("rt.ok")) << "the registry stays";
}

TEST(OrvTestFramework, AllListsEveryEntry)
{
    orv::KernelTerminalConfig::flagTesting = true;
    const MainRun r = runMain({"prog", "all"});
    EXPECT_EQ(r.result, 1);
    // The plus sign marks an entry that the basic list, shown without a command, leaves out.
    EXPECT_TRUE(has(r.out, "+rt.mn"));
    EXPECT_TRUE(has(r.out, " rt.ok"));
    EXPECT_FALSE(has(r.out, "not found"));
}

TEST(OrvTestFramework, NoCommandListsTheBasicEntries)
{
    orv::KernelTerminalConfig::flagTesting = true;
    const MainRun r = runMain({"prog"});
    EXPECT_EQ(r.result, 1);
    EXPECT_TRUE(has(r.out, "rt.ok ..... returns 0"));
    EXPECT_FALSE(has(r.out, "rt.mn"));
    // This number depends on the programs registered in the test binary, so adding or removing one
    // can change it.
    EXPECT_TRUE(has(r.out, "Tests total:12"));
}

TEST(OrvTestFramework, MainMethodReplacesTheCommandWhenNotTesting)
{
    orv::KernelTerminalConfig::flagTesting = false;
    // The command line asks for rt.ok, which returns 0, so a result of 7 proves that this entry
    // took its place.
    orv::KernelTerminalConfig::mainMethod() = "rt.seven";
    const MainRun r = runMain({"prog", "rt.ok"});
    EXPECT_EQ(r.result, 7);
}

TEST(OrvTestFramework, LevelWordsAndOutputs)
{
    struct Row
    {
        const char *text;
        unsigned mask;
    };
    // From "debug" down to "err" each mask is a subset of the one before: "warn" is 0x38E, and
    // without bit 0x8 it is 0x386, the mask of "err". Words that are not known, the empty one
    // included, get 0x1FFE.
    const Row rows[] = {{"debug", 0x13FE}, {"test", 0x3DE},    {"info", 0x39E},
                        {"warn", 0x38E},   {"warning", 0x38E}, {"err", 0x386},
                        {"error", 0x386},  {"Debug", 0x1FFE},  {"", 0x1FFE}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(orv::OrvTestFramework::stringToLogLevel(r.text), r.mask);
    }

    MainArgs a({"prog", "rt.ok"});
    int argc = a.argc();
    orv::KernelTerminal k(argc, a.argv(), nullptr, false);
    orv::OrvTestFramework framework(k);
    // One appender is on the heap and the other on the stack, so nothing but this case may delete
    // the second.
    auto *first = new orv::AppenderConsole(true);
    orv::AppenderConsole second(false);
    framework.addLogAppender(first);
    framework.addLogAppender(&second);
    ASSERT_TRUE(framework.iniSimple(1));
    // The numeric level 1 has a mask of its own, which is none of those in the table above.
    EXPECT_EQ(orv::Logger::getLogLevel(), 0x1B86u);
    orv::Logger &logger = orv::Logger::getLogger();
    // Removing succeeds only for an appender the logger has taken, so the two results tell which
    // console was accepted.
    EXPECT_TRUE(logger.removeAppender(first));
    EXPECT_FALSE(logger.removeAppender(&second)) << "a second console is not taken";
    EXPECT_TRUE(orv::OrvTestFramework::hasTest("rt.ok"));
    EXPECT_EQ(framework.execTest(), 0);
    orv::Logger::quit();
    // The logger gave this appender back through removeAppender() and has been stopped, so nothing
    // else uses it.
    delete first;
}
