#pragma once

// The body of main() of the test executables that need one GUI kernel: the user's folders in a
// temporary folder, the platform offscreen unless the environment says otherwise, a fresh logger
// per test, and one kernel of class Kernel under the command "app" for the whole run.

#include "FreshLogger.h"
#include "GuiTestSupport.h"
#include "TestArgv.h"

#include <orv/FileTools.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvtest {

// current, when given, points at the kernel while the tests run.
template<typename Kernel>
int runTestsInKernel(int argc, char **argv, const char *appName, Kernel **current = nullptr)
{
    QTemporaryDir home;
    if (!useTemporaryUserFolders(home))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    installFreshLoggerPerTest();

    orv::set_application_name(appName);
    Argv args {appName, "app"};
    int kernelArgc = args.argc();
    Kernel kernel(kernelArgc, args.argv(), nullptr, false);
    if (current)
        *current = &kernel;
    const int result = RUN_ALL_TESTS();
    if (current)
        *current = nullptr;
    return result;
}

} // namespace orvtest
