// main() of the test areas that need the GUI kernel: one kernel for the executable (calls posted
// from workers run through it), the user's folders in a temporary folder, the platform offscreen
// unless the environment says otherwise.
#include "FreshLogger.h"
#include "GuiTestSupport.h"
#include "TestArgv.h"

#include <orv/FileTools.h>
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

    orv::set_application_name("kelvotest");
    orvtest::Argv args {"kelvotest", "app"};
    int kernelArgc = args.argc();
    orv::KernelGUI kernel(kernelArgc, args.argv(), nullptr, false);
    return RUN_ALL_TESTS();
}
