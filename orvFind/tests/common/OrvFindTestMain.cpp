// main() of the application's test areas: one application object, offscreen, and the user's
// folders (home, configuration, data, cache) in a temporary folder, so no test touches the real
// user's files.
#include <orv/KernelEvents.h>

#include <QApplication>
#include <QTemporaryDir>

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
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/orvfind-home-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QByteArray path = home.path().toUtf8();
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/config");
    qputenv("XDG_DATA_HOME", path + "/data");
    qputenv("XDG_CACHE_HOME", path + "/cache");
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
