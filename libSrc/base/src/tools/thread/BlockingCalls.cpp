/*
 * Counts calls of note() twice: in a plain thread-local counter and in a process-wide atomic,
 * whose relaxed increments order no other memory.
 */
#include <orv/BlockingCalls.h>

#include <atomic>

namespace orv {

namespace {

thread_local std::uint64_t onThisThread = 0;
std::atomic<std::uint64_t> onAllThreads {0};

} // namespace

void BlockingCalls::note()
{
    ++onThisThread;
    onAllThreads.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t BlockingCalls::on_this_thread()
{
    return onThisThread;
}

std::uint64_t BlockingCalls::everywhere()
{
    return onAllThreads.load();
}

} // namespace orv
