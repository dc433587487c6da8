#pragma once

#include <orv/base_export.h>

#include <QList>
#include <QString>

namespace orv {

class Appender;
class Kernel;
class KernelTerminal;

// Settings of a console run, written by the console start-up.
struct ORV_BASE_EXPORT KernelTerminalConfig
{
    // Off: the command is replaced by mainMethod.
    static bool flagTesting;
    // Off: the console is released at start.
    static bool flagWindowsConsole;
    static QString &mainMethod();
};

// Runs the registered program named by the kernel's command with the logger set up from the
// command line, and reports its result and duration.
class ORV_BASE_EXPORT OrvTestFramework
{
public:
    explicit OrvTestFramework(Kernel &kernel);
    OrvTestFramework(const OrvTestFramework &other) = default;
    virtual ~OrvTestFramework();

    // Starts the logger with the outputs gathered so far.
    virtual bool iniTestFramework(unsigned mask);
    // Runs the entry of the kernel's command; -1 when it is not registered.
    virtual int execTest();

    bool iniSimple(unsigned simpleLevel);
    // A second console output is not taken (it stays the caller's).
    void addLogAppender(Appender *appender);

    static bool hasTest(const QString &name);
    static unsigned stringToLogLevel(const QString &text);
    // The console entry: kernel, logger, program, exit code.
    static int mainTest(int argc, char **argv, char **envp, bool insertPlaceHolder);
    static int mainTest(KernelTerminal &kernel);

protected:
    Kernel &kernel;
    QList<Appender *> appenders;
};

} // namespace orv
