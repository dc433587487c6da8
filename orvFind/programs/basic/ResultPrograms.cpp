// Directory scans and content searches shown in the application's result panel, without its
// main window.

#include "basic/BesideEventLoop.h"
#include "basic/WinResult.h"

#include "find/OrvFind.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/results/PanelResults.h"
#include "gui/win/WinFinderTexts.h"

#include <orv/FileTools.h>
#include <orv/GuiThread.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/PreviewAscii.h>
#include <orv/TestGuiContext.h>
#include <orv/XDirInfo.h>
#include <orv/XFilter.h>
#include <orv/XLabel.h>
#include <orv/XNode.h>

using namespace orv;
using orvFinder::FileResult;

namespace {

// A scan of a folder that is not there would read as an empty result.
bool folderExists(const QString &path)
{
    if (dirExists(path))
        return true;
    Logger::logFormatted<ERROR>("folder <<<$>>> does not exist", path);
    return false;
}

// Adds to what the set already holds; duplicates collapse.
void addTextExtensions(std::unordered_set<QString> &into)
{
    // Kept in a variable so that begin() and end() belong to the same container.
    const auto extensions = PreviewAscii::get_text_file_extensions();
    into.insert(extensions.begin(), extensions.end());
}

// Bounds, the report of the first show, the panel's first page; then the main loop.
template<typename Window>
int showResultWindow(KernelGUI &kernel, Window &window)
{
    // A template because its callers pass two separate types, pd::WinResult and pdScan::WinResult;
    // these need only offer the members used here, panelResults among them.
    window.setBounds(50, 50, 800, 500);
    window.listenerFirstShown.add([](unsigned long long microseconds) {
        Logger::logFormatted<DEBUG>("needed $ sec for the gui",
                                    formatMicrosecond_as_Sec(microseconds));
    });
    window.panelResults->set_view_mode(0);
    window.show();
    return kernel.execute();
}

// Hands the text to the GUI thread. The closure copies pointer and text, because the caller's
// string may be gone when it runs; the label itself has to live until then, which it does while
// its window is in the event loop.
void postLabelText(XLabel *label, const QString &text)
{
    qt::run_in_Gui_Thread([label, text] { label->setText(text); }, 0);
}

// Searches the files of a folder for a text and lists those with hits. Scan, filtering and search
// run one after another on a pool thread, and the window is built only when they are done.
int resultFullWindow(KernelGUI &kernel)
{
    kernel.addMustHaveKeys(QStringLiteral("open,find"));
    if (!kernel.checkKeys())
        return kernel.showExample(QStringLiteral("--open /data/myData --find hallo"), QString());
    const QString dir = kernel.getStringExt(QStringLiteral("open"), QString());
    const QString find = kernel.getStringExt(QStringLiteral("find"), QString());
    find::XFilter filter;
    // Turned into symbols before the scan, so an unusable search text ends the program with 4
    // without reading the folder.
    if (!filter.contentFilter.createSymbols(find, false)) {
        Logger::logFormatted<ERROR>("WinTextView::onSearch, problems with symbols");
        return 4;
    }
    Logger::logFormatted<DEBUG>("sDir <<<$>>>", dir);
    Logger::logFormatted<DEBUG>("sFind <<<$>>>", find);
    if (!folderExists(dir))
        return 4;
    addTextExtensions(filter.fileFilter.textExtensions);

    // Declared outside the lambda because the pool thread fills them by reference; they are read
    // again only after the call has returned.
    XDirInfo scan;
    std::vector<FileResult> results;
    testOrvFinder::run_beside_event_loop([&] {
        scan.path = dir;
        scan.scan_dir(dir);
        // Works on the files scan_dir has just collected, so the scan has to come first; the
        // search then sees just the files that passed the filter.
        const XFindStats stats = scan.setup_filtered_files(filter.fileFilter, true);
        Logger::logFormatted<DEBUG>("stats:$", stats.toString());
        results = orvFinder::OrvFind::find_sequential(scan.get_view_filtered_files(),
                                                      filter.contentFilter);
    });

    testOrvFinder::pd::WinResult window;
    window.setTestingStandard(kernel, true, QString(), true, QString());
    window.setup();
    // The results are moved into the panel and must not be used afterwards; the counts below
    // therefore come from the panel's model.
    window.panelResults->setFileResults(std::move(results));
    // The files the table lists, then the hits its rows add up to.
    const orvFinder::FileResultModel &model = window.panelResults->resultModel();
    // The placeholders are filled in order: folder, search text, rows, hits. A search for "hallo"
    // with 3 rows and 7 hits gives "/data/myData, 'hallo', 3 file hits, total hits:7".
    postLabelText(window.labelSummary,
                  xprintF("$, '$', $ file hits, total hits:$", dir, find,
                          format1000(model.rowCount()),
                          format1000(static_cast<long long>(model.hits()))));
    return showResultWindow(kernel, window);
}

// Lists the files of a folder that pass the name patterns, without looking for a text in them.
// Only "--dir" is required; a pattern left out arrives as an empty string, and the text file
// switch is off by default.
int resultScanWindow(KernelGUI &kernel)
{
    kernel.addMustHaveKeys(QStringLiteral("dir"));
    kernel.addOptionalKeys(QStringLiteral("sPattern,snPattern,flagTextFiles"));
    if (!kernel.checkKeys())
        return kernel.showExample(
            QStringLiteral("--dir /data/myData [--sPattern *bla* --snPattern mist "
                           "--flagTextFiles true]"),
            QString());
    const QString dir = kernel.getStringExt(QStringLiteral("dir"), QString());
    const QString pattern = kernel.getStringExt(QStringLiteral("sPattern"), QString());
    const QString notPattern = kernel.getStringExt(QStringLiteral("snPattern"), QString());
    const bool textFiles = kernel.isBool(QStringLiteral("flagTextFiles"), false);
    Logger::logFormatted<DEBUG>("dir <<<$>>>", dir);
    Logger::logFormatted<DEBUG>("sPattern <<<$>>>", pattern);
    Logger::logFormatted<DEBUG>("snPattern <<<$>>>", notPattern);
    Logger::logFormatted<DEBUG>("flagTextFiles <<<$>>>", textFiles ? "true" : "false");
    if (!folderExists(dir))
        return 4;

    // Taken before the scan and handed to show_summary_simple at the end, so the time since then
    // includes the scan and the building of the window.
    const unsigned long long start = getMicroseconds();
    WinFinderConfig config;
    config.fromNode(kernel.getCreateNodeTest(QString())->getCreateNode(QStringLiteral("Config"),
                                                                       QString(), nullptr));
    XDirInfo scan;
    XFindStats stats;
    testOrvFinder::run_beside_event_loop([&] {
        scan.path = dir;
        scan.scan_dir(dir);
        XFileFilter fileFilter;
        // Without the switch the filter keeps the extensions it was constructed with.
        if (textFiles)
            addTextExtensions(fileFilter.textExtensions);
        // The same setter takes both patterns; the flag marks the second as the one for names to
        // leave out.
        fileFilter.setPattern(pattern, false);
        fileFilter.setPattern(notPattern, true);
        stats = scan.setup_filtered_files(fileFilter, true);
    });
    const ArrayView<const QFileInfo *> view = scan.get_view_filtered_files();
    Logger::logFormatted<DEBUG>("view:$", to_string_head_tail(view, 5, 5));

    testOrvFinder::pdScan::WinResult window;
    window.setTestingStandard(kernel, true, QString(), true, QString());
    window.setup(0);
    // Takes plain files instead of search results, as no content was searched. It has to precede
    // the label text, which reads its row count from the panel's model.
    window.panelResults->setFileResultsSimple(orvFinder::files_from_view(view));
    postLabelText(window.labelSummary,
                  xprintF("$, '$', $ file hits", dir, QStringLiteral("sFind"),
                          format1000(window.panelResults->resultModel().rowCount())));
    // Gets the statistics of the filter step, which the pool thread stored in stats before the
    // window existed.
    window.panelResults->show_summary_simple(start, stats, scan.path);
    return showResultWindow(kernel, window);
}

// The strings are the names the two programs are registered under, independent of the function
// names.
ModuleTests resultPrograms {
    TestGuiContextAdder(resultFullWindow, QStringLiteral("result_full_Window"), QString()),
    TestGuiContextAdder(resultScanWindow, QStringLiteral("result_scan_Window"), QString()),
};

} // namespace
