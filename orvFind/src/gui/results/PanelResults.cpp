/*
 * Shows the results of a search in a sortable table, with a preview of the selected row or a
 * summary beside it. setup builds the widgets once; after that setFileResults or
 * setFileResultsSimple fills the model, and its mode decides which path a selection, click or
 * context menu takes. In full mode a row's hits are marked in the text, provided the file is still
 * as the search read it. A changed file is searched again on a worker thread, whose answer returns
 * to the GUI thread and counts only if its ticket is still current.
 */
#include "gui/results/PanelResults.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/win/WinFinder.h"
#include "gui/win/WinFinderTexts.h"

#include <orv/FailureChecks.h>
#include <orv/GuiThread.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/Preview.h>
#include <orv/PreviewAscii.h>
#include <orv/PreviewHex.h>
#include <orv/QtToString.h>
#include <orv/XBrowser.h>
#include <orv/XDirInfo.h>
#include <orv/XPanelStacked.h>
#include <orv/XSplitter.h>
#include <orv/XTableViewClassic.h>
#include <orv/XTextView.h>
#include <orv/XThreadPool.h>
#include <orv/XTools.h>

#include <QColor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>

#include <iterator>

namespace orvFinder {

namespace {
// The text view's layer of the selected result's hits.
constexpr unsigned HIT_LAYER = 1000;

// The header's sort states here: 1 ascending (down arrow), 0 descending (up arrow).
const char *sortWord(int state)
{
    return state == 1 ? "DOWN" : "UP";
}

// What the summary calls the entries a search passed over, in the order of the reasons (none for
// None).
const char *const notSearchedWords[] = {
    "",
    "files that could not be read",
    "files gone since the scan",
    "files with more lines than the search can hold",
    "files the regular expression gave up on",
    "names that cannot be passed on to open them",
    "folders that could not be read",
    "links to what is not a regular file",
    "link loops",
};
// The table is indexed by the number of the reason, so a reason added without a text here must
// stop the build rather than read past the end.
static_assert(std::size(notSearchedWords) == orv::notSearchedReasons, "one text per reason");
} // namespace

PanelResults::PanelResults()
    : orv::XPanel(true)
{ }

// A search may still be running on a worker: the raised flag ends it, and an answer already on its
// way finds the guard pointer null.
PanelResults::~PanelResults()
{
    drop_search_again();
    // The table lets go of the model before the member goes.
    if (tableResult)
        tableResult->setModel(nullptr);
}

// Runs once, before any results are handed over: the other methods use the table, the previews and
// the summary browser made here.
void PanelResults::setup()
{
    if (tableResult != nullptr)
        boolExpressionHandling(__FILE__, __LINE__);
    stacked = new orv::XPanelStacked(false);
    tableResult = new orv::XTableViewClassic();
    tableResult->set_args(true, orv::XGrowableYes);
    tableResult->setObjectName(QStringLiteral("tableResult"));
    // Tab moves the focus on; the arrows move between the rows.
    tableResult->setTabKeyNavigation(false);
    tableKeys.set_table(tableResult);

    containerPreviews = new XContainerPreviews();
    if (!containerPreviews)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("component == NULL"));
    stacked->add_widget(containerPreviews);
    contextPreviews.setName(QStringLiteral("CONTEXT-RESULT"));
    containerPreviews->addStandardPreviews();
    contextPreviews.ini(tableResult, containerPreviews);

    panelSummary = stacked->createPanelVertical(false);
    panelSummary->setName(QStringLiteral("resultSummary"));
    panelSummary->setMargins(0, 0, 0, 0);
    browserSummary = panelSummary->add(new orv::XBrowser(), true);

    setMargins(0, 0, 0, 0);
    setSpacing(0);
    splitter = createSplitter(false, tableResult, stacked, true);

