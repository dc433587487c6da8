/*
 * Connects a console program to the test framework. runStandard fetches the single program object,
 * initialises it, applies the console settings and then either shows help or calls mainMethod,
 * which hands over to OrvTestFramework::mainTest. The settings are static and have to be set
 * before that call.
 */
#include <orv/XProgramConsole.h>

#include <orv/Kernel.h>
#include <orv/Logger.h>
#include <orv/OrvTestFramework.h>

namespace orv {

namespace {

void applyConsoleSettings(const QString &mainMethodName)
{
    // With this flag set, mainTest keeps the command taken from the arguments, and mainMethod
    // passes false for insertPlaceHolder.
    KernelTerminalConfig::flagTesting = true;
    KernelTerminalConfig::mainMethod() = mainMethodName;
    KernelTerminalConfig::flagWindowsConsole = true;
}

} // namespace

XProgramConsole::XProgramConsole() = default;
XProgramConsole::~XProgramConsole() = default;

XProgramConsole &XProgramConsole::getInstance(const QString &companyName)
{
    // The initialiser runs once, setting the company name before the program object is built.
    // Names passed in later calls have no effect.
    static XProgramConsole *instance = [&companyName] {
        Kernel::setCompanyName(companyName);
        static XProgramConsole program;
        return &program;
    }();
    return *instance;
}

bool XProgramConsole::init(int argc, char **argv, char **envp, const QString &mainMethodName)
{
    if (!Abstract_ORV_Program::init(argc, argv, envp)) {
        Logger::printToCout("XProgramStraight::init, problem");
        return false;
    }
    applyConsoleSettings(mainMethodName);
    return true;
}

int XProgramConsole::mainMethod(int argc, char **argv, char **envp)
{
    return OrvTestFramework::mainTest(argc, argv, envp, !KernelTerminalConfig::flagTesting);
}

int XProgramConsole::runStandard(int argc, char **argv, char **envp, const QString &companyName,
                                 const QString &mainMethodName, const char *helpText)
{
    Abstract_ORV_Program &program = getInstance(companyName);
    if (!program.init(argc, argv, envp)) {
        Logger::printToCout("XProgramStraight::init, problem");
        Logger::printToCout("XProgramConsole::runStandard, cannot init XProgramConsole");
        return 1;
    }
    // The init call above takes no method name, so the settings are applied here.
    applyConsoleSettings(mainMethodName);
    // A help request ends with 20 and does not reach mainMethod; a null helpText selects the
    // built-in text.
    if (checkHelp(argc, argv)) {
        program.showProgramHelp(argc, argv, envp, helpText ? helpText : defaultHelpText());
        return 20;
    }
    return program.mainMethod(argc, argv, envp);
}

const char *XProgramConsole::defaultHelpText()
{
    return "\n"
           "testing based on Orvane Engine\n"
           "\n"
           "supported environments variables\n"
           " $ORVTESTING\n"
           "\n"
           "if $ORVTESTING exists program switches to testMode\n"
           "\n"
           "hidden command line arguments\n"
           " --logDir\n"
           " --logFile\n"
           " --logLevel\n"
           " --logTrailler\n"
           " --logRotate (minute | hour | day | month | year)\n"
           "\n"
           "main method 'XMem.simple'\n"
           "                ";
}

} // namespace orv
