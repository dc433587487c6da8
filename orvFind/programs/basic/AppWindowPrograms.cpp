// Windows and panels of the application shown alone: the thumbnail grid of a folder, the
// language editor, and the properties and details windows of a file.

#include "basic/BesideEventLoop.h"
#include "find/OrvFind.h"
#include "gui/details/WinDetails.h"
#include "gui/lang/WinLang.h"
#include "gui/properties/WinProperties.h"
#include "gui/results/PanThumb.h"
#include "gui/results/PanelThumbs.h"
#include "gui/results/ThumbLoader.h"

#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/QtToString.h>
#include <orv/TestGuiContext.h>
#include <orv/XButton.h>
#include <orv/XFilter.h>
#include <orv/XLabel.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XTestWindow.h>
#include <orv/XTools.h>
#include <orv/XVScrollPanel.h>

#include <QEventLoop>

using namespace orv;
using orvFinder::PanThumb;

namespace {

// First-shown listener of the three programs below that open a single ready-made window; the
// elapsed time arrives in microseconds and is logged in seconds.
void logFirstShown(unsigned long long microseconds)
{
    Logger::logFormatted<DEBUG>("needed $ sec for the gui", formatMicrosecond_as_Sec(microseconds));
}

// Returns once the loader has no run under way, serving events meanwhile.
void waitUntilIdle(orvFinder::ThumbLoader &loader)
{
    loader.stop();
    bool idle = false;
    QEventLoop loop;
    // Both locals are captured by reference, which holds because this function does not return
    // before the callback has run.
    loader.whenIdle([&idle, &loop] {
        idle = true;
        loop.quit();
    });
    // The callback may already have run inside whenIdle. A quit() on a loop that is not running
    // yet has no effect, so an exec() after it would wait forever; the flag skips it.
    if (!idle)
        loop.exec();
}

// Shows a folder's thumbnails and loads them on demand: each change of the scrolled view hands the
// tiles now visible to the loader and starts it, so tiles are queued from here only once they come
// into view.
int testThumbs(KernelGUI &kernel)
{
    kernel.addMustHaveKeys(QStringLiteral("open"));
    if (!kernel.checkKeys())
        return kernel.showExample(QStringLiteral("--open /data/myData"), QString());
    const QString folder = kernel.getStringExt(QStringLiteral("open"), QString());
    // The loader outlives the window: its tiles are deleted only once it is idle.
    orvFinder::ThumbLoader loader;
    XTestWindow window(nullptr, Qt::WindowFlags());
    window.setTestingStandard(kernel, true, QString(), true, QString());
    window.setWindowTitle(folder);
    XMainPanel *content = window.createContentPanel(true);
    auto *thumbs = content->add(new orvFinder::PanelThumbs, true);
    thumbs->set_loader(&loader);
    thumbs->set_dir(nullptr, folder, 180);
    // The listener keeps the panel pointer by value and the loader by reference; both stay valid
    // for as long as the window can scroll.
    thumbs->scrollPanel->listenerViewChanged.add([thumbs, &loader] {
        std::vector<PanThumb *> tiles;
        for (QWidget *w : thumbs->scrollPanel->get_visible_components()) {
            // The visible components come as plain widgets; the cast keeps the tiles and passes
            // over whatever else the panel shows.
            if (auto *tile = dynamic_cast<PanThumb *>(w))
                tiles.push_back(tile);
        }
        Logger::logFormatted<DEBUG>("scroll contents, ar:$", tiles.size());
        // The whole batch is queued before the one start() call.
        for (PanThumb *tile : tiles)
            loader.add(tile);
        loader.start();
        Logger::logFormatted<DEBUG>("    all scroll contents, ar:$", loader.size());
    });
    XPanel *row = content->createPanelHorizontal(false);
    row->createLabel(xt(QStringLiteral("thumbs")), false);
    row->createSpacer();
    row->createButton(xt(QStringLiteral("&end")), QString())->listenerClick.add([&window] {
        window.close();
    });
    window.listenerFirstShown.add(
        [](unsigned long long) { Logger::logFormatted<DEBUG>("win appeared!"); });
    window.setBounds(50, 50, 800, 500);
    window.show();
    const int result = kernel.execute();
    // Has to come between the event loop and the return: the window is declared after the loader
    // and so is destroyed first, together with its tiles, which a run still under way would be
    // working on. The loop's result is kept in a variable for that reason.
    waitUntilIdle(loader);
    return result;
}

// Edits the language table the start-up loaded; "--file" must be given, its value is not read.
int winLang(KernelGUI &kernel)
{
    kernel.addMustHaveKeys(QStringLiteral("file"));
    if (!kernel.checkKeys())
        return kernel.showExample(QStringLiteral("--file /tmp/myLang.xml"), QString());
    orvFinder::WinLang window;
    window.set_lang_root(XTools::nGUI);
    // The window is a local object. If it deleted itself on closing, it would be destroyed a
    // second time when this function returns.
    window.setDeleteOnClose(false);
    window.setBounds(1970, 50, 800, 500);
    window.listenerFirstShown.add(logFirstShown);
    window.show();
    return kernel.execute();
}

// The must-have key "file" naming a file that exists; 0 when the program goes on.
int checkExistingFile(KernelGUI &kernel, QFileInfo &file)
{
    // Shared start of winProperties and winView. A missing key gives the result of showExample, a
    // missing file gives 4, and file is filled in for the caller once the keys are complete.
    kernel.addMustHaveKeys(QStringLiteral("file"));
    if (!kernel.checkKeys())
        return kernel.showExample(QStringLiteral("--file /data/myData/hello.jpg [--find Vector3]"),
                                  QString());
    file = kernel.getFile(QStringLiteral("file"), QFileInfo());
    if (!file.exists()) {
        Logger::logFormatted<ERROR>("file <<<$>>> does not exist", qt::toString(file));
        return 4;
    }
    return 0;
}

int winProperties(KernelGUI &kernel)
{
    QFileInfo file;
    // Any value other than 0 ends the program here, before a node or a window is created.
    if (const int early = checkExistingFile(kernel, file))
        return early;
    XNode *node = kernel.getCreateNodeTest(QString())->getCreateNode(
        QStringLiteral("WinProperties"), QString(), nullptr);
    // Deletes itself when closed.
    auto *window = new orvFinder::WinProperties;
    window->setup(node, true);
    window->set_title(file);
    window->set_file(file);
    window->setBounds(50, 50, 800, 500);
    window->listenerFirstShown.add(logFirstShown);
    window->show();
    return kernel.execute();
}

// The details window of "--file", with the hits of "--find" and the statistics with "--stats".
int winView(KernelGUI &kernel)
{
    // Registered before checkExistingFile, because that function runs checkKeys and the optional
    // keys have to be known by then.
    kernel.addOptionalKeys(QStringLiteral("find,stats"));
    QFileInfo file;
    if (const int early = checkExistingFile(kernel, file))
        return early;
    const QString query = kernel.getStringExt(QStringLiteral("find"), QString());
    const bool statistics = kernel.isBool(QStringLiteral("stats"), false);
    Logger::logFormatted<DEBUG>("sFile <<<$>>>", file.absoluteFilePath());
    Logger::logFormatted<DEBUG>("sFind <<<$>>>", query);
    find::XFilter filter;
    // Stays empty when no query is given, so the window then opens without hits, just as after a
    // search that found nothing.
    orvFinder::FileResult result;
    if (!query.isEmpty()) {
        // A query that cannot be turned into symbols ends the program with 4 before any search or
        // window.
        if (!filter.contentFilter.createSymbols(query, false)) {
            Logger::logFormatted<DEBUG>("::test_show_WinView, problems with symbols");
            return 4;
        }
        // The search writes to result from a pool thread. Reading it below needs no lock, since
        // the call returns only after the work is done.
        testOrvFinder::run_beside_event_loop(
            [&] { result = orvFinder::OrvFind::find(file, filter.contentFilter); });
    }
    XNode *node = kernel.getCreateNodeTest(QString())->getCreateNode(QStringLiteral("View"),
                                                                     QString(), nullptr);
    // Deletes itself when closed.
    auto *window = new orvFinder::WinDetails;
    window->setup(node, true);
    window->set_title(file);
    window->set_file(file, statistics);
    // Hits are handed over after set_file, together with the filter that produced them; with an
    // empty layer the call is left out.
    if (result.layer.size() > 0)
        window->set_file_result(result.layer, filter.contentFilter);
    window->setBounds(50, 50, 800, 500);
    window->listenerFirstShown.add(logFirstShown);
    window->show();
    return kernel.execute();
}

// Built at start-up as a namespace-scope object, without a call from this code. A new program
// needs a line here that pairs its function with its name.
ModuleTests appWindowPrograms {
    TestGuiContextAdder(testThumbs, QStringLiteral("testThumbs"), QString()),
    TestGuiContextAdder(winLang, QStringLiteral("winLang"), QString()),
    TestGuiContextAdder(winProperties, QStringLiteral("winProperties"), QString()),
    TestGuiContextAdder(winView, QStringLiteral("winView"), QString()),
};

} // namespace