    tableResult->listenerHeaderClicked = [this](int column) {
        onTableHeaderSelected(column);
    };
    // The mode is asked at the time of the selection, not here, because one panel shows both kinds
    // of list in turn.
    tableResult->listenerRowSelected = [this](int row) {
        if (model.isBasic())
            on_jump_to_result_simple(row);
        else
            on_jump_to_result(row);
    };
    tableResult->listenerRowEntered = [](int) {
    };
    tableResult->listenerContextMenuRow = [this](int row) {
        on_context_row(row);
    };
    tableResult->listenerDoubleClicked = [this](const QModelIndex &index) {
        on_double_click(index);
    };
    // A click on the row already shown selects nothing new, yet Left and Right are for its hits,
    // and a file changed since is shown again.
    connect(tableResult, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        on_click_row(index);
        if (!model.isBasic())
            tableKeys.return_focus();
    });
    containerPreviews->set_stand_alone_listener(
        [this](const orv::Preview *preview) { on_preview_double_click(preview); });
}

// In full mode the listener gets the record of the table's current row, so the preview passed in
// is not looked at. In basic mode, or with no rows, the preview itself names the file.
void PanelResults::on_preview_double_click(const orv::Preview *preview)
{
    if (!model.isBasic() && model.rowCount() > 0) {
        // A copy, which stays whole even if a listener hands over a new list and the model's
        // records go.
        const FileResult result = model.fileResultFromRow(tableResult->currentIndex().row());
        listenerDoubleClickedResult.fire(result);
        return;
    }
    if (preview)
        listenerDoubleClickedFile.fire(const_cast<orv::Preview *>(preview)->file_info());
}

// A selection by the user starts the count of repeats afresh. on_searched_again calls
// show_result_row directly instead, so that its count goes on.
void PanelResults::on_jump_to_result(int row)
{
    again.rounds = 0;
    show_result_row(row);
}

// Shows the file of a full mode row in one of three ways: gone, without marks; unchanged, with the
// marks of the search; changed, at once without marks while a new search runs for them.
void PanelResults::show_result_row(int row)
{
    stacked->setCurrentWidget(containerPreviews);
    const FileResult &result = model.fileResultFromRow(row);
    const QFileInfo &fi = result.file_info;
    // With Control held the file is dropped instead of shown. This comes before the cancelling
    // below, so the preview in view and a search running for it stay as they are.
    if (orv::XTools::is_modifier_control()) {
        orv::Logger::logFormatted<orv::DEBUG>("PanelResults::on_jump_to_result, fi '$'", fi);
        orv::XTools::drop_file(this, fi);
        orv::XTools::set_modifier(0);
        return;
    }
    WinFinder_status_bar::show_file_info(this, fi);
    hitScroll.cancel();
    // Any search still running belongs to the row shown before, and its marks must not land in
    // this one.
    drop_search_again();

    // The row's marks belong to the file as the search read it.
    const QString path = fi.absoluteFilePath();
    // Taken before the file is opened. A change during loading then differs from this version and
    // is noticed by on_searched_again or by the next click on the row.
    const FileVersion now = FileVersion::now(path);
    shownPath = path;
    shownVersion = now;
    // A file that is gone still goes to the preview, but there is nothing to search again, so no
    // worker is started.
    if (!now.is_valid()) {
        orv::Logger::logFormatted<orv::DEBUG>("PanelResults::on_jump_to_result, gone '$'", path);
        show_file(fi, nullptr, false);
        return;
    }
    const bool binary = result.layer.is_binary_file();
    // fi holds the size and time known to the search. Equal versions mean that the positions of
    // the marks still fit the text.
    if (now == FileVersion::of(fi)) {
        show_file(fi, &result.layer, binary);
        return;
    }
    orv::Logger::logFormatted<orv::DEBUG>("PanelResults::on_jump_to_result, changed '$'", path);
    // Old marks could point at the wrong places in the new content, so none are passed. Whether it
    // is binary is still the old answer, which on_searched_again corrects.
    show_file(fi, nullptr, binary);
    search_again(row, path, now);
}

