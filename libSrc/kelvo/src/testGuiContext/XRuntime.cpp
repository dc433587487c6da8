/*
 * Takes a graphical program from its command line to its main method. Both forms of runStandard
 * check for a display first and end in the same steps: initialise the single XRuntime, answer a
 * help request, or run the main method. The form with plain arguments also prepares the
 * configuration folder, loads the settings and exports the scale factor, all before Qt's
 * application object is made. Flags read from the environment are shared through KernelGUIConfig.
 */
#include <orv/XRuntime.h>

#include "testGuiContext/StartFixes_p.h"

#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/KelvoTesting.h>
#include <orv/Kernel.h>
#include <orv/KernelGUI.h>
#include <orv/KernelGUIConfig.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/OrvaneEngine.h>
#include <orv/Platform.h>
#include <orv/Replacer.h>
#include <orv/TraditionalArgs.h>
#include <orv/XBox.h>
#include <orv/XError.h>
#include <orv/XMutexLocker.h>
#include <orv/XStringStream.h>

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace orv {

namespace {

// Drops the folder: "/usr/bin/demo" gives "demo". Without a usable first argument the application
// name stands in.
QString programOf(int argc, char **argv)
{
    if (argc > 0 && argv && argv[0])
        return QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    return application_name();
}

// Without a display only the help can be given: on the console, with its exit code.
int startWithoutDisplay(int argc, char **argv, const char *help)
{
    // Runs before any settings are touched. Help given returns 20, a missing display 1.
    if (Abstract_ORV_Program::checkHelp(argc, argv)) {
        Logger::printToCout(help);
        return 20;
    }
    std::fprintf(stderr, "%s\n", noDisplayLine(programOf(argc, argv)).toLocal8Bit().constData());
    return 1;
}

// Steps shared by both forms of runStandard once the folder and the scale factor are set.
int initAndRun(int argc, char **argv, char **envp, const QString &company,
               const QString &mainMethod, const char *help)
{
    // The company counts in the first call only, when the static object is built; later calls get
    // the same object whatever they pass.
    XRuntime &runtime = XRuntime::getInstance(company);
    // This must come before the help, because showProgramHelp reads flagConsoleOnly, which init
    // sets.
    if (!runtime.init(argc, argv, envp, mainMethod)) {
        Logger::printToCout("cannot init XRuntime");
        return 1;
    }
    if (Abstract_ORV_Program::checkHelp(argc, argv)) {
        runtime.showProgramHelp(argc, argv, envp, help ? help : XRuntime::builtInHelp(mainMethod));
        return 20;
    }
    if (hasEnv(QStringLiteral("NOCONSOLE")))
        hideWindowsConsole();
    return runtime.mainMethod(argc, argv, envp);
}

} // namespace

XProgramGUI::XProgramGUI() = default;
XProgramGUI::~XProgramGUI() = default;

bool XProgramGUI::init(int argc, char **argv, char **envp)
{
    // The library is initialised only after the base class has succeeded.
    if (!Abstract_ORV_Program::init(argc, argv, envp))
        return false;
    XLibKelvo::iniLibrary(argc, argv, envp);
    return true;
}

void XProgramGUI::showProgramHelp(int argc, char **argv, char **envp, const char *help)
{
    if (!help)
        return;
    int count = argc; // outlives any application object made here
    // Help goes to the console when console mode is set or no display is found, and to a message
    // box otherwise. In both cases a kernel is made just when no application object exists yet,
    // and it is destroyed on return.
    if (KernelGUIConfig::flagConsoleOnly || isDisplayMissing(argc, argv)) {
        std::unique_ptr<KernelTerminal> kernel;
        if (!QCoreApplication::instance())
            kernel = std::make_unique<KernelTerminal>(count, argv, envp, false);
        Logger::printToCout(help);
        return;
    }
    std::unique_ptr<KernelGUI> kernel;
    if (!QCoreApplication::instance()) {
        // The guard covers just the construction of the kernel; the kernel itself has to live
        // until the box is closed.
        PlatformStartGuard guard(programOf(argc, argv));
        kernel = std::make_unique<KernelGUI>(count, argv, envp, false);
    }
    detail::armUnattendedClose();
    XBox::info(nullptr, QStringLiteral("Help Parameter"), QString::fromLocal8Bit(help));
}

XRuntime::XRuntime(const QString &company)
{
    Kernel::setCompanyName(company);
}

XRuntime::~XRuntime() = default;

XRuntime &XRuntime::getInstance(const QString &company)
{
    static XRuntime runtime(company);
    return runtime;
}

bool XRuntime::init(int argc, char **argv, char **envp, const QString &mainMethod)
{
    if (!XProgramGUI::init(argc, argv, envp)) {
        Logger::printToCout("TestGUI::init, problem");
        return false;
    }
    KernelGUIConfig::flagConsoleOnly = hasEnv(QStringLiteral("CONSOLEONLY"));
    // runStandardTest sets this variable before it calls runStandard, so the flag is already true
    // for test starts when it is read here.
    KernelGUIConfig::flagTesting = hasEnv(QStringLiteral("ORVTESTING"));
    KernelGUIConfig::mainMethod = mainMethod;
    KernelGUIConfig::flagWindowsConsole = true;
    return true;
}

int XRuntime::mainMethod(int argc, char **argv, char **envp)
{
    return KelvoTesting::mainTest(argc, argv, envp, true, QStringList());
}

// Returns an existing folder or ends the program. Company and application name become two levels
// below the data location: company "own" and program "demo" give ".../own/demo".
QDir XRuntime::get_config_path(const QString &company)
{
    if (detail::homeMissing())
        detail::endStart(detail::noHomeText());
    const QString path =
        xprintF("$/$/$", QStandardPaths::writableLocation(QStandardPaths::DataLocation), company,
                application_name());
    const QString refused = makeFolderPath(path);
    if (!refused.isEmpty()) {
        Logger::logFormatted<ERROR>("XRuntime::get_config_file, problems creating <<<$>>>, $", path,
                                    refused);
        // The logger does not run yet: the line must reach the user all the same.
        if (!Logger::isRunning())
            Logger::printToCout(
                xprintF("XRuntime::get_config_file, problems creating <<<$>>>, $", path, refused));
        // The box takes the place of the wait that let a console user read the line.
        detail::endStart(detail::dataFolderText(path, refused));
    }
    return QDir(path);
}

// Goes through get_config_path, so asking for the file name also creates the folder, or ends the
// program if that fails.
QString XRuntime::get_config_file(const QString &company)
{
    return xprintF("$/$-config.xml", get_config_path(company).absolutePath(), application_name());
}

int XRuntime::runStandard(int argc, char **argv, char **envp, const QString &company,
                          const QString &mainMethod, const char *help)
{
    // The name must be set first, since the folder and the file name below are built from it.
    if (argc >= 1 && argv)
        set_application_name(argv[0]);
    if (isDisplayMissing(argc, argv))
        return startWithoutDisplay(argc, argv, help ? help : builtInHelp(mainMethod));

    // Kept for dir_config, which returns this value without working it out again.
    dirConfig = get_config_path(company);
    const QString file = get_config_file(company);
    // The tree is owned here until runStandard returns, and this function takes only the font
    // scale from it. The scale is a percentage: 125 is exported as "1.25".
    const std::unique_ptr<OrvaneEngine> root(
        KelvoTesting::getCreateNodeConfig(file, QStringLiteral("mainFunction")));
    if (!root)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("orvaneEngine == NULL"));
    // Read before the application object exists, which is when Qt takes it.
    detail::exportScaleFactor(QString::number(root->font_scale() / 100.0));

    // Qt expects these attributes before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    return initAndRun(argc, argv, envp, company, mainMethod, help);
}

