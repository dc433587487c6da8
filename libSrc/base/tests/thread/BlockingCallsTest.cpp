#include <orv/BlockingCalls.h>
#include <orv/OrvTime.h>

#include <gtest/gtest.h>

#include <thread>

using orv::BlockingCalls;

// A sleep counts on its own thread and in the total, never on another thread; no sleep counts
// nothing.
TEST(BlockingCalls, ASleepCountsOnItsOwnThread)
{
    const std::uint64_t here = BlockingCalls::on_this_thread();
    const std::uint64_t all = BlockingCalls::everywhere();
    orv::xSleep(0);
    EXPECT_EQ(BlockingCalls::on_this_thread(), here);
    orv::xSleep(1);
    EXPECT_EQ(BlockingCalls::on_this_thread(), here + 1);
    EXPECT_GE(BlockingCalls::everywhere(), all + 1);

    std::uint64_t there = 0;
    std::thread other([&there] {
        const std::uint64_t before = BlockingCalls::on_this_thread();
        BlockingCalls::note();
        there = BlockingCalls::on_this_thread() - before;
    });
    other.join();
    EXPECT_EQ(there, 1u);
    EXPECT_EQ(BlockingCalls::on_this_thread(), here + 1);
    EXPECT_GE(BlockingCalls::everywhere(), all + 2);
}
