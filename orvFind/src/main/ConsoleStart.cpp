/*
 * Runs the console program with a default log place where the command line gives none.
 * ConsoleArguments builds a new argument array from main's, and runConsole keeps it alive until
 * the standard start-up returns.
 */
#include "main/ConsoleStart.h"

#include <orv/Appender.h>
#include <orv/Logger.h>
#include <orv/XProgramConsole.h>

#include <QStandardPaths>
#include <QString>

#include <cstring>

namespace orvFinder {

namespace {

constexpr const char *logFileLimit = "10000000";

bool namesLogPlace(int argc, char **argv)
{
    // The search starts behind the command at index 1 and needs the whole word, so "--logFile=x"
    // does not count.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--logFile") == 0 || std::strcmp(argv[i], "--logDir") == 0)
            return true;
    }
    return false;
}

} // namespace

ConsoleArguments::ConsoleArguments(int argc, char **argv)
{
    for (int i = 0; i < argc; ++i)
        ptrs.push_back(argv[i]);
    // "prog find" has a command; "prog", "prog --help" and an empty first argument have none.
    const bool hasCommand = argc >= 2 && argv[1][0] != '\0' && argv[1][0] != '-';
    if (hasCommand && !namesLogPlace(argc, argv)) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/orvaneEngine/log");
        added = {"--logDir",    dir.toUtf8(), "--logFile",    "log-" + QByteArray(argv[1]),
                 "--logRotate", "day",        "--logFileLen", logFileLimit};
        // The pointers lead into the byte arrays of added, which must not change from here on.
        for (QByteArray &a : added)
            ptrs.push_back(a.data());
    }
    // The closing null is not counted by argc(): "prog find" gives 2 + 8 = 10 arguments in 11
    // pointers.
    ptrs.push_back(nullptr);
}

int runConsole(int argc, char **argv, char **envp)
{
    // The last messages and every error stay at hand for a look after a failure.
    orv::Logger::getLogger().addAppender(new orv::AppenderLimitMemory(10, 100, 10));
    ConsoleArguments args(argc, argv);
    return orv::XProgramConsole::runStandard(args.argc(), args.argv(), envp,
                                             QStringLiteral("orvaneEngine"), QStringLiteral("app"),
                                             nullptr);
}

} // namespace orvFinder
