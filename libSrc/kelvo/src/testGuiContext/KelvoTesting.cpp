// The runner of GUI programs: from the GUI kernel to the exit code.
#include <orv/KelvoTesting.h>

#include "testGuiContext/StartFixes_p.h"

#include <orv/AppenderGui.h>
#include <orv/Config_XLogWindow.h>
#include <orv/DiaOrvState.h>
#include <orv/EventFilter.h>
#include <orv/ExitCodes.h>
#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/KernelGUI.h>
#include <orv/KernelGUIConfig.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/OrvVersion.h>
#include <orv/OrvaneEngine.h>
#include <orv/Platform.h>
#include <orv/TestContext.h>
#include <orv/XBox.h>
#include <orv/XCache.h>
#include <orv/XFileNotices.h>
#include <orv/XLogWindow.h>
#include <orv/XPanel.h>
#include <orv/XScheduler.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include <memory>
#include <vector>

namespace orv {

namespace {

// The mask for iniTestFramework where the configuration sets none: console runs, unknown commands,
// a missing Logger node or one without BitMask.
constexpr unsigned allLevels = 0x1FFE;

// The first child of that element type; a command or program name is never read as a path.
XNode *childOfType(XNode *node, const QString &type)
{
    // A null node is answered with null, so a lookup that failed can be passed on. Only direct
    // children are searched, and the first match wins.
    if (!node || type.isEmpty())
        return nullptr;
    for (XNode *child : node->children()) {
        if (child->isType(type))
            return child;
    }
    return nullptr;
}

// Unlike childOfType this needs a valid node, since a missing child is created below it. The new
// child belongs to the tree and is written when the tree is saved.
XNode *getCreateChild(XNode *node, const QString &type)
{
    XNode *child = childOfType(node, type);
    return child ? child : node->createNode(type, QString(), nullptr);
}

// The "cfg" key wins over the default path. Loading and saving both ask here, so they agree on the
// file.
QString configPath(const Kernel &kernel)
{
    if (kernel.hasKey(QStringLiteral("cfg")))
        return kernel.getString(QStringLiteral("cfg"), QString());
    return KelvoTesting::getAppConfigPath();
}

// The caller owns the tree and has to keep it alive as long as nodes from it are in use.
OrvaneEngine *requireRoot(const QString &path)
{
    OrvaneEngine *root = KelvoTesting::getCreateNodeConfig(path, QStringLiteral("mainFunction"));
    if (!root)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("orvaneEngine == NULL"));
    return root;
}

// Built anew for each save, so the date is the time of saving, in UTC.
QString configHeader()
{
    XCalendarUTC now;
    now.fromNow();
    return xprintF("Basic Configuration of Orvane Engine / $ \n",
                   QCoreApplication::applicationName())
        + QStringLiteral("Date:") + now.toString() + QStringLiteral(" (UTC)");
}

// The framework's style and debug settings, as a good end leaves them.
void writeFrameworkSettings(XNode *app)
{
    app->setBool(QStringLiteral("ORVDEBUG_EVENT"), XTools::isDebug());
    app->setBool(QStringLiteral("ORVDEBUG_DRAW_LAYOUT"), XPanel::atomicFlagDrawDebugRect.load());
    app->setString(QStringLiteral("ORVSTYLE"), KernelGUI::orvStyleNew());
}

// The failure is logged here; mainTest drops the result and goes on to its end notices and report.
bool saveTree(const XNode &root, const QString &path)
{
    if (KelvoTesting::saveConfigTree(root, path, configHeader()))
        return true;
    Logger::logFormatted<ERROR>("KelvoTesting::saveConfig, <<<$>>> not saved", path);
    return false;
}

// Runs from a timer once the event loop turns, and again after execTest for programs that never
// enter a loop. Without an active window the boxes have no parent.
void tellStartNotices()
{
    QWidget *parent = QApplication::activeWindow();
    XFileNotices::tellSetAside(parent);
    XFileNotices::tellSaveFailures(parent);
}

// Saves that failed at the end; after a request to end from outside nobody answers a box, the
// text goes to standard error then.
void tellEndNotices()
{
    if (!KernelGUIConfig::flagQuitBySignal) {
        XFileNotices::tellSaveFailures(nullptr);
        return;
    }
    const QString text = XFileNotices::saveFailuresText();
    if (text.isEmpty())
        return;
    // Standard error takes bytes, so the text is converted to the local encoding. The temporary
    // array lives until the call ends, which keeps the pointer valid.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    XFileNotices::reset();
}

bool askConfigurationInfo()
{
    const QString text = xprintF(
        "Your Configuration changed\nFile of config:\n\n$\n\nVersion of OrvaneEngine $\nBuild at $ "
        "$\n\nIf you restart program do you want to see this message again ?\n",
        configPath(Kernel::kernel()), OrvVersion::getVersion(), OrvVersion::getTimestamp_Date(),
        OrvVersion::getTimestamp_Time());
    return XBox::ask_yes_no(nullptr, QStringLiteral("Configuration Info"), text) == XBox::YES;
}

// Ends a run with either the full state report or the line with the running time. It has to run
// before Logger::quit, because it logs and reads the messages kept in memory.
void reportRun(KernelGUI &kernel, const QString &command, int result,
               unsigned long long startMicroseconds)
{
    const bool failed = result != 0;
    // "Always" beats "never". With neither set, result 3 brings the report and result 0 the time
    // line; with "never" alone, result 3 also gets just the time line.
    if (XTools::isShowOrvStateAlways() || (!XTools::isShowOrvStateNever() && failed)) {
        const StartTestParameter parameters = kernel.getStartTestParameter();
        if (failed)
            Logger::logFormatted<ERROR>("EXIT_ORV_ERROR $ - '$'", result,
                                        exitOrvErrorCodeToString(result));
        QStringList messages;
        QStringList errors;
        // Without a Logger node setupLogger adds no memory appender, and the report then has empty
        // message lists.
        if (AppenderLimitMemory *memory = Logger::getLogger().getAppenderLimitMemory()) {
            memory->getLogMessagesAsStrings(messages);
            memory->getLogErrorMessagesAsStrings(errors);
        }
        // Where nobody can answer a dialog the report is printed, so that a run never waits.
        if (XBox::isPrintedForm()) {
            Logger::printToCout(DiaOrvState::reportText(parameters, messages, errors, result));
            return;
        }
        DiaOrvState dialog;
        dialog.setInfos(parameters, messages, errors, result);
        dialog.resize(1000, 600);
        dialog.exec();
        return;
    }
    const QString stars(67, QLatin1Char('*'));
    Logger::logFormatted<TEST>(0, stars);
    Logger::logFormatted<TEST>("*** '$' executed in $ Seconds", command,
                               formatMicrosecond_as_Sec(getMicroseconds() - startMicroseconds));
    Logger::logFormatted<TEST>(0, stars);
}

// The run ends before the registered program: a command that is not registered.
int commandNotFound(KelvoTesting &framework, const QString &command)
{
    // The regular logger setup has not run at this point, so a console appender is added here
    // before the framework is initialised.
    framework.addLogAppender(new AppenderConsole(false));
    if (!framework.iniTestFramework(allLevels)) {
        Logger::printToCout("cannot ini test framework");
        return 1;
    }
    if (KernelGUIConfig::flagTesting)
        TestContextAdder::showTestsOrAll(4, command);
    // A box appears only in a plain GUI run; a test run gets the list above instead.
    if (!KernelGUIConfig::flagConsoleOnly && !KernelGUIConfig::flagTesting) {
        if (command.isEmpty())
            XBox::warn(nullptr, QStringLiteral("Test not defined"),
                       QStringLiteral("Test Method not defined"));
        else
            XBox::warn(nullptr, QStringLiteral("Test not found"),
                       xprintF("Test Method '$' not found", command));
    }
    Logger::logFormatted<DEBUG>();
    Logger::logFormatted<DEBUG>("main test '$'", KernelGUIConfig::mainMethod);
    // This path returns before the cleanup at the end of mainTest, so it has to stop the logger
    // itself.
    Logger::quit();
    return 1;
}

} // namespace