// Opens the file in the hex preview if binary, where the layer is not used, and otherwise in the
// text preview with the layer's marks. A null layer shows the text without marks and clears those
// of the row before.
void PanelResults::show_file(const QFileInfo &fi, const orv::find::XRamLayer *layer, bool binary)
{
    if (binary) {
        orv::Logger::logFormatted<orv::DEBUG>("PanelResults::on_jump_to_result, BIN FILE !");
        orv::PreviewHex *hex = containerPreviews->preview_hex();
        if (!hex)
            nullPointerHandling(__FILE__, __LINE__, QStringLiteral("previewDefault == NULL"));
        // The preview being left may still be loading; it is stopped before another takes its
        // place.
        containerPreviews->cancel_loading_current();
        hex->open_file(fi);
        containerPreviews->setCurrentWidget(hex->widget_preview());
        return;
    }

    containerPreviews->cancel_loading_current();
    // Every text goes to the preview registered for txt, whatever its own suffix, since marks need
    // the text view. Without that preview the hex view stands in.
    orv::Preview *preview = containerPreviews->preview_by_extension(QStringLiteral("txt"));
    if (!preview) {
        orv::PreviewHex *hex = containerPreviews->preview_hex();
        if (!hex)
            nullPointerHandling(__FILE__, __LINE__, QStringLiteral("previewDefault == NULL"));
        hex->set_font_size(int(winFinderConfig.fontSizeHexView));
        preview = hex;
    }
    preview->set_font(orv::XTools::getMonoFont(int(winFinderConfig.fontSize)));
    // Marks, ruler and wrapping exist for the text preview alone. Another kind of preview just
    // opens the file, and the method ends there.
    auto *text = dynamic_cast<orv::PreviewAscii *>(preview);
    if (!text) {
        preview->open_file(fi);
        orv::Logger::logFormatted<orv::ERROR>(
            "PanelResults::on_jump_to_result, previewAscii == nullptr");
        return;
    }
    text->set_ruler(winFinderConfig.flagRuler);
    text->set_auto_wrap(winFinderConfig.flagAutoWrap);
    orv::viewText::XTextView &view = text->get_XTextView();
    // Comes before open_file, as loading may be over by the time that call returns.
    hitScroll.watch(view);
    const bool loading = text->open_file(fi);
    // Only a text that is there takes marks.
    show_marks(*text, loading ? layer : nullptr, loading);
    view.setFocus(Qt::OtherFocusReason);
    tableKeys.hold(&view);
    containerPreviews->setCurrentWidget(text->widget_preview());
}

// Replaces the hits marked in the view by those given; null or an empty layer leaves none. The
// view keeps one layer for this, made on first use and cleared on later ones, so marks of two rows
// never mix.
void PanelResults::show_marks(orv::PreviewAscii &text, const orv::find::XRamLayer *marks,
                              bool loading)
{
    orv::viewText::XTextView &view = text.get_XTextView();
    orv::find::XRamLayerGroup &group = view.renderer.layerGroupSearch;
    if (!group.contains_layer(HIT_LAYER))
        group.add_layer(HIT_LAYER, true);
    if (!group.contains_layer(HIT_LAYER))
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pLayerActive == NULL"));
    orv::find::XRamLayer &layer = group.layer_by_ID(HIT_LAYER);
    layer.clear();
    if (marks && marks->size() > 0) {
        text.set_XRamLayer(&layer);
        // The marks are added to the view's own layer, and the record in the model is only read.
        // Colour and active mark are set afterwards, on the filled layer.
        layer.add_ram_layer(*marks);
        layer.set_color_background(QColor(Qt::green).rgba());
        // The first hit becomes the active one, and it is the one scrolled to.
        layer.set_active_mark_index(0);
        // A file loaded inside open_file scrolls now, one loading on a worker once it is in.
        if (layer.has_active_mark_index() && loading)
            hitScroll.request(HIT_LAYER, 200);
    } else {
        orv::Logger::logFormatted<orv::DEBUG>("PanelResults::on_jump_to_result, NIX");
    }
    view.re_paint();
}

