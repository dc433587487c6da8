// Small programs that log what they find and end without a window.

#include "prog/OpenWith.h"

#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/TestGuiContext.h>

#include <QFileInfo>

using namespace orv;

namespace {

// A file's information and that of its open-with output cache file.
int testMisc(KernelGUI &)
{
    const RESOURCE_LOGGER_DEBUG debugContext(QStringLiteral("test_misc::testMisc"));
    const QFileInfo original(QStringLiteral("/var/log/alternatives.log.5.gz"));
    Logger::logFormatted<DEBUG>("fiOriginal:$", qt::toString(original));
    const QFileInfo cache = orvFinder::OpenWith::get_cache_file(original);
    Logger::logFormatted<DEBUG>("fiCache:$", qt::toString(cache));
    return 0;
}

const TestGuiContextAdder miscProgram(testMisc, QStringLiteral("misc.misc"), QString());

} // namespace