// Makes the program's node known to the kernel for as long as this object lives. It must be
// declared after the owner of the tree: locals are destroyed in reverse order, so the kernel's
// pointer is cleared before the tree is deleted, on early returns too.
class KelvoTesting::ProgramNode
{
public:
    ProgramNode(KernelGUI &kernel, OrvaneEngine *root)
        : kernel(kernel)
        , node(childOfType(root, QCoreApplication::applicationName()))
    {
        if (node)
            kernel.setNodeApp(node);
    }
    // If no node was found, the kernel was never changed and is left alone here.
    ~ProgramNode()
    {
        if (node)
            kernel.setNodeApp(nullptr);
    }
    // A copy's destructor would clear the kernel's node while the original is still in use.
    ProgramNode(const ProgramNode &) = delete;
    ProgramNode &operator=(const ProgramNode &) = delete;

    XNode *get() const { return node; }

private:
    KernelGUI &kernel;
    XNode *node;
};

// Prepares the arguments, creates the kernel and hands over to the console or the GUI run. The
// result is the exit code of the process.
int KelvoTesting::mainTest(int argc, char **argv, char **envp, bool askConfigInfo,
                           const QStringList &headerLines)
{
    // From here a default-constructed QLocale follows German rules whatever the system language
    // is, so 1234.5 is written as 1.234,5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::AnyCountry));
    // "/opt/tools/demo" gives "demo"; an empty or null argument list falls back to the application
    // name.
    const QString program = argc > 0 && argv && argv[0]
        ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()
        : application_name();
    // Qt's platform plugin would abort the process without a display.
    if (isDisplayMissing(argc, argv)) {
        std::fprintf(stderr, "%s\n", noDisplayLine(program).toLocal8Bit().constData());
        return 1;
    }
    // A first argument that is a key ("--file <dir>") names no program: the keys are the main
    // program's, which goes in as the command before them.
    const bool keyFirst = argc > 1 && argv && argv[1] && std::strncmp(argv[1], "--", 2) == 0
        && !KernelGUIConfig::mainMethod.isEmpty();
    // withCommand stores a pointer into this array, so it has to outlive the kernel and must not
    // be changed after the insert.
    const QByteArray command = KernelGUIConfig::mainMethod.toLocal8Bit();
    std::vector<char *> withCommand;
    if (keyFirst) {
        withCommand.assign(argv, argv + argc);
        // With the main program "start", the arguments {demo, --file, dir} become {demo, start,
        // --file, dir} and the count goes from 3 to 4.
        withCommand.insert(withCommand.begin() + 1, const_cast<char *>(command.constData()));
        // The closing null pointer keeps the usual form of argv and is not part of the count.
        withCommand.push_back(nullptr);
    }
    // The application object keeps a reference to the count and the arguments.
    int count = keyFirst ? argc + 1 : argc;
    char **args = keyFirst ? withCommand.data() : argv;
    // Declared after the count and the argument buffers, because the application object refers to
    // them until it is destroyed.
    std::unique_ptr<KernelGUI> kernel;
    {
        // The inner block ends the guard as soon as the kernel is constructed.
        PlatformStartGuard guard(program);
        kernel = std::make_unique<KernelGUI>(count, args, envp, false);
    }
    detail::restoreUserScaleFactor();
    getAppConfigPath(); // makes the program's data folder

    // A test run keeps the command from its arguments, unless they began with a key; then the main
    // program is the command there too.
    if (!KernelGUIConfig::flagTesting || keyFirst)
        kernel->setCommand(KernelGUIConfig::mainMethod);
    if (KernelGUIConfig::extraInitialization)
        KernelGUIConfig::extraInitialization(*kernel);

    int result = 0;
    if (KernelGUIConfig::flagConsoleOnly) {
        result = mainTestConsole(*kernel, false, headerLines);
    } else {
        KernelGUIConfig::flagLoggerExit = kernel->isBool(QStringLiteral("logExit"), false);
        KernelGUIConfig::flagLoggerApplicationQuit =
            kernel->isBool(QStringLiteral("logQuit"), false);
        result = mainTest(*kernel, askConfigInfo, headerLines);
        // The restart comes after the run has saved its configuration and stopped its logger, but
        // while the kernel still exists.
        if (Kernel::isRebootProgram())
            Kernel::rebootProgram();
    }
    kernel.reset();
    return result;
}

