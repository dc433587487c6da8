/*
 * Drives the GUI kernel: where style and debug settings come from, how key events and work from
 * other threads reach the GUI thread, which nodes are made below the program node and how the font
 * scale is stored. The cases share process-wide state such as the application name, the
 * environment and the style. A case that needs nodes therefore names the application first, builds
 * a kernel, hands it a node of a configuration tree and sets that node to null again before the
 * tree is freed.
 */
#include "GuiTestSupport.h"
#include "KernelFixture.h"
#include "LogRecorder.h"
#include "QtPrinters.h"

#include <orv/FileTools.h>
#include <orv/KelvoTesting.h>
#include <orv/OrvaneEngine.h>
#include <orv/XPanel.h>
#include <orv/XTools.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

using orv::KelvoTesting;
using orv::KernelGUI;
using orv::OrvaneEngine;
using orv::XTools;
using orvtest::KernelRun;
using orvtest::processFor;
using orvtest::processUntil;

namespace {

// A null value removes the variable instead of setting it empty, so a row without an environment
// setting cannot inherit the one the row before it left behind.
void setEnv(const char *name, const char *value)
{
    if (value)
        qputenv(name, value);
    else
        qunsetenv(name);
}

// The caller owns the tree. Nodes found in it by query are only borrowed, so the tree has to live
// for as long as a kernel holds one of them.
std::unique_ptr<OrvaneEngine> defaultTree()
{
    return std::unique_ptr<OrvaneEngine>(
        KelvoTesting::createDefaultConfig(QStringLiteral("/tmp/x")));
}

} // namespace

