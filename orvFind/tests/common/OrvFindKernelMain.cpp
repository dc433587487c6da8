// main() of the application's test areas that need the GUI kernel: one kernel for the whole
// executable with its configuration file read as a program start reads it, the user's folders
// (home, configuration, data, cache) in a temporary folder, offscreen.
#include "BeforeApplication.h"
#include "UserFolders.h"

#include <orv/FileTools.h>
#include <orv/KelvoTesting.h>
#include <orv/KernelGUI.h>
#include <orv/OrvaneEngine.h>

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The program node stays protected in the kernel; the test start sets it as the runner does.
struct TestKernel : orv::KernelGUI
{
    using KernelGUI::KernelGUI;
    using KernelGUI::setNodeApp;
};

} // namespace

int main(int argc, char **argv)
{
    TestHome home;
    if (!home.isValid())
        return 2;
    useTestUserFolders(home.path());
    ::testing::InitGoogleTest(&argc, argv);
    for (orvtest::BeforeApplication step : orvtest::beforeApplication())
        step();

    TestKernel kernel(argc, argv, nullptr, false);
    const QString file = home.path() + "/data/orvFind/" + orv::application_name() + "-config.xml";
    std::unique_ptr<orv::OrvaneEngine> config(
        orv::KelvoTesting::getCreateNodeConfig(file, QString()));
    if (!config)
        return 3;
    kernel.setNodeApp(config->query(orv::application_name()));
    const int result = RUN_ALL_TESTS();
    kernel.setNodeApp(nullptr);
    return result;
}
