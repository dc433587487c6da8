#include <orv/FailureChecks.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// In the dying child: standard output goes where the death test reads, standard error is
// dropped, so a match proves the lines were written to standard output.
void stdoutOnly()
{
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    if (!std::freopen("/dev/null", "w", stderr))
        std::abort();
}

} // namespace

TEST(FailureChecksDeathTest, NullPointerPrintsWhereAndExitsWithOne)
{
    EXPECT_EXIT(
        {
            stdoutOnly();
            nullPointerHandling("src/some/file.cpp", 7, QString());
        },
        testing::ExitedWithCode(1),
        "^nullptr:\nsrc/some/file.cpp\nLINE:7\nprogram will exit in 5 sec\n$");
}

TEST(FailureChecksDeathTest, BoolExpressionPrintsExitLineLast)
{
    EXPECT_EXIT(
        {
            stdoutOnly();
            boolExpressionHandling("lay.cpp", 1234);
        },
        testing::ExitedWithCode(1),
        "^bool expression failure:\nlay.cpp\nLINE:1234\nprogram will exit in 5 sec\n"
        "program exit !\n$");
}
