#include <orv/base.h>

#include <gtest/gtest.h>

// Including everything at once must not clash: one translation unit sees every public header.
TEST(Umbrella, IncludesEveryHeaderTogether)
{
    SUCCEED();
}
