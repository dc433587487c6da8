// The search flow of the main window: scan, content search, cancel, the result row's menu.
#include "gui/win/WinFinder.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/results/PanelResults.h"
#include "gui/services/Terminal.h"
#include "gui/win/SearchNoteLabel.h"
#include "gui/win/WinFinderTexts.h"
#include "gui/win/WinFinder_open_with.h"

#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/Preview.h>
#include <orv/QtToString.h>
#include <orv/XAction.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMenu.h>
#include <orv/XPanelStacked.h>
#include <orv/XProgressBar.h>
#include <orv/XStringStream.h>
#include <orv/XTableViewClassic.h>
#include <orv/XThreadPool.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QTableView>

namespace orvFinder {

namespace {

// A result page's label: its text may be cut at the window's width, so the tool tip holds it whole.
void show_result_text(orv::XLabel *label, const QString &text)
{
    label->setString(text);
    label->setToolTip(text);
}

// The notes in their own label before the counts, unless the page's note of a refused path
// stands in their place; both tool tips hold the whole text.
void show_counts_and_notes(const QWidget *pageNote, orv::XLabel *notesLabel,
                           orv::XLabel *countsLabel, const QString &counts, const QStringList &notes)
{
    const QString whole = with_notes(counts, notes);
    notesLabel->setString(notes.join(QStringLiteral(", ")));
    notesLabel->setToolTip(whole);
    // isHidden rather than isVisible: the texts can be set before their page is brought to the
    // front, and until then isVisible would be false for a note that is not hidden itself.
    notesLabel->setVisible(!notes.isEmpty() && pageNote->isHidden());
    countsLabel->setString(counts);
    countsLabel->setToolTip(whole);
}

// In microseconds, taken once the path field is accepted. It spans the scan and the content
// search, and the summary of either kind of result is given this value.
quint64 timeSearchStart = 0;
// Taken after the filter has been read; serves only the log line with the scan's duration.
quint64 timeScanStart = 0;
} // namespace

// Covers both phases of a search. After a stop, scan_running stays true until the scan has really
// ended, so on_find keeps refusing while the scan may still be using its lists and the filter.
bool WinFinder::is_search_busy() const
{
    return scan_running || orvFind.is_busy();
}

void WinFinder::setup_thread_scan_dir()
{
    // A pool deletes a runnable after its run by default; this one is a member that is started
    // again for each search.
    thScanDir.setAutoDelete(false);
    thScanDir.finishedListeners += [this] {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setup_thread_scan_dir, scan done!");
        // Cleared before the result is looked at, and for a cancelled scan too; otherwise
        // is_search_busy would block each later search.
        scan_running = false;
        on_find_dir_scanned();
    };
    thScanDir.prepareListener(true);
    thScanDir.enableListener(true);
}

// Checks the input, fills thScanDir and starts it; on_find_dir_scanned carries on when the scan
// ends. Folder and filter are both settled before search_state, the page and the timer are
// touched, so input refused here does not leave the window in the scanning state.
void WinFinder::on_find()
{
    // The scan's list must not change while a scan or the search over it runs.
    if (is_search_busy()) {
        orv::Logger::logFormatted<orv::DEBUG>(
            "WinFinder::on_find - search running (state:$), ignored", search_state);
        return;
    }
    show_search_note(QString());
    // Never a search of another folder than the path field shows.
    if (!path_field_taken())
        return;
    timeSearchStart = orv::getMicroseconds();
    const QString stars(31, QLatin1Char('*'));
    orv::Logger::logFormatted<orv::DEBUG>(0u, stars);
    orv::Logger::logFormatted<orv::DEBUG>("*** WinFinder::on_find");
    orv::Logger::logFormatted<orv::DEBUG>(0u, stars);

    // The folder to search is found in steps: the tree's selection, the configured root if that
    // selection no longer exists, and the parent if it is a file. With /a/b.txt selected, /a is
    // searched.
    QFileInfo fi = treeView->selectedFile();
    if (!fi.exists()) {
        fi = QFileInfo(winFinderConfig.root);
        orv::Logger::logFormatted<orv::DEBUG>(4u, "WinFinder::on_find - folder set to <$>",
                                              orv::qt::toString(fi));
    }
    if (fi.exists() && !fi.isDir()) {
        orv::Logger::logFormatted<orv::DEBUG>(
            4u, "WinFinder::on_find - <$> not dir, go one level up", orv::qt::toString(fi));
        fi = QFileInfo(fi.absolutePath());
    }
    // Reached when the configured root is missing as well, or the parent has gone; no scan starts.
    // The root is put into fi for the log line only.
    if (!fi.exists()) {
        fi = QFileInfo(winFinderConfig.root);
        orv::Logger::logFormatted<orv::DEBUG>(4u, "WinFinder::on_find - <$> 404",
                                              orv::qt::toString(fi));
        return;
    }
    orv::Logger::logFormatted<orv::DEBUG>(4u, "WinFinder::on_find - <$>", orv::qt::toString(fi));

    QWidget *errorWidget = nullptr;
    QString errorText;
    orv::find::XFilter built = filter_from_GUI(&errorWidget, &errorText);
    // Failure is told through errorWidget, not through the returned filter. The member filter is
    // left as the last search set it.
    if (errorWidget) {
        orv::Logger::logFormatted<orv::WARNING>("WinFinder::on_find, !filter");
        refuse_input(errorWidget, errorText);
        return;
    }
    // The scan gets a pointer to this member, so it must not be replaced while a scan runs; the
    // busy check at the top sees to that.
    filter = std::move(built);
    timeScanStart = orv::getMicroseconds();
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_find, <<<$>>>", orv::qt::toString(fi));
    orv::Logger::logFormatted<orv::DEBUG>(4u, "filterCurrent:$", filter.toString(true));

    // The states used here: 0 is back at the search page, 1 scanning, 3 content search running, 4
    // content search finished. on_timer_progress picks what to show by this number.
    search_state = 1;
    stackTop->setCurrentWidget(pageScan);
    timer_progress.start();

    thScanDir.reuse();
    // The cancel mark of an earlier Escape would otherwise stay set, and on_find_dir_scanned would
    // throw the new scan's result away.
    thScanDir.reset_cancel();
    thScanDir.dirInfo.path = fi.absoluteFilePath();
    thScanDir.dirInfo.setHiddenFiles(treeView->is_hidden_files());
    // The search leaves out what the tree leaves out ("Filter main directories").
    thScanDir.dirInfo.leftOutFolders = treeView->get_filter();
    thScanDir.pFilterCurrent = &filter;

    const orv::XFileFilter &ff = filter.fileFilter;
    // The texts are remembered at the start, so a search that is stopped later has them remembered
    // as well. pattern(false) is the pattern to match, pattern(true) the one to exclude.
    if (ff.has_Pattern())
        remember_search_text(combo_pattern, ff.pattern(false));
    if (ff.has_not_Pattern())
        remember_search_text(combo_not_pattern, ff.pattern(true));
    const QString query = combo_filter_content->currentText().trimmed();
    if (filter.has_content_filter())
        remember_search_text(combo_filter_content, query);

    // Set before the start, so that the finished listener's reset cannot come first and be
    // overwritten, which would leave the window busy for good.
    scan_running = true;
    orv::XThreadPool::start_global(&thScanDir, false);
}

// Runs when the scan ends and takes one of two ways. With a content filter the files go on to
// orvFind and the search continues until on_find_done; without one the matched files are the
// result and are shown at once.
void WinFinder::on_find_dir_scanned()
{
    if (thScanDir.is_cancelled()) {
        // The stop has said so already.
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder_find::on_find_dir_scanned - CANCEL");
        return;
    }
    orv::Logger::logFormatted<orv::DEBUG>(
        "WinFinder::on_find_dir_scanned within $ sec",
        orv::formatMicrosecond_as_Sec(orv::getMicroseconds() - timeScanStart));
    if (filter.has_content_filter()) {
        orv::Logger::logFormatted<orv::DEBUG>(
            "WinFinder::on_find_dir_scanned, has content filter $",
            filter.contentFilter.toString(false));
        search_state = 3;
        stackTop->setCurrentWidget(pageContentSearch);
        progressBar->set_the_value(0);
        // Thread count, content filter and files all have to be in the driver before start_search.
        orvFind.count_threads = winFinderConfig.countThreads;
        orvFind.content_filter = filter.contentFilter;
        orv::Logger::logFormatted<orv::DEBUG>(
            "WinFinder::on_find_dir_scanned, thScanDir.dirInfo.ar_filtered_files:$",
            thScanDir.dirInfo.filteredFiles.size());
        // The two lists are handed over by move, so nothing here may read them afterwards; the
        // next search fills them with a new scan.
        orvFind.prepareFiles(std::move(thScanDir.searchFiles), std::move(thScanDir.searchSizes),
                             thScanDir.dirInfo.sizes_of_now());
        thScanDir.dirInfo.filteredFiles.clear();
        orvFind.start_search();
        return;
    }
    // Stopped on this way only: a content search needs the timer for its progress bar until
    // on_find_done.
    timer_progress.stop();
    orv::XFindStats stats = thScanDir.stats;
    const orv::ArrayView<const QFileInfo *> view = thScanDir.dirInfo.get_view_filtered_files();
    orv::Logger::logFormatted<orv::DEBUG>("view:$", orv::to_string_head_tail(view, 5, 5));
    std::vector<QFileInfo> files = files_from_view(view);
    // The match count is replaced by the number of files that really go to the panel, so the
    // summary and the label below give the same figure.
    stats.filesMatched = files.size();
    panelResults->show_summary(timeSearchStart, stats,
                               QFileInfo(thScanDir.dirInfo.path).absoluteFilePath(), QString());
    panelResults->set_view_mode(0);
    // Both figures are taken before files is moved into the panel; its size could not be relied on
    // after that.
    const quint64 total = stats.filesTotal;
    const quint64 count = files.size();
    panelResults->setFileResultsSimple(std::move(files));
    show_counts_and_notes(labelScanResultNote, labelScanNotes, labelScanFiles,
                          orv::xprintF("files: total:$, files match:$",
                                       orv::format1000(qint64(total)),
                                       orv::format1000(qint64(count))),
                          listing_notes(stats));
    show_result_text(labelScanFilter, filter.toString(false));
    stacked->setCurrentWidget(panelResults);
    stackTop->setCurrentWidget(pageScanResult);
    const orv::XFileFilter &ff = filter.fileFilter;
    if (ff.has_Pattern())
        manage_combo_History(combo_pattern, ff.pattern(false));
    if (ff.has_not_Pattern())
        manage_combo_History(combo_not_pattern, ff.pattern(true));
}

// Ends a content search, whether it ran through or was stopped. Statistics, notes and summary are
// made first, because the results are moved out of orvFind further down.
void WinFinder::on_find_done()
{
    timer_progress.stop();
    // Where the search came to: the end, unless a stop left files undone.
    progressBar->set_the_value(orvFind.was_stopped()
                                   ? progress_percent(orvFind.bytes_done(), orvFind.bytes_planned())
                                   : 100);
    const QString stars(53, QLatin1Char('*'));
    orv::Logger::logFormatted<orv::DEBUG>(0u, stars);
    orv::Logger::logFormatted<orv::DEBUG>("*** DONE ********************************************");
    orv::Logger::logFormatted<orv::DEBUG>(0u, stars);
    // The engine names its scope in English: the button speaks the interface's language.
    buttonContentScope->setText(orv::xt(filter.contentFilter.scope_as_string()));
    editContentPattern->setText(filter.contentFilter.pattern);
    // Before the results move out of the driver.
    const orv::XFindStats stats = content_search_stats();
    const QStringList notes = content_search_notes(stats);
    panelResults->show_summary(timeSearchStart, stats,
                               QFileInfo(thScanDir.dirInfo.path).absoluteFilePath(),
                               filter.contentFilter.pattern, content_search_stopped());
    if (orvFind.has_results()) {
        buttonContentResults->setEnabled(true);
        const QString format =
            orv::xt(QStringLiteral("files-total:$ => $, files-match:$, match-total:$ - $ sec"));
        const QString hits = hits_text(orvFind.count_hits(), orvFind.has_capped_hits());
        show_counts_and_notes(
            labelContentResultNote, labelContentNotes, labelContentStatus,
            orv::xprintF(format, orv::format1000(qint64(orvFind.count_files())),
                         orv::formatBytes(double(orvFind.bytes_to_read())),
                         orv::format1000(qint64(orvFind.count_results())), hits,
                         orv::formatMicrosecond_as_Sec(orv::getMicroseconds() - timeSearchStart)),
            notes);
        // The panel gets the filter before the results it belongs to.
        panelResults->set_content_filter(filter.contentFilter);
        panelResults->setFileResults(std::move(orvFind.results()));
        // A moved-from list is in no defined state; clearing it makes it surely empty.
        orvFind.results().clear();
        stacked->setCurrentWidget(panelResults);
        search_state = 4;
        stackTop->setCurrentWidget(pageContentResult);
        if (panelResults->table())
            panelResults->table()->selectRow(0);
        return;
    }
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder_find::on_find_done - nothing found");
    search_state = 4;
    stackTop->setCurrentWidget(pageContentResult);
    // The notes are shown here too, since an incomplete search may be why nothing was found. The
    // lower part of the window is not switched to the results, and their button is disabled as
    // there is no list to go to.
    show_counts_and_notes(labelContentResultNote, labelContentNotes, labelContentStatus,
                          orv::xt(QStringLiteral("Nothing found")), notes);
    buttonContentResults->setEnabled(false);
}

// True when the chooser with this address has path in view. context is compared as a number and
// never turned back into a pointer, so 0 or the address of a chooser that is not in contexts
// simply gives false.
bool WinFinder::shown_in_context(qint64 context, const QString &path) const
{
    for (ContextPreviews *c : contexts) {
        if (qint64(quintptr(c)) != context || !c->container())
            continue;
        XContainerPreviews *container = c->container();
        // The container may show no widget, or one that belongs to no preview; both count as not
        // shown.
        orv::Preview *shown = container->currentWidget()
            ? container->previewByWidget(container->currentWidget())
            : nullptr;
        return shown && shown->file_info().absoluteFilePath() == QFileInfo(path).absoluteFilePath();
    }
    return false;
}

// Does two jobs: it brings back the file of a menu whose place a program's output took, or else
// returns to the search page. Scan and content search are told to stop in both cases.
void WinFinder::on_escape_key()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder_find::on_escape_key");
    const auto ctx = properties.find(QStringLiteral("contextPreview"));
    const qint64 context = ctx == properties.end() ? 0 : ctx->second.toLongLong();
    const auto fileIt = properties.find(QStringLiteral("file"));
    QString sFileToOpen = fileIt == properties.end() ? QString() : fileIt->second.toString();
    // Both entries serve for one Escape only. The next one finds no file to bring back and so goes
    // to the search page.
    properties.erase(QStringLiteral("file"));
    properties.erase(QStringLiteral("contextPreview"));
    // The file of a menu is brought back only where a program's output took its place; a dialog
    // of the menu, or a program that showed nothing, left it in view.
    if (!sFileToOpen.isEmpty() && shown_in_context(context, sFileToOpen))
        sFileToOpen.clear();