// Searches a changed file on a worker with the query of the last search. The row, the path and the
// version shown travel along, so that on_searched_again can tell whether the answer still fits
// what is on screen. Call drop_search_again first: the stop flag of an earlier search is replaced
// here, not raised.
void PanelResults::search_again(int row, const QString &path, const FileVersion &version)
{
    // Without a pattern there are no hits to find, and the file stays as shown, unmarked.
    if (query.pattern.isEmpty())
        return;
    // Shared by the panel, the filter and the worker, so the worker can read it even after the
    // panel has let go of it or is gone.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    again.stop = stop;
    // Marks this search as the current one. The number is checked on the GUI thread, where it is
    // also changed, so it needs no lock.
    const unsigned ticket = ++again.ticket;
    // A copy for the worker, with its own stop check; query itself can be replaced meanwhile by
    // set_content_filter.
    orv::find::XContentFilter filter = query;
    filter.setStopCheck([stop] { return stop->load(std::memory_order_relaxed); });
    // The worker merely carries this pointer. It is tested and used on the GUI thread, where the
    // panel is also destroyed, so the panel cannot vanish between the test and the call.
    QPointer<PanelResults> guard(this);
    orv::XThreadPool::start_function_global(
        [guard, filter, stop, ticket, row, path, version]() mutable {
            FileResult found;
            const FileVersion read = search_as_it_is(path, filter, found);
            // A stopped search may have seen part of the file, so its hits are dropped rather than
            // passed on.
            if (stop->load())
                return;
            orv::qt::run_in_Gui_Thread(
                [guard, ticket, row, path, version, read, found = std::move(found)] {
                    if (guard)
                        guard->on_searched_again(ticket, row, path, version, read, found);
                },
                0);
        });
}

// Takes the answer of search_again on the GUI thread. An outdated ticket ends it first; then a
// file changed once more is shown and searched again; otherwise the marks are set, in the open
// text if it is still there, or by opening the file anew.
void PanelResults::on_searched_again(unsigned ticket, int row, const QString &path,
                                     const FileVersion &version, const FileVersion &read,
                                     const FileResult &found)
{
    // Example: a search starts with ticket 5. Selecting another changed row makes it 6 in
    // drop_search_again and 7 in search_again, so a late answer carrying 5 is ignored.
    if (ticket != again.ticket || !again.stop)
        return;
    again.stop.reset();
    // Changed again while it was searched: the text shown is not the one searched.
    if (read != version || FileVersion::now(path) != version) {
        // Shown again, unless another row is selected by now.
        const QModelIndex current = tableResult->currentIndex();
        // The row number alone is not enough: sorting or a new list can put another file there.
        // The path is compared last, after the row is known to be the current one.
        if (!current.isValid() || current.row() != row
            || model.fileResultFromRow(row).file_info.absoluteFilePath() != path)
            return;
        // on_jump_to_result set the count to 0, so it becomes 1, 2 and 3 for three repeats. When
        // the fourth search fails as well, the count is 4 and the file stays unmarked, which keeps
        // a log that is written all the time from being searched forever.
        if (++again.rounds < 4) {
            show_result_row(row);
            return;
        }
        orv::Logger::logFormatted<orv::WARNING>(
            "PanelResults::on_jump_to_result, '$' changes while it is searched: shown without "
            "marks",
            path);
        return;
    }
    // The new content decides: a file that was text may be binary by now, or the other way round.
    const bool binary = found.layer.is_binary_file();
    auto *text = dynamic_cast<orv::PreviewAscii *>(
        containerPreviews->previewByWidget(containerPreviews->currentWidget()));
    // The open preview cannot take the marks if it is of the wrong kind or holds another file, so
    // the file is opened again in the fitting one.
    if (binary || !text || text->file_info().absoluteFilePath() != path) {
        show_file(QFileInfo(path), &found.layer, binary);
        return;
    }
    // The text is open already, so the marks are set without loading it a second time.
    show_marks(*text, &found.layer, true);
}

// Ends the running search in two ways, as either alone leaves a gap: the flag stops a worker still
// searching, and the new ticket turns away an answer already queued for the GUI thread. Harmless
// when no search runs.
void PanelResults::drop_search_again()
{
    if (again.stop)
        again.stop->store(true);
    again.stop.reset();
    ++again.ticket;
}