// Each row fills up to three sources, runs the three setup calls and compares the static results.
// The command line wins over the node, and the node over the environment.
TEST(KernelGUI, SettingsComeFromTheCommandLineThenTheNodeThenTheEnvironment)
{
    orv::set_application_name("prec");
    struct Case
    {
        const char *what;
        const char *envStyle;
        const char *envDebug; // also the layout flag's variable
        const char *nodeStyle;
        const char *nodeDebug; // also the layout flag's attribute
        std::vector<const char *> args;
        QString style;
        bool debug;
        bool layout;
    };
    // An invalid style acts differently by source. "blue" on the command line discards the
    // environment's "dark", so the result is empty unless the node names a valid style; "blue" in
    // the node leaves the environment's "dark" standing.
    const Case cases[] = {
        {"the node over the environment",
         "dark",
         "1",
         "standard",
         "false",
         {},
         "standard",
         false,
         false},
        {"the command line over the node",
         "dark",
         "1",
         "standard",
         "false",
         {"--ORVSTYLE", "dark", "--ORVDEBUG_EVENT", "on", "--ORVDEBUG_DRAW_LAYOUT", "1"},
         "dark",
         true,
         true},
        {"the environment alone", "dark", "True", nullptr, nullptr, {}, "dark", true, true},
        {"an invalid command-line style lets the node decide",
         nullptr,
         nullptr,
         "standard",
         nullptr,
         {"--ORVSTYLE", "blue"},
         "standard",
         false,
         false},
        {"an invalid command-line style empties the environment's",
         "dark",
         nullptr,
         nullptr,
         nullptr,
         {"--ORVSTYLE", "blue"},
         "",
         false,
         false},
        {"an invalid node style keeps the environment's",
         "dark",
         "yes",
         "blue",
         nullptr,
         {},
         "dark",
         false,
         false},
        {"a command-line flag off over a node flag on",
         nullptr,
         nullptr,
         nullptr,
         "true",
         {"--ORVDEBUG_EVENT", "off", "--ORVDEBUG_DRAW_LAYOUT", "false"},
         "",
         false,
         false},
        {"a node flag on over an environment flag off",
         nullptr,
         "0",
         nullptr,
         "true",
         {},
         "",
         true,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setEnv("ORVSTYLE", c.envStyle);
        setEnv("ORVDEBUG_EVENT", c.envDebug);
        setEnv("ORVDEBUG_DRAW_LAYOUT", c.envDebug);
        orvtest::Argv argv({"prec", "app"});
        for (const char *a : c.args)
            argv.bytes.emplace_back(a);
        // The pointers are rebuilt only after the last append, because the list made by the
        // constructor does not hold the strings added since. The closing null gives it the form of
        // main's vector again.
        argv.ptrs.clear();
        for (QByteArray &b : argv.bytes)
            argv.ptrs.push_back(b.data());
        argv.ptrs.push_back(nullptr);
        // Both argc and argv are declared before the kernel and so are destroyed after it, as the
        // kernel needs its arguments for its whole life.
        int argc = argv.argc();
        orvtest::TestKernel kernel(argc, argv.argv(), nullptr, false);
        const QString file = KelvoTesting::getAppConfigPath();

        // The node's settings as a former run wrote them, read back from the file.
        {
            // The inner block frees this tree before the file is read again, so the kernel is
            // tested on what was really saved and not on nodes still in memory.
            std::unique_ptr<OrvaneEngine> tree(KelvoTesting::getCreateNodeConfig(file, QString()));
            orv::XNode *app = tree->query(QStringLiteral("prec"));
            app->removeAttrib(QStringLiteral("ORVSTYLE"));
            // The file may still hold what an earlier row saved. A row whose node value is null
            // relies on the attribute being absent, not merely empty.
            for (const char *key : {"ORVSTYLE", "ORVDEBUG_EVENT", "ORVDEBUG_DRAW_LAYOUT"})
                app->removeAttrib(QLatin1String(key));
            if (c.nodeStyle)
                app->setString(QStringLiteral("ORVSTYLE"), QLatin1String(c.nodeStyle));
            if (c.nodeDebug) {
                app->setString(QStringLiteral("ORVDEBUG_EVENT"), QLatin1String(c.nodeDebug));
                app->setString(QStringLiteral("ORVDEBUG_DRAW_LAYOUT"), QLatin1String(c.nodeDebug));
            }
            ASSERT_TRUE(KelvoTesting::saveConfigTree(*tree, file, QString()));
        }
        std::unique_ptr<OrvaneEngine> tree(KelvoTesting::getCreateNodeConfig(file, QString()));
        // The node has to be in place before the setup calls, since they weigh its attributes
        // against the command line and the environment.
        kernel.setNodeApp(tree->query(QStringLiteral("prec")));
        kernel.setupXToolsDebugFlag();
        kernel.setupOrvStyle();
        kernel.setupDrawLayout();
        EXPECT_EQ(KernelGUI::orvStyle(), c.style);
        EXPECT_EQ(KernelGUI::orvStyleNew(), c.style) << "the next start keeps the style";
        EXPECT_EQ(XTools::isDebug(), c.debug);
        EXPECT_EQ(orv::XPanel::atomicFlagDrawDebugRect.load(), c.layout);
        if (c.layout) {
            // The colour follows the style: the dark rows expect white frames, while the last row,
            // with the layout flag on and an empty style, expects black ones.
            EXPECT_EQ(orv::XPanel::colFrameDebug,
                      c.style == "dark" ? QColor(Qt::white) : QColor(Qt::black))
                << "frames stand out against the style";
        }
        // The tree is declared after the kernel and so is destroyed first; without this the kernel
        // would be left with a pointer to a freed node.
        kernel.setNodeApp(nullptr);
    }
    // The environment outlives the case, and the values of the last row would otherwise reach the
    // kernels of later cases.
    for (const char *name : {"ORVSTYLE", "ORVDEBUG_EVENT", "ORVDEBUG_DRAW_LAYOUT"})
        qunsetenv(name);
}

TEST(KernelGUI, TheDarkStyleIsFusionWithTheDarkSheet)
{
    orv::set_application_name("dark");
    // The style is given on the command line, the strongest source, so the result does not depend
    // on what the default tree or the environment says.
    KernelRun run({"dark", "app", "--ORVSTYLE", "dark"});
    const std::unique_ptr<OrvaneEngine> tree = defaultTree();
    run.kernel.setNodeApp(tree->query(QStringLiteral("dark")));
    run.kernel.setupOrvStyle();
    EXPECT_TRUE(KernelGUI::isOrvStyleDark());
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    {
        QWidget w;
        w.resize(60, 40);
        // grab() renders the widget without showing it. The point (30, 20) is the middle of the 60
        // x 40 widget, away from any border the sheet might draw.
        const QImage image = w.grab().toImage();
        EXPECT_EQ(image.pixelColor(30, 20), QColor("#19232D")) << "the sheet's window colour";
    }
    qApp->setStyleSheet(QString()); // the style under the sheet shows without it
    EXPECT_EQ(QApplication::style()->objectName().toLower(), "fusion");
    run.kernel.setNodeApp(nullptr);
}

TEST(KernelGUI, KeyEventsReachTheListsOncePerBatch)
{
    KernelRun run({"keys"});
    int pressed = 0;
    int released = 0;
    // Starts true and is only ever and-ed, so a single call from another thread turns it false for
    // good.
    bool inGuiThread = true;
    const auto main = std::this_thread::get_id();
    run.kernel.listenerKeysPressed += [&] {
        ++pressed;
        inGuiThread = inGuiThread && std::this_thread::get_id() == main;
    };
    run.kernel.listenerKeysReleased += [&] {
        ++released;
    };

    QWidget w;
    // sendEvent delivers before it returns and no event loop runs between the presses, so all ten
    // fall into one batch. The modifier is already known here, while the notification is still
    // pending.
    for (int i = 0; i < 10; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&w, &press);
    }
    EXPECT_EQ(KernelGUI::modifier(), unsigned(Qt::ShiftModifier));
    EXPECT_EQ(pressed, 0) << "notified after the batch, not per key";
    ASSERT_TRUE(processUntil([&] { return pressed > 0; }));
    // The first notification has arrived by now; the further wait gives a second, unwanted one the
    // time to show up.
    processFor(50);
    EXPECT_EQ(pressed, 1) << "ten presses within the batch give one notification";
    EXPECT_TRUE(inGuiThread);

    // The modifier is taken from the event itself, so a release that carries none brings the value
    // back to 0.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &release);
    EXPECT_EQ(KernelGUI::modifier(), 0u);
    ASSERT_TRUE(processUntil([&] { return released > 0; }));

    // The modifier is recorded even for a receiver that is no widget; only the notification
    // depends on the kind of receiver. Hence Control is seen below while the count stays at 1.
    QObject notAWidget;
    QKeyEvent control(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
    QCoreApplication::sendEvent(&notAWidget, &control);
    EXPECT_EQ(KernelGUI::modifier(), unsigned(Qt::ControlModifier));
    processFor(50);
    EXPECT_EQ(pressed, 1) << "a key on an object that is no widget notifies nobody";
}

TEST(KernelGUI, WorkFromAWorkerRunsInTheGuiThread)
{
    KernelRun run({"gui"});
    const auto main = std::this_thread::get_id();
    bool now = false;
    // The lambda may set a local by reference and be checked at once, because this call does not
    // go through the event loop.
    XTools::run_in_gui_thread([&] { now = true; }, 0);
    EXPECT_TRUE(now) << "delay 0 in the GUI thread runs before the call returns";

    std::atomic<int> ran {0};
    std::atomic<bool> allInMain {true};
    std::atomic<bool> returned {false};
    std::thread worker([&] {
        // From a worker even delay 0 is queued, unlike the same call in the GUI thread above, so
        // both delays are tried.
        for (unsigned delay : {0u, 200u}) {
            XTools::run_in_gui_thread(
                [&] {
                    // This runs after the worker has ended. It therefore uses only variables of
                    // the case itself and not the loop's delay, which is gone by then.
                    allInMain = allInMain && std::this_thread::get_id() == main;
                    ++ran;
                },
                delay);
        }
        returned = true;
    });
    // Joining before any event is processed is the point of the check: if the call waited for the
    // GUI thread, which is blocked here, this would hang.
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(ran.load(), 0) << "the worker never waits for the call";
    ASSERT_TRUE(processUntil([&] { return ran.load() == 2; }));
    EXPECT_TRUE(allInMain);
}

TEST(KernelGUI, NodesBelowTheProgramNode)
{
    orv::set_application_name("nodes");
    KernelRun run({"nodes", "my.test"});
    const std::unique_ptr<OrvaneEngine> tree = defaultTree();
    orv::XNode *app = tree->query(QStringLiteral("nodes"));
    run.kernel.setNodeApp(app);
    EXPECT_EQ(run.kernel.getNodeRoot(), tree.get());
    EXPECT_TRUE(run.kernel.getNodeLogger()->isType(QStringLiteral("Logger")));
    // getNodeTest only looks and gives null for a missing node; getCreateNodeTest below makes it,
    // and after that both return the same node.
    EXPECT_EQ(run.kernel.getNodeTest(QStringLiteral("win")), nullptr);

    orv::XNode *test = run.kernel.getCreateNodeTest(QStringLiteral("win"));
    // The type is built from the command and the key: "my.test" and "win" give "my-test-win", with
    // the dot turned into a dash.
    EXPECT_EQ(test->getType(), "my-test-win");
    EXPECT_EQ(test->parent()->getType(), "Testing");
    EXPECT_EQ(run.kernel.getNodeTest(QStringLiteral("win")), test);
    EXPECT_TRUE(run.kernel.getCreateNodeApplication()->isType(QStringLiteral("Application")));

    orv::XNode *xtools = run.kernel.getCreateNodeXTools(QString());
    // A tools node with one disabled child is the smallest tree that the clean-up has to remove
    // from the bottom up: first the child, then the parent left empty by it.
    xtools->createNode(QStringLiteral("AppenderGUI"), QString(), nullptr)->setEnabled(false);
    ASSERT_TRUE(run.kernel.hasNodeTools(QString()));
    run.kernel.checkRemoveEmptyToolsNode();
    EXPECT_FALSE(run.kernel.hasNodeTools(QString()))
        << "a tool node switched off goes, and the empty XTools node with it";

    EXPECT_EQ(KernelGUI::app_state_as_toString(Qt::ApplicationInactive), "INACTIVE");
    EXPECT_EQ(KernelGUI::app_state_as_toString(Qt::ApplicationActive), "ACTIVE");
    // A state without a name of its own gives an empty string, not an error.
    EXPECT_EQ(KernelGUI::app_state_as_toString(Qt::ApplicationSuspended), "");
    run.kernel.setNodeApp(nullptr);
}

TEST(KernelGUI, NodesOfAProgramWithoutCommand)
{
    orv::set_application_name("nocmd");
    // Only the program name is passed, so there is no command from which the type of the test node
    // could be formed.
    KernelRun run({"nocmd"});
    ASSERT_TRUE(run.kernel.testName().isEmpty());
    const std::unique_ptr<OrvaneEngine> tree = defaultTree();
    run.kernel.setNodeApp(tree->query(QStringLiteral("nocmd")));
    // The capture has to begin before the first lookup, as the front line checked below is the one
    // which that lookup logs.
    orvtest::LogCapture log;
    orv::XNode *test = run.kernel.getCreateNodeTest(QString());
    ASSERT_NE(test, nullptr);
    // The fallback type "XNode" takes the place of the command, so a key is appended in the usual
    // way and "win" gives "XNode-win" further down.
    EXPECT_EQ(test->getType(), "XNode");
    EXPECT_EQ(run.kernel.getNodeTest(QString()), test);
    orv::XNode *xtools = run.kernel.getCreateNodeXTools(QString());
    ASSERT_NE(xtools, nullptr);
    EXPECT_EQ(xtools->parent(), test);
    EXPECT_EQ(run.kernel.getCreateNodeTest(QStringLiteral("win"))->getType(), "XNode-win");
    const std::vector<std::string> lines = log.stop("KernelGUI::testKey");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "KernelGUI::testKey, no command, node 'XNode' used");
    // The word can carry other bits as well, so it is masked before the comparison.
    for (const orvtest::LogRecorder::Line &l : log.recorder->withPrefix("KernelGUI::testKey"))
        EXPECT_EQ(l.word & orv::ERROR, unsigned(orv::ERROR));
    run.kernel.setNodeApp(nullptr);
}

