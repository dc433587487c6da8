// The test program on a virtual X display, as on a desktop.
#include "StartupRun.h"

#include <gtest/gtest.h>

using orvtest::ProgramRun;
using orvtest::StartupProgram;

TEST(StartupOnDisplay, TheWidgetProgramRunsAndEnds)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display (xvfb-run missing)";
    StartupProgram p;
    p.env.insert("QT_QPA_PLATFORM", "xcb");
    p.env.insert("ORVTESTING", "1");
    const ProgramRun r = p.run({"gui.widget"});
    EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("*** 'gui.widget' executed in")) << r.out.toStdString();
}

TEST(StartupOnDisplay, TheHelpBoxOfAnUnattendedRunIsClosed)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display (xvfb-run missing)";
    StartupProgram p;
    p.env.insert("QT_QPA_PLATFORM", "xcb");
    p.env.insert("ORV_CLOSE_AFTER_MS", "300");
    const ProgramRun r = p.run({"--HELP"});
    EXPECT_EQ(r.code, 20) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("rejecting dialog 'Help Parameter'")) << r.out.toStdString();
}
