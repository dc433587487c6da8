// main() of the tests on a display: the framework's GUI kernel is the application, so that work
// posted to the GUI thread runs; the user's folders are a temporary folder for the whole run.
#include <orv/KernelGUI.h>

#include <QByteArray>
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
    orv::KernelGUI kernel(argc, argv, nullptr, false);
    return RUN_ALL_TESTS();
}
