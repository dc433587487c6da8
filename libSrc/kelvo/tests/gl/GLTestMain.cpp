// main() of the tests on a display: the framework's GUI kernel is the application, so that work
// posted to the GUI thread runs; the user's folders are a temporary folder for the whole run.
#include "GuiTestSupport.h"

#include <orv/KernelGUI.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!orvtest::useTemporaryUserFolders(home))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    orv::KernelGUI kernel(argc, argv, nullptr, false);
    return RUN_ALL_TESTS();
}
