// main() of the widget tests: one GUI kernel for the executable (it runs the calls that workers
// post), the user's folders in a temporary folder, the platform offscreen unless the environment
// says otherwise.
#include "FreshLogger.h"
#include "GuiTestSupport.h"
#include "TestArgv.h"

#include <orv/KernelGUI.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!orvtest::useTemporaryUserFolders(home))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    orvtest::installFreshLoggerPerTest();
    orvtest::Argv args {"widgets", "app"};
    int kernelArgc = args.argc();
    orv::KernelGUI kernel(kernelArgc, args.argv(), nullptr, false);
    return RUN_ALL_TESTS();
}
