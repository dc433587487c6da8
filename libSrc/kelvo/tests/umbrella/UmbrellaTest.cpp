#include <orv/kelvo.h>

#include <gtest/gtest.h>

// Including everything at once must not clash: one translation unit sees every public header.
TEST(KelvoUmbrella, IncludesEveryHeaderTogether)
{
    SUCCEED();
}
