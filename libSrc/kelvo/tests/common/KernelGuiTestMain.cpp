// main() of the test areas that need the GUI kernel: one kernel for the executable (calls posted
// from workers run through it), the user's folders in a temporary folder, the platform offscreen
// unless the environment says otherwise.
#include "FreshLogger.h"
#include "TestArgv.h"

#include <orv/FileTools.h>
#include <orv/KernelGUI.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, (home.path() + QLatin1Char('/') + QLatin1String(name)).toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    orvtest::installFreshLoggerPerTest();

    orv::set_application_name("kelvotest");
    orvtest::Argv args {"kelvotest", "app"};
    int kernelArgc = args.argc();
    orv::KernelGUI kernel(kernelArgc, args.argv(), nullptr, false);
    return RUN_ALL_TESTS();
}
