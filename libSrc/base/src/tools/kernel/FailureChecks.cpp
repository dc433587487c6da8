#include <orv/FailureChecks.h>

#include <orv/OrvTime.h>

#include <cstdio>
#include <cstdlib>

namespace orv {
// The logger's header uses these checks; here only its stop is called, so its declaration
// (from <orv/Logger.h>) is all that is needed.
ORV_BASE_EXPORT void loggerQuit();
} // namespace orv

namespace {

void printWhere(const char *file, int line)
{
    std::printf("%s\nLINE:%d\nprogram will exit in 5 sec\n", file ? file : "", line);
    std::fflush(stdout);
}

} // namespace

void nullPointerHandling(const char *file, int line, const QString &text)
{
    orv::loggerQuit();
    std::printf("nullptr:%s\n", text.toLocal8Bit().constData());
    printWhere(file, line);
    orv::xSleep(5000);
    std::exit(1);
}

void boolExpressionHandling(const char *file, int line)
{
    orv::loggerQuit();
    std::printf("bool expression failure:\n");
    printWhere(file, line);
    orv::xSleep(5000);
    std::printf("program exit !\n");
    std::fflush(stdout);
    std::exit(1);
}