// Handles a click on the row that is already current. It shows the row again if the summary is in
// front, another file is in the preview, or the file has changed since; otherwise it leaves the
// view and its scroll position alone.
void PanelResults::on_click_row(const QModelIndex &index)
{
    // With another row current, the selection is left to the row listener.
    if (!index.isValid() || index.row() != tableResult->currentIndex().row())
        return;
    const QString path = model.isBasic()
        ? model.fromRow(index.row()).absoluteFilePath()
        : model.fileResultFromRow(index.row()).file_info.absoluteFilePath();
    orv::Preview *shown = containerPreviews->previewByWidget(containerPreviews->currentWidget());
    // The version on disk is read last, after the cheaper comparisons have all held.
    const bool same = stacked->isCurrentWidget(containerPreviews) && shown
        && shown->file_info().absoluteFilePath() == path && shownPath == path
        && FileVersion::now(path) == shownVersion;
    if (same)
        return;
    if (model.isBasic())
        on_jump_to_result_simple(index.row());
    else
        on_jump_to_result(index.row());
}

// The basic mode partner of on_jump_to_result: there are no hits, so the previews choose how to
// show the file and no search is started.
void PanelResults::on_jump_to_result_simple(int row)
{
    orv::Logger::logFormatted<orv::DEBUG>("PanelResults::on_jump_to_result_simple");
    stacked->setCurrentWidget(containerPreviews);
    hitScroll.cancel();
    const QFileInfo fi = model.fromRow(row);
    if (orv::XTools::is_modifier_control()) {
        orv::Logger::logFormatted<orv::DEBUG>("PanelResults::on_jump_to_result_simple, fi '$'", fi);
        orv::XTools::drop_file(this, fi);
        orv::XTools::set_modifier(0);
        return;
    }
    // Kept for on_click_row, which compares both to find out whether the file on screen is still
    // up to date.
    shownPath = fi.absoluteFilePath();
    shownVersion = FileVersion::now(shownPath);
    contextPreviews.select_file(fi);
}

// The row can lie outside the list, for instance when it is negative because no row was hit. Such
// a call fires no listener, and a valid one fires the listener of the current mode.
void PanelResults::on_context_row(int row)
{
    orv::Logger::logFormatted<orv::DEBUG>(
        "PanelResults::setup, context at row:$, model row count:$", row, model.rowCount());
    if (row < 0 || row >= model.rowCount())
        return;
    if (model.isBasic()) {
        listenerContextMenuFile.fire(model.fromRow(row));
    } else {
        // A copy for the same reason as in on_preview_double_click: the menu's action may replace
        // the list.
        const FileResult result = model.fileResultFromRow(row);
        listenerContextMenuResult.fire(result);
    }
}

void PanelResults::on_double_click(const QModelIndex &index)
{
    const int row = index.row();
    // An invalid index has row -1 and ends here.
    if (row < 0 || row >= model.rowCount())
        return;
    orv::Logger::logFormatted<orv::DEBUG>("PanelResults::setup, double click");
    if (!model.isBasic()) {
        const FileResult result = model.fileResultFromRow(row);
        orv::Logger::logFormatted<orv::INFO>(
            "PanelResults::setup, double click, fileResult <<<$>>>", result.hits_as_string());
        listenerDoubleClickedResult.fire(result);
        return;
    }
    const QFileInfo fi = model.fromRow(row);
    orv::Logger::logFormatted<orv::DEBUG>("PanelResults::setup, double click, fi <<<$>>>",
                                          fi.absoluteFilePath());
    listenerDoubleClickedFile.fire(fi);
}

// Comes after the model has its list, because the widths are measured from its values. It runs for
// each new list and so puts the widths back to their starting sizes.
void PanelResults::setHeader()
{
    tableResult->setModel(&model);
    tableResult->setHeaderLabelsExt({{orv::xt(QStringLiteral("Name")), true},
                                     {orv::xt(QStringLiteral("Size")), true},
                                     {orv::xt(QStringLiteral("Date")), true},
                                     {orv::xt(QStringLiteral("Hits")), true},
                                     {orv::xt(QStringLiteral("Path")), true}});
    QHeaderView *h = tableResult->horizontalHeader();
    // Starting widths in pixels; the columns for hits, date and size can grow below, while a long
    // name does not widen its column.
    h->resizeSection(3, 80);
    h->resizeSection(2, 160);
    h->resizeSection(1, 100);
    h->resizeSection(0, 240);
    // Numbers read whole: a column at least as wide as its widest value in the table's font.
    tableResult->ensurePolished();
    const QFontMetrics metrics = tableResult->fontMetrics();
    const int grid = tableResult->showGrid() ? 1 : 0;
    for (int column : {1, 2, 3}) {
        const QString widest = model.widestText(column);
        // No rows, so there is nothing to measure and the starting width stays.
        if (widest.isEmpty())
            continue;
        const int needed =
            orv::XTools::width_item_text(*tableResult, orv::XTools::widest_digits(widest, metrics))
            + grid;
        // Widens but never narrows: a size column of 100 that needs 130 becomes 130, and one that
        // needs 90 stays at 100.
        if (needed > h->sectionSize(column))
            h->resizeSection(column, needed);
    }
    // The path takes whatever width the other columns leave.
    h->setSectionResizeMode(4, QHeaderView::Stretch);
    h->setVisible(true);
}