// The order matters: the configuration tree is loaded first, settings are taken from it, then the
// logger starts, the program runs, and a good end writes the tree back. Returns before setupLogger
// use plain console output, because no logger is ready.
int KelvoTesting::mainTest(KernelGUI &kernel, bool askConfigInfo, const QStringList &headerLines)
{
    // From here on an unattended run closes whatever box or window comes up.
    detail::armUnattendedClose();
    detail::endOnQuitSignals();
    // The configuration question is prepared and then dropped: it is never asked.
    std::function<bool()> &question = KernelGUIConfig::askShowConfigInfo;
    if (askConfigInfo && !question)
        question = askConfigurationInfo;
    question = nullptr;

    detail::setUtf8Locale();
    const QString path = configPath(kernel);
    // Windows keep their state in this tree for the whole run.
    const std::unique_ptr<OrvaneEngine> root(requireRoot(path));
    // Declared after the tree's owner, so the kernel lets go of the node before the tree is
    // deleted.
    const ProgramNode program(kernel, root.get());
    XNode *app = program.get();
    if (!app) {
        Logger::printToCout("node <XApplication> not found below root node");
        return 1;
    }

    if (KernelGUIConfig::lang_ini)
        KernelGUIConfig::lang_ini(kernel);
    kernel.setupXToolsDebugFlag();
    kernel.setupOrvStyle();
    kernel.setupDrawLayout();

    // A missing Cache node is created, with the cache enabled and 1300 MB as defaults. The values
    // in force at a good end are written back to it below.
    XNode *cache = getCreateChild(app, QStringLiteral("Cache"));
    XCache::set_cache_size_mb(cache->getUInt(QStringLiteral("sizeMB"), 1300));
    XCache::enable_cache(cache->isEnabled(true));

    // This node is only looked up, not created: without it, or without it being enabled, the fonts
    // stay as they are.
    XNode *fonts = childOfType(app, QStringLiteral("MonoFontEverywhere"));
    if (fonts && fonts->isEnabled(false))
        XTools::loadGUIFonts(fonts->getString(QStringLiteral("monoFont"), QString()),
                             fonts->getInt(QStringLiteral("size"), 0),
                             fonts->isBool(QStringLiteral("antialias"), false), {});

    KelvoTesting framework(kernel);
    // The callback can refuse the start: any value other than 0 ends the run and becomes the exit
    // code, so 7 is returned as 7.
    if (KernelGUIConfig::callBackBeforeTest) {
        if (const int refused = KernelGUIConfig::callBackBeforeTest(kernel)) {
            Logger::printToCout("KernelGUIConfig::callBackBeforeTest, problems");
            return refused;
        }
    }

    // Checked before setupLogger, because commandNotFound sets up an appender and the framework
    // itself.
    const QString command = kernel.getCommand();
    if (!hasTest(command))
        return commandNotFound(framework, command);
    if (!setupLogger(framework, childOfType(app, QStringLiteral("Logger")), headerLines))
        return 1;

    const QString title = xprintF("Orv Logger ( $ )", Kernel::theTestName());
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XTools::is_debug():$", XTools::isDebug());
    if (command == KernelGUIConfig::mainMethod)
        Logger::logFormatted<INFO>("main(...) => '$'", command);
    else
        Logger::logFormatted<INFO>("Start Test '$'", command);
    XLogWindow::setLogWinTitle(title);
    if (root->isReadConfigInfo() && KernelGUIConfig::askShowConfigInfo)
        root->setReadConfigInfo(KernelGUIConfig::askShowConfigInfo());
    kernel.startTools();

    // Once the program's loop runs, its window is up: the files the start could not read are
    // told then, in one box.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { tellStartNotices(); });
    // Taken after the setup and compared in reportRun, so the reported seconds leave out loading
    // but include saving and the notices at the end.
    const unsigned long long t0 = getMicroseconds();
    const int result = framework.execTest();
    tellStartNotices(); // a program without an event loop

    // After a failed run, or with flagSaveAtEnd off, this step is skipped and the settings in the
    // file stay as they were.
    if (result == 0 && KernelGUIConfig::flagSaveAtEnd) {
        writeFrameworkSettings(app);
        // Looked up again, because the program has run in between and a node pointer from the
        // start may no longer be valid.
        XNode *cacheNode = getCreateChild(app, QStringLiteral("Cache"));
        cacheNode->setEnabled(XCache::is_cache_enabled());
        cacheNode->setUInt(QStringLiteral("sizeMB"), XCache::cache_size_mb());
        saveTree(*root, path);
    }
    // Comes after saveTree, so that a failure of this last save is reported too.
    tellEndNotices();
    reportRun(kernel, command, result, t0);

    TestContextAdder::deleteAll();
    xSleep(1000);
    // The logger stops last, since the steps before it may still write messages.
    Logger::quit();
    return result;
}

