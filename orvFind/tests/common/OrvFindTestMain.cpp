// main() of the application's test areas: one application object, offscreen, and the user's
// folders (home, configuration, data, cache) in a temporary folder, so no test touches the real
// user's files.
#include "UserFolders.h"

#include <orv/KernelEvents.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Runs the framework's events posted to the GUI thread, as the framework's kernels do.
class TestApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        orv::KernelEvents::filterOrvEvents(receiver, event);
        return QApplication::notify(receiver, event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    TestHome home;
    if (!home.isValid())
        return 2;
    useTestUserFolders(home.path());
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