TEST(KernelGUI, FontScaleOfTheRunningRoot)
{
    orv::set_application_name("font");
    KernelRun run({"font"});
    const std::unique_ptr<OrvaneEngine> tree = defaultTree();
    run.kernel.setNodeApp(tree->query(QStringLiteral("font")));
    // The range ends at 300, which is kept. The neighbours outside it, 99 and 301, are not clamped
    // to the nearest limit but stored as 100.
    const struct
    {
        int percent;
        int stored;
    } percents[] = {{99, 100}, {301, 100}, {300, 300}, {125, 125}};
    for (const auto &p : percents) {
        OrvaneEngine::setFontScale(p.percent);
        EXPECT_EQ(OrvaneEngine::getFontScale(), p.stored) << p.percent;
    }
    OrvaneEngine::setFontScaleFactor(1.255);
    EXPECT_EQ(OrvaneEngine::getFontScale(), 125);
    // In binary floating point 1.15 * 100 comes out just below 115, so simply cutting off the
    // fraction would store 114.
    OrvaneEngine::setFontScaleFactor(1.15);
    EXPECT_EQ(OrvaneEngine::getFontScale(), 115) << "1.15 is no 114 percent";
    // Unlike setFontScale, which stores 100 for a value out of range, the factor version leaves
    // the old value alone, so 115 is still there and reads back as 1.15.
    OrvaneEngine::setFontScaleFactor(3.5);
    EXPECT_EQ(OrvaneEngine::getFontScale(), 115) << "out of range: nothing stored";
    EXPECT_DOUBLE_EQ(OrvaneEngine::getFontScaleFactor(), 1.15);
    run.kernel.setNodeApp(nullptr);
}