    QFileInfo fi;
    if (!sFileToOpen.isEmpty())
        fi = QFileInfo(sFileToOpen);
    orv::Logger::logFormatted<orv::DEBUG>(4u, "WinFinder::on_escape_key, sFileToOpen: <<<$>>>",
                                          sFileToOpen);
    // Also taken when there was no file to bring back, as an empty QFileInfo never exists, or when
    // that file has been deleted meanwhile.
    if (!fi.exists())
        fi = treeView->selectedFile();
    orv::Logger::logFormatted<orv::DEBUG>(4u, "WinFinder::on_escape_key, fi: <<<$>>>", fi);

    // Said at once: the scan may take a while to come to its end, or not have begun.
    const bool scanStopped = scan_running;
    // Either phase may be running, so both are stopped. The mark set on the scan stays until
    // on_find resets it.
    thScanDir.cancel();
    orvFind.stop_search();
    // With a file to bring back, the page on top, the state and the timer stay as they are.
    if (sFileToOpen.isEmpty()) {
        search_state = 0;
        timer_progress.stop();
        stackTop->setCurrentWidget(pageSearch);
    }
    // A menu opened from a chooser gets its file selected through that same chooser; without a
    // context the tree's way is used. If no chooser matches the context, nothing is selected.
    if (fi.exists() && context != 0) {
        for (ContextPreviews *c : contexts) {
            if (qint64(quintptr(c)) == context) {
                c->select_file(fi);
                break;
            }
        }
    } else if (fi.exists()) {
        on_treeView_selectFile(fi);
    }
    // After the selection, which puts its own text in the status line.
    if (scanStopped)
        show_scan_stopped();
}

