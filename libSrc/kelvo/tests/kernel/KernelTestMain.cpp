// main() of the kernel tests: no application object here, each case builds its own kernel. The
// user's folders are a temporary folder for the whole run, the platform offscreen.
#include "GuiTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!orvtest::useTemporaryUserFolders(home))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