// Fills the table with the results of a content search, most hits first. The order matters: the
// row count is read before the move empties the list, sorting needs the list in place, and the
// header measures the finished model.
void PanelResults::setFileResults(std::vector<FileResult> &&results)
{
    flagHits = true;
    orv::Logger::logFormatted<orv::DEBUG>("PanelResults::setFileResults, ar.size():$",
                                          results.size());
    model.QStandardItemModel::clear();
    model.setRowCount(int(results.size()));
    model.setResults(std::move(results));
    model.sortColumn(3, false);
    setHeader();
    // Sets the header's arrow to match the sorting just done; 0 stands for descending.
    tableResult->setSortColum(3, 0);
    // Brings the hits column back if a basic list had hidden it.
    tableResult->horizontalHeader()->setSectionHidden(3, !flagHits);
}

// Keeps the query for search_again. The stop check belongs to the search that was passed in, so
// the stored copy drops it and each new search gets its own.
void PanelResults::set_content_filter(const orv::find::XContentFilter &filter)
{
    query = filter;
    query.setStopCheck(nullptr);
}

// Fills the table with plain files, sorted by path from the start of the alphabet. The steps keep
// the same order as in setFileResults.
void PanelResults::setFileResultsSimple(std::vector<QFileInfo> &&files)
{
    orv::Logger::logFormatted<orv::DEBUG>("PanelResults::setFileResultsSimple, ar.size():$",
                                          files.size());
    flagHits = false;
    model.QStandardItemModel::clear();
    model.setRowCount(int(files.size()));
    model.setResultsSimple(std::move(files));
    model.sortColumn(4, true);
    setHeader();
    tableResult->setSortColum(4, 1);
    // Plain files have no hits, so that column is hidden.
    tableResult->horizontalHeader()->setSectionHidden(3, true);
}

// Reverses the state of the header's active column: descending turns to ascending, and any other
// state to descending. After a content search, for example, the hits stand at 0, and a click on
// them gives 1, fewest first.
void PanelResults::onTableHeaderSelected(int column)
{
    const orv::XHeaderView::Column active = tableResult->header().activeColumn();
    const int state = active.sorting == 0 ? 1 : 0;
    tableResult->setSortColum(active.index, state);
    orv::Logger::logFormatted<orv::DEBUG>("PanelResults::onTableHeaderSelected, column:$, sort:$",
                                          column, sortWord(state));
    model.sortColumn(active.index, state == 1);
    // sortColumn sends no signal, so without this the table would go on showing the old order.
    model.refreshAll();
}

// 0 brings the summary to the front and 1 the previews; any other value leaves the page as it is.
void PanelResults::set_view_mode(int mode)
{
    if (mode == 0)
        stacked->setCurrentWidget(panelSummary);
    else if (mode == 1)
        stacked->setCurrentWidget(containerPreviews);
}

bool PanelResults::open_file(const QFileInfo &file)
{
    orv::Logger::logFormatted<orv::DEBUG>("PanelResults::open_file, '$' not implemented",
                                          orv::qt::toString(file));
    return false;
}

// Looks upwards from the panel's parent and returns the nearest widget that can open files, or
// null if none of them can.
orv::FileOpener *PanelResults::fileOpener_parent()
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *opener = dynamic_cast<orv::FileOpener *>(w))
            return opener;
    return nullptr;
}