// The scan may still be counting while this reads. Each counter is loaded on its own, so the three
// figures need not belong to the same moment.
void WinFinder::show_scan_counters()
{
    const orv::XDirInfo &d = thScanDir.dirInfo;
    labelScanCounters->setString(orv::xprintF("Dirs:$, Files:$, Bytes:$",
                                              orv::format1000(qint64(d.countDirs.load())),
                                              orv::format1000(qint64(d.countFiles.load())),
                                              orv::formatBytes(double(d.countBytes.load()))));
}

// Called while timer_progress runs; in states other than 1 and 3 it does nothing.
void WinFinder::on_timer_progress()
{
    if (search_state == 3) {
        // While nothing is planned there is no share to show, and the bar keeps the 0 it was given
        // at the start.
        if (orvFind.bytes_planned() == 0)
            return;
        progressBar->set_the_value(progress_percent(orvFind.bytes_done(), orvFind.bytes_planned()));
    } else if (search_state == 1) {
        show_scan_counters();
    }
}

void WinFinder::onContextMenu_rightSide_FileResults(const FileResult &result)
{
    orv::Logger::logFormatted<orv::DEBUG>(
        "WinFinder::onContextMenu_rightSide_FileResults, fResult:$", result.hits_as_string());
    // The menu lives on the stack; exec returns when it has closed.
    orv::XMenu menu(this);
    build_menu_result(menu, result);
    menu.exec(orv::XMenu::requestPos());
}