// The run without windows: it loads the same tree but does not write settings back at the end. The
// two unnamed parameters are ignored, so header lines have no effect here.
int KelvoTesting::mainTestConsole(KernelGUI &kernel, bool, const QStringList &)
{
    // Taken at the very start, so the reported time includes loading the configuration, unlike in
    // the GUI run.
    const unsigned long long t0 = getMicroseconds();
    detail::setUtf8Locale();
    const QString path = configPath(kernel);
    const std::unique_ptr<OrvaneEngine> root(requireRoot(path));
    const ProgramNode program(kernel, root.get());
    if (!program.get()) {
        Logger::printToCout(xprintF("KelvoTesting::mainTest, node <$> not found below root node",
                                    QCoreApplication::applicationName()));
        Logger::printToCout(xprintF("Corrupted config '$'", path));
        Logger::printToCout("Delete the file and restart again please!");
        return 1;
    }
    KelvoTesting framework(kernel);

    const QString command = kernel.getCommand();
    // A missing and an unknown command end the same way: the registered programs are listed and
    // the exit code is 1.
    if (!kernel.hasCommand() || !hasTest(command)) {
        framework.addLogAppender(new AppenderConsole(false));
        if (!framework.iniTestFramework(allLevels))
            return 1;
        TestContextAdder::showTestsOrAll(4, kernel.hasCommand() ? command : QString());
        Logger::quit();
        return 1;
    }
    framework.addLogAppender(new AppenderConsole(true));
    if (!framework.iniTestFramework(allLevels))
        return 1;

    const QString dashes(41, QLatin1Char('-'));
    Logger::logFormatted<TEST>("executing test '$'", command);
    Logger::logFormatted<TEST>();
    Logger::logFormatted<TEST>("$$$", dashes, QString(), dashes);
    const int result = framework.execTest();
    const QString stars(54, QLatin1Char('*'));
    Logger::logFormatted<TEST>(0, QString(82, QLatin1Char('-')));
    Logger::logFormatted<TEST>();
    Logger::logFormatted<TEST>(0, stars);
    Logger::logFormatted<TEST>("*** '$', result:$, executed in $ sec", command, result,
                               formatMicrosecond_as_Sec(getMicroseconds() - t0));
    Logger::logFormatted<TEST>(0, stars);
    // The line above carries the result of every run; the error lines with the code's text are
    // added only for a failure.
    if (result != 0) {
        Logger::logFormatted<ERROR>();
        Logger::logFormatted<ERROR>("EXIT_ORV_ERROR $ - '$'", result,
                                    exitOrvErrorCodeToString(result));
    }
    TestContextAdder::deleteAll();
    Logger::quit();
    return result;
}

