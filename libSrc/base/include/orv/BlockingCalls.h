#pragma once

#include <orv/base_export.h>

#include <cstdint>

namespace orv {

// Calls that hold their thread for long (a sleep, a wait for a child process, a whole file read
// or searched) count themselves here. The GUI thread must make none of them: a test compares the
// GUI thread's count before and after the work it watches, instead of timing that work.
class ORV_BASE_EXPORT BlockingCalls
{
public:
    static void note();
    // The calls made so far on the calling thread.
    static std::uint64_t on_this_thread();
    // The calls made so far on every thread.
    static std::uint64_t everywhere();
};

} // namespace orv
