// Small programs: a file tree beside the preview container, the help page, and a file's
// information logged without a window.

#include "misc/prev_simple/WinPreview.h"
#include "prog/OpenWith.h"

#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/TestGuiContext.h>
#include <orv/XBrowserWindow.h>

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

int dirPreviewSimple(KernelGUI &kernel)
{
    kernel.addOptionalKeys(QStringLiteral("select,openDir"));
    const QString select = kernel.getStringExt(QStringLiteral("select"), QString());
    const QString openDir = kernel.getStringExt(QStringLiteral("openDir"), QString());
    testKelvo::showPreview::WinPreview window;
    window.setTestingStandard(kernel, true, QString(), true, QString());
    window.setUp(select, openDir);
    window.setBounds(50, 50, 840, 600);
    window.show();
    return kernel.execute();
}

// The help window deletes itself when closed, which ends the loop.
int showHelp(KernelGUI &kernel)
{
    XBrowserWindow::showHelp(nullptr, QStringLiteral(":/ov/html/index.en.html"), QString(),
                             QString(), XBrowserWindow::BUTTONS_NONE, true);
    return kernel.execute();
}

ModuleTests miscPrograms {
    TestGuiContextAdder(dirPreviewSimple, QStringLiteral("misc.dir_preview_simple"), QString()),
    TestGuiContextAdder(testMisc, QStringLiteral("misc.misc"), QString()),
    TestGuiContextAdder(showHelp, QStringLiteral("misc.showShelp"), QString()),
};

} // namespace
