/*
 * Checks state that belongs to the whole process and not to one object: the company name, the
 * usage text, the library set-up and the message hook. It outlasts a case, so the hook case ends
 * by setting null again, while the first company name given stays in force.
 */
#include "QtPrinters.h"

#include <orv/Kernel.h>
#include <orv/XError.h>
#include <orv/XRuntime.h>

#include <gtest/gtest.h>

#include <string>

using orv::XRuntime;

TEST(Entry, TheFirstCompanyStays)
{
    XRuntime &first = XRuntime::getInstance("first company");
    EXPECT_EQ(&XRuntime::getInstance("second company"), &first);
    EXPECT_EQ(orv::Kernel::companyName(), QString("first company"));
}

TEST(Entry, TheUsageTextNamesTheMainProgram)
{
    const std::string help = XRuntime::builtInHelp("app");
    // With a start position of 0, rfind can only match at the very beginning, so this tests a
    // prefix.
    EXPECT_EQ(help.rfind("\nXRuntime - based on Orvane Engine\n\n", 0), 0u) << help;
    EXPECT_NE(help.find("\n --logRotate\n                \nmain method: app"), std::string::npos)
        << help;
}

TEST(Entry, TheLibraryIsSetUpOnce)
{
    testing::internal::CaptureStdout();
    orv::XLibKelvo::iniLibrary(0, nullptr, nullptr);
    orv::XLibKelvo::iniLibrary(0, nullptr, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(orv::XLibKelvo::flagInitialized);
    // The capture spans both calls, since a repeated set-up would complain in the second one.
    EXPECT_EQ(out.find("key already present"), std::string::npos) << "error 200 added once";
}

TEST(Entry, TheMessageHookIsKeptUnderItsLock)
{
    EXPECT_FALSE(XRuntime::has_extra_Message_Visualisation());
    XRuntime::set_log_Message_Visualisation(
        [](const orv::LogMessage *, QColor, QColor) { return true; });
    EXPECT_TRUE(XRuntime::has_extra_Message_Visualisation());
    EXPECT_TRUE(XRuntime::get_log_Message_Visualisation()(nullptr, Qt::red, Qt::black));
    XRuntime::set_log_Message_Visualisation(nullptr);
    EXPECT_FALSE(XRuntime::has_extra_Message_Visualisation());
}