// Unlike the other form, this one does not set the application name, load the settings, export a
// scale factor or change dirConfig. A caller that needs those has to arrange them beforehand.
int XRuntime::runStandard(const TraditionalArgs &args, const QString &company,
                          const QString &mainMethod, const char *help)
{
    if (isDisplayMissing(args.argc, args.argv))
        return startWithoutDisplay(args.argc, args.argv, help ? help : builtInHelp(mainMethod));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    return initAndRun(args.argc, args.argv, args.envp, company, mainMethod, help);
}

int XRuntime::runStandardTest(int argc, char **argv, char **envp, const QString &company,
                              const char *help)
{
    // Set before runStandard, because init reads it there. It stays in the environment afterwards,
    // so later starts in this process are test starts too.
    setEnv(QStringLiteral("ORVTESTING"), QStringLiteral("X"));
    return runStandard(argc, argv, envp, company, QStringLiteral("dummy"), help);
}

int XRuntime::runStandardTest(const TraditionalArgs &args, const QString &company, const char *help)
{
    setEnv(QStringLiteral("ORVTESTING"), QStringLiteral("X"));
    return runStandard(args, company, QStringLiteral("dummy"), help);
}

QDir XRuntime::dir_config()
{
    return dirConfig;
}

void XRuntime::set_log_Message_Visualisation(MessageVisualisation hook)
{
    XMutexLocker lock(&visualisationMutex);
    logMsgVisualisation = std::move(hook);
}

// Returns a copy made under the lock, so the caller can run the hook without holding the mutex
// while another thread replaces it.
XRuntime::MessageVisualisation XRuntime::get_log_Message_Visualisation()
{
    XMutexLocker lock(&visualisationMutex);
    return logMsgVisualisation;
}

// The answer may be out of date as soon as the lock is released. To call the hook, fetch it with
// the getter and test that copy.
bool XRuntime::has_extra_Message_Visualisation()
{
    XMutexLocker lock(&visualisationMutex);
    return bool(logMsgVisualisation);
}

// The returned pointer refers to a shared buffer that the next call overwrites, so copy the text
// if it has to last. The caller must not free it.
const char *XRuntime::builtInHelp(const QString &mainMethod)
{
    static const char *const lines[] = {
        "",
        "XRuntime - based on Orvane Engine",
        "",
        "supported environments variables",
        " $CONSOLEONLY",
        " $ORVTESTING",
        " $NOCONSOLE ( windows only )",
        "",
        "if $ORVTESTING exists program switches to testMode",
        "if $NOCONSOLE exists windows (black) Console will be hidden",
        "",
        "hidden command line arguments",
        " --logDir",
        " --logFile",
        " --logLevel",
        " --logRotate",
        "                ",
    };
    QByteArrayList text;
    for (const char *line : lines)
        text.append(line);
    // The main method is appended last, so it is the first part lost when the text is too long.
    // Characters outside Latin-1 are not preserved.
    const QByteArray joined = text.join('\n') + "\nmain method: " + mainMethod.toLatin1();
    // The buffer keeps its closing zero: a longer text is cut.
    const size_t n = std::min(size_t(joined.size()), sizeof(helpBuffer) - 1);
    std::memcpy(helpBuffer, joined.constData(), n);
    helpBuffer[n] = '\0';
    return helpBuffer;
}

void XLibKelvo::iniLibrary(int, char **, char **)
{
    // XProgramGUI::init may run more than once; the flag keeps the error entry from being added
    // again.
    if (flagInitialized)
        return;
    flagInitialized = true;
    XErrorMap::addError(200, QStringLiteral("KernelGUI not running"));
}

} // namespace orv