// Builds the page for both modes. A null pattern means basic mode and leaves out the line about
// hits; an empty stopped text means that there is no notice to put above the counts.
QString PanelResults::summary_html(uint64_t start, const orv::XFindStats &stats,
                                   const QString &path, const QString *pattern,
                                   const QString &stopped)
{
    const uint64_t now = orv::getMicroseconds();
    // The numbers are unsigned: if the clock was set back, from a start of 1000 to 900, the
    // difference would wrap to a huge time, so 0 is shown.
    const QString time = orv::formatMicrosecond_as_Sec(now > start ? now - start : 0);
    QString html = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<html>\n");
    if (orv::KernelGUI::isOrvStyleDark())
        html += QStringLiteral("<body style=\"background-color:#2d3339;color:white;\">\n");
    else
        html += QStringLiteral("<body style=\"background-color:%1;\">\n")
                    .arg(QColor(222, 222, 222).name());
    html += QStringLiteral("<h3>Search Results</h3>");
    html += QStringLiteral("<p style=\"font-size:18px;\">");
    // Before the counts, which would read as those of a finished search.
    if (!stopped.isEmpty())
        html += stopped.toHtmlEscaped() + QStringLiteral("<br/>");
    html += QStringLiteral("Time:%1 sec <br/>").arg(time);
    // Folder names and queries are the user's text: shown, never read as markup or links.
    html += QStringLiteral("Path:%1 <br/>").arg(path.toHtmlEscaped());
    const QString filesTotal = orv::format1000((long long)stats.filesTotal.load());
    const QString files = orv::format1000((long long)stats.filesMatched.load());
    if (pattern) {
        const quint64 capped = stats.filesCapped.load();
        // Both values go into one arg call, which fills the places in a single pass. With two
        // calls, a pattern containing %2 would have the hit count written into it.
        html += QStringLiteral("Pattern <b>'%1'</b> found %2 times<br/>")
                    .arg(pattern->toHtmlEscaped(), hits_text(stats.hits.load(), capped > 0));
        if (stats.filesMatched.load() == 0)
            html += QStringLiteral("Files total:%1").arg(filesTotal);
        else
            html += QStringLiteral("Files total:%1, found in files:%2").arg(filesTotal, files);
        if (capped > 0)
            html += QStringLiteral("<br/>") + capped_text(capped).toHtmlEscaped();
    } else {
        html += QStringLiteral("Files total:%1, found in files:%2").arg(filesTotal, files);
    }
    // This line and those after it appear only for counts above 0, so an ordinary search keeps a
    // short summary.
    if (const quint64 leftOut = stats.leftOutNotText.load())
        html += QStringLiteral("<br/>Left out by 'Text Files only':%1")
                    .arg(orv::format1000((long long)leftOut));
    if (const quint64 folders = stats.foldersLeftOut.load())
        html += QStringLiteral("<br/>") + folders_left_out_text(folders).toHtmlEscaped();
    if (const quint64 unsearched = stats.notSearchedTotal()) {
        html += QStringLiteral("<br/>Not searched:%1 (see log: Ctrl+L)")
                    .arg(orv::format1000((long long)unsearched));
        // Starts at 1, as entry 0 stands for no reason and has an empty text. Reasons that did not
        // occur get no line.
        for (int i = 1; i < orv::notSearchedReasons; ++i) {
            const orv::NotSearched reason = orv::NotSearched(i);
            if (const quint64 n = stats.notSearchedCount(reason))
                html += QStringLiteral("<br/>&nbsp;&nbsp;%1:%2")
                            .arg(QLatin1String(notSearchedWords[i]), orv::format1000((long long)n));
        }
    }
    html += QStringLiteral("</p>");
    html += QStringLiteral("</body>\n");
    html += QStringLiteral("</html>\n");
    return html;
}

// Writes the page but does not bring it to the front; that is left to set_view_mode(0).
void PanelResults::show_summary(uint64_t start, const orv::XFindStats &stats, const QString &path,
                                const QString &pattern, const QString &stopped)
{
    browserSummary->setText(summary_html(start, stats, path, &pattern, stopped));
}

// The same page for a scan without a content search, marked by the null pattern.
void PanelResults::show_summary_simple(uint64_t start, const orv::XFindStats &stats,
                                       const QString &path)
{
    browserSummary->setText(summary_html(start, stats, path, nullptr));
}

} // namespace orvFinder
