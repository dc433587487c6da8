#include <orv/FPS.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the counter with chosen times instead of the clock.
class SteppedFPS : public orv::FPS
{
public:
    using FPS::refreshAt;
};

} // namespace

TEST(FPS, ReportsAboutOnceASecond)
{
    SteppedFPS fps;
    std::vector<float> reported;
    fps.rateListeners += [&reported](float r) {
        reported.push_back(r);
    };

    fps.refresh(); // a single call only starts the period
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(fps.getRate(), 0.0f);

    SteppedFPS stepped;
    stepped.rateListeners += [&reported](float r) {
        reported.push_back(r);
    };
    unsigned long long t = 5000;
    for (int frame = 0; frame < 51; ++frame, t += 20)
        stepped.refreshAt(t);
    EXPECT_TRUE(reported.empty()); // 1000 ms after the start: not yet
    stepped.refreshAt(t); // 1020 ms after the start, the 52nd frame
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0], 52.0f / 1.02f, 1e-3f);
    EXPECT_NEAR(stepped.getRate(), 52.0f / 1.02f, 1e-3f);

    // The next period counts from zero.
    for (int frame = 0; frame < 10; ++frame)
        stepped.refreshAt(t += 101);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NEAR(reported[1], 10.0f / 1.01f, 1e-3f);

    stepped.rateListeners.enable(false);
    for (int frame = 0; frame < 20; ++frame)
        stepped.refreshAt(t += 101);
    EXPECT_EQ(reported.size(), 2u); // a disabled list fires nothing
}
