// main() of the window tests: one GUI kernel for the executable under the command "app", the
// user's folders in a temporary folder, the platform offscreen unless the environment says
// otherwise.
#include "WindowsFixture.h"

#include "FreshLogger.h"
#include "GuiTestSupport.h"

#include <orv/FileTools.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvtest {

namespace {
TestKernel *theKernel = nullptr;
}

TestKernel &windowsKernel()
{
    return *theKernel;
}

} // namespace orvtest

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!orvtest::useTemporaryUserFolders(home))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    orvtest::installFreshLoggerPerTest();

    orv::set_application_name("wintest");
    orvtest::Argv args {"wintest", "app"};
    int kernelArgc = args.argc();
    orvtest::TestKernel kernel(kernelArgc, args.argv(), nullptr, false);
    orvtest::theKernel = &kernel;
    const int result = RUN_ALL_TESTS();
    orvtest::theKernel = nullptr;
    return result;
}
