#pragma once

#include <orv/BlockingCalls.h>

#include <cstdint>

namespace orvtest {

// The blocking calls (sleeps, waits for a child process, whole files read or searched) made while
// the watch lives: on the thread that made the watch, and on every thread. Made on the GUI thread,
// here() must stay at zero during work that keeps the window responsive; everywhere() shows the
// work went through such a call elsewhere.
class BlockingWatch
{
public:
    std::uint64_t here() const { return orv::BlockingCalls::on_this_thread() - startHere; }
    std::uint64_t everywhere() const { return orv::BlockingCalls::everywhere() - startAll; }

private:
    std::uint64_t startHere = orv::BlockingCalls::on_this_thread();
    std::uint64_t startAll = orv::BlockingCalls::everywhere();
};

} // namespace orvtest