// Adds the appenders, initialises the framework with the level mask, then applies event filter,
// header lines and log window settings. It returns false only when iniTestFramework fails.
bool KelvoTesting::setupLogger(KelvoTesting &framework, XNode *loggerNode,
                               const QStringList &headerLines)
{
    if (!loggerNode) {
        Logger::printToCout("<Logger> Tag not found, set console output, all levels");
        framework.addLogAppender(new AppenderConsole(true));
        if (!framework.iniTestFramework(allLevels))
            return false;
    } else {
        framework.addLogAppender(createAppenderGui());
        // The element's presence alone switches the terminal on; its enabled state is not read,
        // unlike that of AppenderFile below.
        if (childOfType(loggerNode, QStringLiteral("AppenderTerminal")))
            framework.addLogAppender(new AppenderConsole(true));
        else
            hideWindowsConsole();
        // reportRun takes the messages for the state report from this appender.
        framework.addLogAppender(new AppenderLimitMemory(10, 100, 10));
        XNode *fileNode = childOfType(loggerNode, QStringLiteral("AppenderFile"));
        if (fileNode && fileNode->isEnabled(false)) {
            const QString dir = fileNode->getString(QStringLiteral("dir"), QString());
            const QString file = fileNode->getString(QStringLiteral("file"), QString());
            const unsigned long long maxLen = fileNode->getULong(QStringLiteral("maxLen"), 0);
            // A log file that cannot be set up does not stop the start. The message goes to the
            // console because the framework is not initialised yet.
            if (AppenderFile *appender = AppenderFile::createAppenderFile(dir, file, maxLen))
                framework.addLogAppender(appender);
            else
                Logger::printToCout(xprintF("Problems with Logfile, dir '$', file: '$', maxLen:$",
                                            dir, file, maxLen));
        }
        // The attribute is checked first, so that a missing mask means all levels.
        const unsigned mask = loggerNode->hasAttribute(QStringLiteral("BitMask"))
            ? loggerNode->getUInt(QStringLiteral("BitMask"), allLevels)
            : allLevels;
        if (!framework.iniTestFramework(mask))
            return false;
    }
    // The cast gives null when the running kernel is not a GUI kernel. The event filter is skipped
    // then, while the tool nodes further down need the kernel.
    auto *kernel = dynamic_cast<KernelGUI *>(&Kernel::kernel());
    if (loggerNode) {
        if (XNode *events = childOfType(loggerNode, QStringLiteral("QEventsDebug"))) {
            XFilterQEvents filter;
            filter.fromNode(events);
            if (kernel)
                kernel->event_filter().set_what_you_see(filter);
        }
    }
    for (const QString &line : headerLines)
        Logger::addHeaderString(line);
    if (!kernel)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("kernel == NULL"));
    // The tool nodes hang below the command's node; without a command there is none.
    XNode *xtools = kernel->hasCommand() ? kernel->getCreateNodeXTools(QString()) : nullptr;
    if (xtools) {
        XNode *gui = childOfType(xtools, QStringLiteral("AppenderGUI"));
        // The first run creates the node with default window settings. Later runs find it and keep
        // what is stored, and both go through fromNode.
        if (!gui) {
            gui = xtools->createNode(QStringLiteral("AppenderGUI"), QString(), nullptr);
            gui->setEnabled(true);
            Config_XLogWindow().toXNode(
                gui->createNode(QStringLiteral("LogWindow"), QString(), nullptr));
        }
        XLogWindow::fromNode(gui);
    }
    return true;
}

