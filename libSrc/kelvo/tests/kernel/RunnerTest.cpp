/*
 * Checks the steps a test runner takes around a run: setting up the logger from its node and
 * saving the configuration. Each case builds a kernel whose program node comes from a file, lets
 * KelvoTesting act on it and then looks at the static logger, the log window or the saved XML. The
 * logger cases end with Logger::quit(), because the outputs belong to the process and not to the
 * case.
 */
#include "FreshLogger.h"
#include "KernelFixture.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <orv/FileTools.h>
#include <orv/KelvoTesting.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/OrvaneEngine.h>
#include <orv/XLogWindow.h>
#include <orv/XNode.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using orv::KelvoTesting;
using orv::Logger;
using orv::OrvaneEngine;
using orv::XNode;
using orvtest::TestDir;

namespace {

// The value itself is not used; initialising it installs the hook before the tests run.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// A kernel whose program node comes from a configuration file in a folder of its own.
struct RunnerRun
{
    // The comma expression sets the application name before the kernel is built. This works
    // because run is declared ahead of root and so is initialised first.
    explicit RunnerRun(std::initializer_list<const char *> args)
        : run((orv::set_application_name("runtest"), args))
    {
        root.reset(KelvoTesting::getCreateNodeConfig(file(), QString()));
        run.kernel.setNodeApp(root->query(QStringLiteral("runtest")));
    }
    // root is destroyed before the kernel, so the kernel must drop its node here.
    ~RunnerRun() { run.kernel.setNodeApp(nullptr); }
    static QString file() { return dir().file(QStringLiteral("runtest-config.xml")); }
    // One folder serves all the runs of the process, so a file written by one case is still there
    // for the next.
    static TestDir &dir()
    {
        static TestDir d;
        return d;
    }

    orvtest::KernelRun run;
    std::unique_ptr<OrvaneEngine> root;
};

} // namespace

struct LoggerRow
{
    const char *what;
    const char *xml; // the logger node, or null for none
    bool gui, console;
    unsigned mask;
};

// One row per case: the logger keeps its outputs for the process.
class RunnerLogger : public ::testing::TestWithParam<LoggerRow>
{
};

TEST_P(RunnerLogger, TheLoggerNodeChoosesTheOutputsAndTheMask)
{
    const LoggerRow &row = GetParam();
    RunnerRun r({"runtest", "run.cmd"});
    KelvoTesting framework(r.run.kernel);
    std::unique_ptr<XNode> node;
    if (row.xml) {
        // Each row with XML writes the same file name anew, so the node parsed is the row's own.
        const QString path = RunnerRun::dir().createFile("logger.xml", row.xml);
        node.reset(XNode::parseFile(path));
        ASSERT_TRUE(node);
    }
    testing::internal::CaptureStdout();
    ASSERT_TRUE(KelvoTesting::setupLogger(framework, node.get(), {}));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Logger::getLogger().hasAppenderGUI(), row.gui);
    EXPECT_EQ(Logger::getLogger().hasAppenderConsole(), row.console);
    // 0x1FFE is 8190, that is bits 1 to 12. It is expected when no mask is given, while an
    // explicit 0 is kept and not taken for a missing value.
    EXPECT_EQ(Logger::getLogLevel(), row.mask);
    // The log window's settings wait below the tools node; the window is built from them,
    // hidden, and "enabled" records that.
    XNode *gui = r.run.kernel.getCreateNodeXTools(QString())->query("AppenderGUI");
    ASSERT_NE(gui, nullptr);
    EXPECT_FALSE(gui->isEnabled(true));
    EXPECT_NE(gui->query("LogWindow"), nullptr);
    orv::XLogWindow *window = orv::XLogWindow::get_LogWindow();
    EXPECT_EQ(window != nullptr, row.gui);
    if (window) {
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->size(), QSize(800, 600));
    }
    // Deleting null does nothing, so the rows without a window need no branch.
    delete window;
    Logger::quit();
}

// Without a node only the console is used, while an empty node gives the window but no console.
// The row's name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Nodes, RunnerLogger,
    ::testing::Values(LoggerRow {"NoNodeConsoleAllLevels", nullptr, false, true, 0x1FFE},
                      LoggerRow {"NoChildrenWindowAndMemoryOnly", "<Logger/>", true, false, 0x1FFE},
                      LoggerRow {"AMaskOfZeroStaysZero", "<Logger BitMask=\"0\"/>", true, false, 0},
                      LoggerRow {"TerminalChild",
                                 "<Logger BitMask=\"8190\"><AppenderTerminal/></Logger>", true,
                                 true, 8190}),
    [](const ::testing::TestParamInfo<LoggerRow> &info) { return std::string(info.param.what); });

TEST(Runner, AFileOutputThatCannotBeMadeIsSaidAndTheRunGoesOn)
{
    RunnerRun r({"runtest", "run.cmd"});
    KelvoTesting framework(r.run.kernel);
    // "plain" is created as a file, so no folder "logs" can be made below it and the file output
    // has to fail.
    const QString blocked = RunnerRun::dir().createFile("plain") + "/logs";
    const QString xml = "<Logger><AppenderFile enabled=\"true\" dir=\"" + blocked
        + "\" file=\"log.txt\"/></Logger>";
    std::unique_ptr<XNode> node(
        XNode::parseFile(RunnerRun::dir().createFile("file-logger.xml", xml.toUtf8())));
    ASSERT_TRUE(node);
    testing::internal::CaptureStdout();
    // The failure is reported on the standard output, yet the set-up still returns true.
    EXPECT_TRUE(KelvoTesting::setupLogger(framework, node.get(), {}));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Problems with Logfile, dir '" + blocked.toStdString()), std::string::npos)
        << out;
    EXPECT_FALSE(Logger::getLogger().hasAppenderFile());
    Logger::quit();
}

TEST(Runner, SaveConfigWritesTheStyleAndDebugSettingsIntoTheFile)
{
    // --cfg names the same file the program node was loaded from, so the saved result can be read
    // back from there.
    RunnerRun r({"runtest", "cmd", "--cfg", RunnerRun::file().toUtf8().constData()});
    orv::KernelGUI::setOrvStyleNewDark();
    EXPECT_TRUE(KelvoTesting::saveConfig());
    const orvtest::XmlElement root = orvtest::readXml(TestDir::readAll(RunnerRun::file()));
    const orvtest::XmlElement *app = root.child("runtest");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->attr("ORVSTYLE"), "dark");
    // The debug setting is written out as "false" and not left out when it is off.
    EXPECT_EQ(app->attr("ORVDEBUG_EVENT"), "false");
    // The style for the next start is static, so it is cleared for later cases.
    orv::KernelGUI::setOrvStyleNew(QString());
}
