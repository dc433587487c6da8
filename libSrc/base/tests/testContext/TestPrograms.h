#pragma once

namespace orvtest {

// How often the registered test programs ran (they register in TestPrograms.cpp).
struct ProgramRuns
{
    static int &fullTestRuns();
    static int &fullTestShutDowns();
    static int &lastArgc();
    static unsigned &lastMask();
};

} // namespace orvtest
