/*
 * Runs the registered test named by the kernel's command, or lists the known tests if there is no
 * such test. The overload taking argc and argv builds the kernel and passes it to the other one,
 * which sets up logging, finds the test through TestContextAdder, times it and reports the
 * outcome. The test's result travels back as the return value. KernelTerminalConfig holds
 * process-wide settings that must be in place before mainTest is called.
 */
#include <orv/OrvTestFramework.h>

#include <orv/Appender.h>
#include <orv/ExitCodes.h>
#include <orv/Kernel.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/Platform.h>
#include <orv/TestContext.h>

#include <cstdlib>
#include <memory>

namespace orv {

bool KernelTerminalConfig::flagTesting = false;
bool KernelTerminalConfig::flagWindowsConsole = true;

// Returns a reference so that callers set the name by assigning to it. The local static is built
// on first use, so it also works while other statics are still being set up.
QString &KernelTerminalConfig::mainMethod()
{
    static QString name;
    return name;
}

namespace {

void logLines(const char *banner, int result, const QString &command, unsigned long long us)
{
    const QString dashes(41, QLatin1Char('-'));
    Logger::logFormatted<TEST>("$$$", dashes, QString(), dashes);
    Logger::logFormatted<TEST>();
    Logger::logFormatted<TEST>();
    Logger::logFormatted<TEST>("$", banner);
    Logger::logFormatted<TEST>("$ '$', result:$, executed in $ sec", result == 0 ? "***" : "~~~",
                               command, result, formatMicrosecond_as_Sec(us));
    Logger::logFormatted<TEST>("$", banner);
}

} // namespace

OrvTestFramework::OrvTestFramework(Kernel &k)
    : kernel(k)
{ }

OrvTestFramework::~OrvTestFramework() = default;

bool OrvTestFramework::iniTestFramework(unsigned mask)
{
    // The logger receives the address of the member list, so mainTest adds its appender before
    // calling this.
    return Logger::ini(kernel, &appenders, mask);
}

int OrvTestFramework::execTest()
{
    // An unknown command yields the shared empty context, whose exec logs a message and returns
    // -1.
    return TestContextAdder::getTestContext(kernel.getCommand()).exec(kernel);
}

bool OrvTestFramework::iniSimple(unsigned simpleLevel)
{
    return iniTestFramework(mapToLogLevelFlags(simpleLevel));
}

void OrvTestFramework::addLogAppender(Appender *appender)
{
    // Lets in at most one console appender; other kinds are appended without this check.
    if (dynamic_cast<AppenderConsole *>(appender)) {
        for (Appender *a : appenders) {
            if (dynamic_cast<AppenderConsole *>(a))
                return;
        }
    }
    appenders.append(appender);
}

bool OrvTestFramework::hasTest(const QString &name)
{
    return TestContextAdder::hasTest(name);
}

// The masks are nested: going from debug to test, info, warn and error, each value only clears
// bits of the one before, for example 0x39E to 0x38E drops 0x10. The comparison is case-sensitive,
// and empty or unknown text gives 0x1FFE, which contains the bits of the others.
unsigned OrvTestFramework::stringToLogLevel(const QString &text)
{
    if (text == QLatin1String("debug"))
        return 0x13FE;
    if (text == QLatin1String("test"))
        return 0x3DE;
    if (text == QLatin1String("info"))
        return 0x39E;
    if (text == QLatin1String("warn") || text == QLatin1String("warning"))
        return 0x38E;
    if (text == QLatin1String("err") || text == QLatin1String("error"))
        return 0x386;
    return 0x1FFE;
}

int OrvTestFramework::mainTest(int argc, char **argv, char **envp, bool insertPlaceHolder)
{
    int count = argc;
    auto kernel = std::make_unique<KernelTerminal>(count, argv, envp, insertPlaceHolder);
    // Outside test mode the configured method name replaces whatever command the kernel took from
    // the arguments.
    if (!KernelTerminalConfig::flagTesting)
        kernel->setCommand(KernelTerminalConfig::mainMethod());
    if (!KernelTerminalConfig::flagWindowsConsole)
        hideWindowsConsole();
    const int result = mainTest(*kernel);
    // Destroys the kernel before a restart is considered; the reboot flag is static and can still
    // be read afterwards.
    kernel.reset();
    if (Kernel::isRebootProgram())
        Kernel::rebootProgram();
    return result;
}

int OrvTestFramework::mainTest(KernelTerminal &kernel)
{
    OrvTestFramework framework(kernel);
    // Copied before the run because the test gets the kernel itself and may change it; the report
    // still names the test that was started.
    const QString command = kernel.getCommand();

    if (kernel.hasCommand() && hasTest(command)) {
        framework.addLogAppender(new AppenderConsole(true));
        const unsigned mask =
            stringToLogLevel(kernel.getString(QStringLiteral("logLevel"), QString()));
        if (!framework.iniTestFramework(mask)) {
            Logger::printToCout("OrvTestFramework::mainTest - FAILED !");
            Logger::printToCout("EXIT PROGRAM NOW");
            xSleep(3000);
            std::exit(1);
        }
        Logger::atomicFlagDeleteMessage.store(true);
        const QString dashes(41, QLatin1Char('-'));
        Logger::logFormatted<TEST>("executing test '$'", command);
        Logger::logFormatted<TEST>();
        Logger::logFormatted<TEST>("$$$", dashes, QString(), dashes);

        const unsigned long long start = getMicroseconds();
        const int result = TestContextAdder::getTestContext(command).exec(kernel);
        const unsigned long long elapsed = getMicroseconds() - start;

        const QString banner(54, result == 0 ? QLatin1Char('*') : QLatin1Char('~'));
        // The temporary byte array lives until the call has returned, so the pointer stays valid
        // inside logLines.
        logLines(banner.toLatin1().constData(), result, command, elapsed);
        if (result != 0) {
            Logger::logFormatted<ERROR>();
            Logger::logFormatted<ERROR>("EXIT_ORV_ERROR $ - '$'", result,
                                        exitOrvErrorCodeToString(result));
        }
        // Frees the registered tests, so it must follow exec; from here on lookups find nothing.
        TestContextAdder::deleteAll();
        Logger::quit();
        return result;
    }

    framework.addLogAppender(new AppenderConsole(false));
    if (!framework.iniTestFramework(0x1FFE)) {
        Logger::printToCout("OrvTestFramework::mainTest - FAILED !");
        Logger::printToCout("");
        if (kernel.hasCommand()) {
            Logger::printToCout(xprintF("test '$' ?", command));
            Logger::printToCout("");
            Logger::printToCout("test no arguments - ?");
            std::exit(1);
        }
        Logger::printToCout("test no arguments - ?");
        Logger::printToCout("");
        Logger::printToCout("EXIT PROGRAM NOW");
        xSleep(3000);
        std::exit(1);
    }
    if (kernel.hasCommand()) {
        // The unmatched command now serves as a filter: part of a key lists the tests containing
        // it, and no match at all lists every test.
        TestContextAdder::showTestsOrAll(4, command);
        if (command != QLatin1String("all")) {
            Logger::logFormatted<DEBUG>();
            Logger::logFormatted<DEBUG>("test '$' not found", command);
        }
    } else {
        TestContextAdder::showTests(4, QString());
    }
    Logger::quit();
    // No test ran on this path, so the caller gets a failure code even when the listing was
    // requested.
    return 1;
}

} // namespace orv