// Fills the menu for one result row. What is offered depends on the path: View and the list of
// programs need a regular file, Properties anything but a folder. A broken link, being neither
// file nor folder, therefore gets Properties but no View.
void WinFinder::build_menu_result(orv::XMenu &menu, const FileResult &result)
{
    // Copied, as is the layer below: the listeners capture these values and do not depend on
    // result still being there when they run.
    const QFileInfo fi = result.file_info;
    if (fi.isFile()) {
        const orv::find::XRamLayer layer = result.layer;
        menu.createAction(orv::xt(QStringLiteral("View")))->listeners = [this, fi, layer] {
            on_open_stand_alone_preview(fi, layer);
        };
    }
    menu.createAction(orv::xt(QStringLiteral("Tree")))->listeners = [this, fi] {
        treeView->selectFile(fi.absoluteFilePath(), true);
    };
    menu.addSeparator();
    menu.createAction(orv::xt(QStringLiteral("Window")))->listeners = [this, fi] {
        on_open_new_win_here(fi);
    };
    menu.createAction(orv::xt(QStringLiteral("File Manager")))->listeners = [fi] {
        orv::XTools::showFolderInFileManager(fi.absoluteFilePath());
    };
    menu.createAction(orv::xt(QStringLiteral("Terminal")))->listeners = [fi] {
        Terminal::open_here(fi);
    };
    menu.addSeparator();
    menu.createAction(orv::xt(QStringLiteral("Open with Default Program")))->listeners = [fi] {
        orv::XTools::open_file_with_default_program(fi);
    };
    if (fi.isFile())
        WinFinder_open_with::create_open_with_app(this, &menu, fi, &panelResults->previewChooser());
    // In read-only mode the modifying entries are left out altogether, along with their separator.
    if (!winFinderConfig.flag_ov_read_only) {
        menu.addSeparator();
        context_menu_modify(&menu, fi);
    }
    menu.addSeparator();
    context_menu_fi_path_to_clipboard(&menu, fi);
    context_menu_fi_name_to_clipboard(&menu, fi);
    menu.addSeparator();
    context_menu_webSearchFile(&menu, fi);
    menu.addSeparator();
    context_menu_bookmark(&menu, fi);
    if (!fi.isDir()) {
        menu.addSeparator();
        // Calls the same method as View, but without the result's layer.
        menu.createAction(orv::xt(QStringLiteral("Properties")))->listeners = [this, fi] {
            on_open_stand_alone_preview(fi);
        };
    }
}

} // namespace orvFinder
