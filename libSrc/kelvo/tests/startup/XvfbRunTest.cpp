// The test program on a virtual X display, as on a desktop.
#include "StartupRun.h"

#include <gtest/gtest.h>

using orvtest::ProgramRun;
using orvtest::StartupProgram;

namespace {

// The program on the xcb platform of the display the test runs on; skipped without one.
class StartupOnDisplay : public ::testing::Test
{
protected:
    // An unset and an empty DISPLAY both skip. GTEST_SKIP leaves SetUp at once and the test body
    // is not run, so no program is started without a display.
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display (xvfb-run missing)";
        p.env.insert("QT_QPA_PLATFORM", "xcb");
    }
    std::string show(const ProgramRun &r) const
    {
        return "exit " + std::to_string(r.code) + "\n" + r.out.toStdString() + r.err.toStdString();
    }
    StartupProgram p;
};

} // namespace

TEST_F(StartupOnDisplay, TheWidgetProgramRunsAndEnds)
{
    p.env.insert("ORVTESTING", "1");
    const ProgramRun r = p.run({"gui.widget"});
    EXPECT_EQ(r.code, 0) << show(r);
    EXPECT_TRUE(r.out.contains("*** 'gui.widget' executed in")) << show(r);
}

TEST_F(StartupOnDisplay, TheHelpBoxOfAnUnattendedRunIsClosed)
{
    // Nobody is there to press a button, so the run relies on this setting to end. The exit code
    // and the printed line together show that the help box did open and was then rejected.
    p.env.insert("ORV_CLOSE_AFTER_MS", "300");
    const ProgramRun r = p.run({"--HELP"});
    EXPECT_EQ(r.code, 20) << show(r);
    EXPECT_TRUE(r.out.contains("rejecting dialog 'Help Parameter'")) << show(r);
}

// Both runs go through the same p, so the second finds what the first left behind. The first still
// reports 50,50,400,300 although it is given 120,130,360,240; only the second, started without
// bounds, reports the latter.
TEST_F(StartupOnDisplay, TheTestWindowComesBackWhereItWasLeft)
{
    const ProgramRun first = p.run({"app", "--window", "1", "--bounds", "120,130,360,240"});
    ASSERT_EQ(first.code, 0) << show(first);
    EXPECT_TRUE(first.out.contains("test window 'app' at 50,50,400,300")) << show(first);
    const ProgramRun second = p.run({"app", "--window", "1"});
    ASSERT_EQ(second.code, 0) << show(second);
    EXPECT_TRUE(second.out.contains("test window 'app' at 120,130,360,240")) << show(second);
}

TEST_F(StartupOnDisplay, StartsThatCannotGoOnSayItInABox)
{
    // The data folder's parent is a file; then no home folder at all.
    for (const bool noHome : {false, true}) {
        SCOPED_TRACE(noHome ? "no home" : "no data folder");
        // A fresh program for each round, so variables set or removed in one do not reach the
        // next. The fixture's p is not run here, and therefore the platform has to be set again.
        StartupProgram q;
        q.env.insert("QT_QPA_PLATFORM", "xcb");
        q.env.insert("ORV_CLOSE_AFTER_MS", "300");
        if (noHome) {
            for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
                q.env.remove(QLatin1String(name));
        } else {
            // A path below a regular file cannot be created, so the data folder cannot be made.
            q.env.insert("XDG_DATA_HOME", q.home.createFile("plain-file"));
        }
        const ProgramRun r = q.run({});
        EXPECT_EQ(r.code, 1) << show(r);
        EXPECT_TRUE(r.out.contains("rejecting dialog 'Cannot start'")) << show(r);
        EXPECT_FALSE(r.err.isEmpty()) << show(r);
    }
}
