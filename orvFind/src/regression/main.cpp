// Runs a batch of the registered programs: "orvRegression <test file or name filter>". The
// kernel is a GUI kernel, so programs registered as GUI programs run in the batch too; without
// a platform named, it runs offscreen.

#include "main/OrvFindLibrary.h"

#include <orv/KernelGUI.h>
#include <orv/RegressionTests.h>

#include <QByteArray>

int main(int argc, char **argv, char **envp)
{
    orvFinder::registerLibrary();
    if (argc < 2)
        return orv::RegressionTests::execRegressionTests(argc, argv, envp);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    const QString target = QString::fromLocal8Bit(argv[1]);
    int count = argc;
    orv::KernelGUI kernel(count, argv, envp, false);
    return orv::RegressionTests::execRegressionTests(kernel, target);
}
