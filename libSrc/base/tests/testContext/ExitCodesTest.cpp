/*
 * Checks the text that belongs to each process exit code, including codes without a meaning of
 * their own, and that exitApp() ends the process with code 1.
 */
#include <orv/ExitCodes.h>

#include <gtest/gtest.h>

TEST(ExitCodes, Texts)
{
    struct Row
    {
        int code;
        const char *text;
    };
    // The known codes are 0 to 10 and 30; the last rows probe the gap between them and both outer
    // sides.
    const Row rows[] = {
        {0, "everything OK"},
        {1, "general failure"},
        {2, "configuration problem"},
        {3, "mathematical problem"},
        {4, "file not found"},
        {5, "io problem"},
        {6, "argument problem (missing, range, ... ?)"},
        {7, "xml problem"},
        {8, "quit gui directly (debug mode)"},
        {9, "parsing problem"},
        {10, "checksum problem"},
        {30, "main helper problem"},
        {11, "unknown errorcode"},
        {20, "unknown errorcode"},
        {29, "unknown errorcode"},
        {31, "unknown errorcode"},
        {-1, "unknown errorcode"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(orv::exitOrvErrorCodeToString(r.code), r.text);
    }
}

TEST(ExitCodesDeathTest, ExitAppWithoutCountdownEndsWithOne)
{
    // The call ends the process, so it runs in a child process. The empty pattern accepts whatever
    // is written to stderr.
    EXPECT_EXIT(orv::exitApp("bye", 0), testing::ExitedWithCode(1), "");
}
