// Each case is a whole console start and needs a process of its own (CTest gives every case one).

#include "TestArgv.h"

#include <orv/Kernel.h>
#include <orv/OrvTestFramework.h>
#include <orv/XProgramConsole.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct ConsoleRun
{
    int result;
    std::string out;
};

// Runs one console start with "rt.seven" as main method, which returns 7, so the result tells
// whether it or the given command ran. Without help the console prints its default text.
ConsoleRun runStandard(std::initializer_list<const char *> args, const char *help = nullptr)
{
    orvtest::Argv a(args);
    testing::internal::CaptureStdout();
    const int result =
        orv::XProgramConsole::runStandard(a.argc(), a.argv(), nullptr, "acme", "rt.seven", help);
    // Ends the capture that began just before the run; gtest allows one stdout capture at a time.
    return {result, testing::internal::GetCapturedStdout()};
}

} // namespace

TEST(XProgramConsole, HelpSwitchPrintsTheDefaultTextAndEndsWithTwenty)
{
    const ConsoleRun r = runStandard({"prog", "--help"});
    EXPECT_EQ(r.result, 20);
    EXPECT_NE(r.out.find("testing based on Orvane Engine\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" --logRotate (minute | hour | day | month | year)\n"), std::string::npos);
    EXPECT_NE(r.out.find("main method 'XMem.simple'\n" + std::string(16, ' ')), std::string::npos);
}

TEST(XProgramConsole, HelpSwitchAnywhereInAnyCase)
{
    // The switch stands behind a valid command and in mixed case, yet it wins: the given help text
    // is printed and the result is 20, not the 0 of "rt.ok".
    const ConsoleRun r = runStandard({"prog", "rt.ok", "--HeLp"}, "my help");
    EXPECT_EQ(r.result, 20);
    EXPECT_NE(r.out.find("my help\n"), std::string::npos);
    EXPECT_EQ(r.out.find("executing test"), std::string::npos) << "the program does not run";
}

TEST(XProgramConsole, RunsTheCommandNotTheMainMethod)
{
    const ConsoleRun r = runStandard({"prog", "rt.ok"});
    EXPECT_EQ(r.result, 0) << "the command is kept: rt.seven would give 7";
    // Static settings of the process: the run sets them and they stay readable after it.
    EXPECT_TRUE(orv::KernelTerminalConfig::flagTesting);
    EXPECT_TRUE(orv::KernelTerminalConfig::flagWindowsConsole);
    EXPECT_EQ(orv::KernelTerminalConfig::mainMethod(), "rt.seven");
}

TEST(XProgramConsole, WithoutCommandListsAndEndsWithOne)
{
    // The main method is no fallback for a missing command: running "rt.seven" would give 7, not
    // 1.
    const ConsoleRun r = runStandard({"prog"});
    EXPECT_EQ(r.result, 1);
    EXPECT_NE(r.out.find("basic tests:"), std::string::npos) << r.out;
}

TEST(XProgramConsole, OneInstanceKeepsTheFirstCompanyName)
{
    orv::XProgramConsole &a = orv::XProgramConsole::getInstance("first");
    // The second call returns the existing object, and its company name is dropped.
    orv::XProgramConsole &b = orv::XProgramConsole::getInstance("second");
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(orv::Kernel::companyName(), "first");
    orvtest::Argv args({"prog"});
    EXPECT_TRUE(a.init(args.argc(), args.argv(), nullptr, "main"));
    EXPECT_EQ(orv::KernelTerminalConfig::mainMethod(), "main");
}