// Loads a separate copy of the tree from the configuration path, changes only the framework
// settings and writes it back. Changes made in the running tree are not included;
// saveRunningConfig is for those.
bool KelvoTesting::saveConfig()
{
    KernelGUI &kernel = KernelGUI::kernelGui();
    const QString path = configPath(kernel);
    const std::unique_ptr<OrvaneEngine> root(requireRoot(path));
    XNode *app = childOfType(root.get(), QCoreApplication::applicationName());
    if (!app) {
        Logger::printToCout("node <XApplication> not found below root node");
        return false;
    }
    writeFrameworkSettings(app);
    return saveTree(*root, path);
}

// Saves the tree the kernel is running with, including changes made since the start. The tree
// stays with its owner, so nothing is deleted here.
bool KelvoTesting::saveRunningConfig()
{
    KernelGUI &kernel = KernelGUI::kernelGui();
    OrvaneEngine *root = kernel.getNodeRoot();
    // Without a running tree, or without the program's node in it, nothing is written and the
    // result is false.
    XNode *app = root ? childOfType(root, QCoreApplication::applicationName()) : nullptr;
    if (!app) {
        Logger::logFormatted<ERROR>("KelvoTesting::saveRunningConfig, no configuration runs");
        return false;
    }
    writeFrameworkSettings(app);
    const QString file = root->getFile();
    // The tree's own file comes first, so it goes back to where it belongs; the configured path is
    // used only when it names none.
    return saveTree(*root, file.isEmpty() ? configPath(kernel) : file);
}

} // namespace orv
