/*
 * Registers the twelve programs that the registry tests look up, list and run. The static object
 * programs builds them during static initialization, each with a key, a description and a flag
 * that makes it basic or extra. Some leave a trace in ProgramRuns, whose functions return
 * references to function-local statics, so a program writes and a test reads the same variable.
 */
#include "TestPrograms.h"

#include <orv/Kernel.h>
#include <orv/Logger.h>
#include <orv/TestContext.h>

namespace orvtest {

int &ProgramRuns::fullTestRuns()
{
    static int n = 0;
    return n;
}

int &ProgramRuns::fullTestShutDowns()
{
    static int n = 0;
    return n;
}

unsigned &ProgramRuns::lastMask()
{
    static unsigned mask = 0;
    return mask;
}

// -1 is no possible argument count, so it means that "rt.mn" has not run yet.
int &ProgramRuns::lastArgc()
{
    static int n = -1;
    return n;
}

namespace {

// Stops in its preparation when the kernel has the key "stopAt".
struct StagedTest : orv::FullTest
{
    // A missing key gives 0 and lets the run go on, as does a value of 0; with 3 the run ends here
    // with result 3.
    int prepareTest(orv::Kernel &k) override { return k.getInt("stopAt", 0); }
    int exec(orv::Kernel &) override
    {
        ++ProgramRuns::fullTestRuns();
        return 0;
    }
    int shutDown(orv::Kernel &) override
    {
        ++ProgramRuns::fullTestShutDowns();
        // Differs from the 0 of exec, so the caller can see that this value becomes the result of
        // the run.
        return 4;
    }
};

StagedTest stagedTest;

// The std::function type spelled out at an entry fixes its call form: with the kernel, without
// arguments, or with argc and argv. Three entries pass true and count as basic.
orv::ModuleTests programs {
    orv::TestContextAdder(std::function<int(orv::Kernel &)>([](orv::Kernel &) { return 0; }),
                          "rt.ok", "returns 0", true),
    orv::TestContextAdder(std::function<int()>([] { return 7; }), "rt.seven", "", true),
    orv::TestContextAdder(std::function<int(int, char **)>([](int argc, char **) {
                              ProgramRuns::lastArgc() = argc;
                              return 0;
                          }),
                          "rt.mn", "", false),
    orv::TestContextAdder(&stagedTest, "rt.step", "", false),
    orv::TestContextAdder(std::function<int()>([] { return 0; }), "ABC", "", false),
    orv::TestContextAdder(std::function<int()>([] { return 0; }), "a", "x", true),
    orv::TestContextAdder(std::function<int()>([] { return 0; }), "abcd", "y", false),
    orv::TestContextAdder(std::function<int()>([] { return 0; }), "test1", "", false),
    orv::TestContextAdder(std::function<int()>([] { return 0; }), "mytest", "", false),
    orv::TestContextAdder(std::function<int()>([] { return 0; }), "demo", "", false),
    orv::TestContextAdder(std::function<int()>([] { return 2; }), "rt.two", "", false),
    orv::TestContextAdder(std::function<int()>([] {
                              ProgramRuns::lastMask() = orv::Logger::getLogLevel();
                              return 0;
                          }),
                          "rt.lvl", "", false),
};

} // namespace

} // namespace orvtest
