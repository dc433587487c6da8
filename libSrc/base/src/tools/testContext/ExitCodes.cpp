/*
 * Turns exit codes into texts for the log and ends the process with code 1 after a logged
 * countdown.
 */
#include <orv/ExitCodes.h>

#include <orv/Logger.h>
#include <orv/OrvTime.h>

#include <cstdlib>

namespace orv {

QString exitOrvErrorCodeToString(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("everything OK");
    case 1:
        return QStringLiteral("general failure");
    case 2:
        return QStringLiteral("configuration problem");
    case 3:
        return QStringLiteral("mathematical problem");
    case 4:
        return QStringLiteral("file not found");
    case 5:
        return QStringLiteral("io problem");
    case 6:
        return QStringLiteral("argument problem (missing, range, ... ?)");
    case 7:
        return QStringLiteral("xml problem");
    case 8:
        return QStringLiteral("quit gui directly (debug mode)");
    case 9:
        return QStringLiteral("parsing problem");
    case 10:
        return QStringLiteral("checksum problem");
    case 30:
        return QStringLiteral("main helper problem");
    // Takes in the gap from 11 to 29 and negative codes, such as the -1 a TestContext without a
    // callable returns.
    default:
        return QStringLiteral("unknown errorcode");
    }
}

void exitApp(const QString &message, unsigned seconds)
{
    Logger::logFormatted<ERROR>("$", message);
    // Stops at 1, so the unsigned counter never goes below zero; with 0 seconds the loop is
    // skipped.
    for (unsigned left = seconds; left >= 1; --left) {
        Logger::logFormatted<WARNING>("program end $ sec", left);
        xSleep(1000);
    }
    // Has to come before std::exit, which does not return and does not destroy the callers' local
    // objects.
    Logger::quit();
    std::exit(1);
}

} // namespace orv
