/*
 * Searches the shown text in the background and lays the hits over it as coloured layers, one for
 * each search panel, with arrows and a slider to step through them. A search passes through
 * start_search to a pool thread, and its hits return to the GUI thread in on_search_done, which
 * drops them when the run was stopped or the page shows another file. The worker gets copies and
 * never touches runs. currentLayerId names the layer being stepped through, previewLayerId the one
 * handed to the preview. ini must come before anything that uses the panels, the slider or the
 * text view.
 */
#include "gui/details/PanPreviewAsc.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/details/PanelSearch.h"
#include "gui/services/WebSearchMenu.h"
#include "gui/win/WindowBase.h"

#include <orv/FailureChecks.h>
#include <orv/GuiThread.h>
#include <orv/Logger.h>
#include <orv/Replacer.h>
#include <orv/XAction.h>
#include <orv/XButton.h>
#include <orv/XColorLabel.h>
#include <orv/XComboBox.h>
#include <orv/XContentFilter.h>
#include <orv/XLineEdit.h>
#include <orv/XMenu.h>
#include <orv/XNode.h>
#include <orv/XSlider.h>
#include <orv/XTextView.h>
#include <orv/XThreadPool.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

namespace orvFinder {

namespace {

// Shared by all pages; atomic because it is raised where a search is started and lowered on the
// pool thread.
std::atomic<int> runningSearches {0};

QString boolText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

const QSize iconSize(16, 16);

} // namespace

PanPreviewAsc::PanPreviewAsc() = default;

PanPreviewAsc::~PanPreviewAsc()
{
    // Searches still on the pool work on copies; they only need to stop early.
    for (SearchRun &run : runs)
        if (run.stop)
            run.stop->store(true);
    // The preview's widget calls back into the preview: it goes first.
    delete preview.widget_preview();
}

// Counts searches that wait in the pool as well as those that run, stopped ones included until
// their worker ends.
int PanPreviewAsc::searches_running()
{
    return runningSearches.load();
}

// Puts the colour's name into the sheet's one variable; any other key is returned as it stands.
// QColor::name gives #rrggbb, so an alpha value is lost. The disabled handle has its own fixed
// gray, so the colour shows only on an enabled slider. The handle's negative margins let it stand
// out 8px on both sides of the 6px groove.
QString PanPreviewAsc::slider_style_sheet(const QColor &handle)
{
    // Type selectors: a class selector (".QSlider") would skip the framework's slider subclass.
    static const QString sheet = QStringLiteral("\n"
                                                "QSlider\n"
                                                "{\n"
                                                "    min-width: 24px;\n"
                                                "    max-width: 24px;\n"
                                                "    margin: 10 px;\n"
                                                "}\n"
                                                "\n"
                                                "QSlider::groove:vertical\n"
                                                "{\n"
                                                "    border: 1px solid #262626;\n"
                                                "    width: 6px;\n"
                                                "    background: gray;\n"
                                                "}\n"
                                                "\n"
                                                "QSlider::handle:vertical\n"
                                                "{\n"
                                                "    background: $(BG_HANDLE);\n"
                                                "    height: 24px;\n"
                                                "    border: 1px solid black;\n"
                                                "    margin: -8px -8px;\n"
                                                "}\n"
                                                "\n"
                                                "QSlider::groove:vertical:disabled\n"
                                                "{\n"
                                                "    /* border: 1px solid #262626; */\n"
                                                "    border-width: 1px;\n"
                                                "    border-style: dotted;\n"
                                                "    border-color: black;\n"
                                                "    width: 6px;\n"
                                                "    background: lightGray;\n"
                                                "}\n"
                                                "\n"
                                                "QSlider::handle:vertical:disabled\n"
                                                "{\n"
                                                "    background: lightGray;\n"
                                                "    border-style: dotted;\n"
                                                "}\n"
                                                "\n");
    const QString name = handle.name();
    return orv::replace_variables(sheet, [&name](const QString &key) {
        return key == QLatin1String("BG_HANDLE") ? name : key;
    });
}

void PanPreviewAsc::ini()
{
    // textView is set further down and never cleared, so it doubles as the mark that the page is
    // built. A second pass would add every widget and listener twice.
    if (textView) {
        orv::Logger::logFormatted<orv::ERROR>("PanPreviewAsc::ini() already called!");
        return;
    }
    setSpacing(0);
    orv::XPanel *row = createPanelHorizontal(true);
    row->setMargins(0, 0, 0, 0);

    preview.ini();
    preview.set_auto_wrap(winFinderConfig.flagAutoWrap);
    row->add(preview.widget_preview(), true);

    panelNavigation = row->createPanelVertical(false);
    panelNavigation->setMargins(0, 0, 0, 0);
    panelNavigation->setVisible(false);
    slider = panelNavigation->createSliderVertical(0, 100, 20);
    // Needs the slider, so it can't move above its creation. Light gray is the colour for no hits,
    // used again by open and reset_panel_search.
    set_slider_color(QColor(Qt::lightGray));
    panelNavigation->setEnabled(false);
    slider->listenerValueChanged += [this](int value) {
        on_slider_find_res_val_changed(value);
    };
    struct Step
    {
        const char *icon;
        std::function<void()> action;
    };
    // In the order of the buttons: first hit, previous, next, last. The flag true stands for the
    // direction of the first hit in both methods.
    const Step steps[] = {
        {"ar_up_up.svg",
         [this] {
             on_mark_to_top(true);
         }},
        {"ar_up.svg",
         [this] {
             on_mark_increment(true);
         }},
        {"ar_down.svg",
         [this] {
             on_mark_increment(false);
         }},
        {"ar_down_down.svg",
         [this] {
             on_mark_to_top(false);
         }},
    };
    for (const Step &step : steps) {
        orv::XButton *button = panelNavigation->createButtonImageIcon(
            icon_path(QString::fromLatin1(step.icon)), QString(), iconSize);
        button->listenerClick += step.action;
    }

    textView = &preview.get_XTextView();

    for (unsigned n = 0; n < countPanels; ++n) {
        auto *panel = create<PanelSearch>();
        panel->build(n);
        panel->setVisible(false);
        // The array index, the panel's number and the offset of its layer id are the same n; the
        // methods below convert freely between the three.
        panSearch[n] = panel;
        *panel->buttonDelete += [this, panel] {
            // Stopping comes first: a result still on its way would otherwise fill the panel again
            // just after it was emptied.
            stop_search(panel->number);
            reset_panel_search(panel);
        };
        *panel->buttonFind += [this, panel] {
            on_search(panel);
        };
        // A plain click leaves the colour alone and only makes the layer current, through the
        // mouse press listener below, which passes the panel's present colour.
        panel->colorLabel->set_control_key_need(true);
        panel->colorLabel->listenerColor += [this, panel](QColor color) {
            on_layer_color(panel, color);
        };
        panel->colorLabel->listenerMousePress += [this, panel](const orv::XMouseEvent &) {
            on_layer_color(panel, panel->color());
        };
        panel->colorLabel->setToolTip(
            orv::xt(QStringLiteral("Colorized search Layer\nMouse Click to make active\n[Ctrl] + "
                                   "Mouse Click to change color")));
    }

    textView->listenerMouseOverMark += [this](const orv::viewText::MouseOverMark &mark) {
        on_mouse_over(mark);
    };
    textView->renderer.layerGroupSearch.listenerLayerAdded += [this](int id) {
        orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc:::ini, layer $ added", id);
        // The value 0 means that no layer is current yet. Only the first panel's layer takes that
        // place by being added; the others become current through a result, a click or the
        // preview.
        if (id == int(firstLayerId) && currentLayerId == 0)
            currentLayerId = firstLayerId;
        repoint_layers();
    };
    // Keeps the slider in step when the active mark is changed from the text view's side.
    textView->listenerActiveMark += [this](const orv::viewText::XActiveMark &) {
        adapt_slider_navi_pos();
    };
    textView->setFont(orv::XTools::getMonoFont(int(winFinderConfig.fontSize)));
    hitScroll.watch(*textView);

    preview.listenerActiveLayer += [this](int id) {
        on_layer_changed(id);
    };
    // A double click switches the direct marking on or off; on_direct_mark_search does nothing
    // while it is off.
    preview.listenerDoubleClick += [this](const orv::Preview *) {
        propPatternSelection.toggle();
    };
    propPatternSelection.listeners += [this](const bool &on) {
        on_pattern_mode_changed(on);
    };

    preview.add_extra_context_menu_web_search(
        web_search_submenu(orv::xt(QStringLiteral("Web Search"))));
    preview.add_extra_context_menu([this](orv::XMenu &menu, const QString &selection) {
        copy_to_search_field_menu(menu, selection);
    });
}

// Looks the layers up again by id after a layer was added, so that neither ramLayerSearch nor the
// preview's pointer relies on the group leaving its layers where they were. An id of 0, or one the
// group lacks, leaves the old pointer as it is.
void PanPreviewAsc::repoint_layers()
{
    orv::find::XRamLayerGroup &group = textView->renderer.layerGroupSearch;
    if (currentLayerId != 0 && group.contains_layer(currentLayerId))
        ramLayerSearch = &group.layer_by_ID(currentLayerId);
    if (previewLayerId != 0 && group.contains_layer(previewLayerId))
        preview.set_XRamLayer(&group.layer_by_ID(previewLayerId));
}

// Returns the layer of panel n and creates it at first use. Adding a layer runs the listener set
// in ini, which fetches the stored pointers again, so the reference is taken only after the
// addition. References to other layers should not be held across this call.
orv::find::XRamLayer &PanPreviewAsc::layer_of(unsigned n)
{
    orv::find::XRamLayerGroup &group = textView->renderer.layerGroupSearch;
    const unsigned id = firstLayerId + n;
    if (!group.contains_layer(id))
        group.add_layer(id, true);
    if (!group.contains_layer(id))
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pLayerActive == NULL"));
    return group.layer_by_ID(id);
}

// Falls back to panel 0 for a number out of range. A caller that goes on to use the number must
// therefore take it from the returned panel, as search_file and show_result do.
PanelSearch *PanPreviewAsc::get_panel_search(unsigned n) const
{
    if (n < countPanels)
        return panSearch[n];
    orv::Logger::logFormatted<orv::ERROR>(
        "PanPreviewAsc::get_panel_search, panel_no >= ar.size(), return first panel!");
    return panSearch[0];
}

void PanPreviewAsc::on_enter()
{
    QWidget *focus = QApplication::focusWidget();
    for (PanelSearch *panel : panSearch) {
        // With an editable combo box the focus may lie on the line edit inside it, so children
        // count as well. If no pattern field has the focus, Return does nothing.
        if (focus && (focus == panel->comboPattern || panel->comboPattern->isAncestorOf(focus))) {
            on_search(panel);
            return;
        }
    }
}

void PanPreviewAsc::on_zoom(bool bigger)
{
    orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc::on_zoom, flagZoom:$", boolText(bigger));
    preview.set_font(orv::XTools::get_font_resized(preview.get_font(), bigger ? 1 : -1));
}

// Needs ini first, as the panels are used without a null check. Each panel has its own child node,
// pan0, pan1 and so on, and save_to_node must use the same names.
void PanPreviewAsc::restore_from_node(orv::XNode *node)
{
    if (!node) {
        orv::Logger::logFormatted<orv::ERROR>("PanPreviewAsc::restore_from_node, node == NULL");
        return;
    }
    // A node without this value gives defaultBits.
    bitsConfig.set_flags(node->getUInt(QStringLiteral("bitsConfig"), defaultBits), false);
    for (unsigned n = 0; n < countPanels; ++n)
        panSearch[n]->restore_from_node(node->getCreateNode(
            QStringLiteral("PanSearch"), QStringLiteral("pan%1").arg(n), nullptr));
}

void PanPreviewAsc::save_to_node(orv::XNode *node) const
{
    if (!node) {
        orv::Logger::logFormatted<orv::ERROR>("PanPreviewAsc::save_to_node, node == NULL");
        return;
    }
    node->setUInt(QStringLiteral("bitsConfig"), bitsConfig.flags());
    for (unsigned n = 0; n < countPanels; ++n)
        panSearch[n]->save_to_node(node->getCreateNode(QStringLiteral("PanSearch"),
                                                       QStringLiteral("pan%1").arg(n), nullptr));
}

// Searching.

bool PanPreviewAsc::open(const QFileInfo &file)
{
    // Collects the panels to search again. This must be read before stop_search and clear below,
    // since they reset the pending flag and the layer size it is based on.
    std::vector<PanelSearch *> searched;
    for (unsigned n = 0; n < countPanels; ++n) {
        orv::find::XRamLayerGroup &group = textView->renderer.layerGroupSearch;
        const unsigned id = firstLayerId + n;
        const bool marked = group.contains_layer(id) && group.layer_by_ID(id).size() > 0;
        if (marked || runs[n].pending)
            searched.push_back(panSearch[n]);
        stop_search(n);
        if (group.contains_layer(id))
            group.layer_by_ID(id).clear();
        panSearch[n]->labelHits->setText(QString());
    }
    panelNavigation->setEnabled(false);
    set_slider_color(QColor(Qt::lightGray));
    // Opened only after all runs are stopped and all layers are empty, so no marks of the old text
    // are laid over the new one. The searches follow afterwards because start_search takes its
    // path from the preview.
    const bool opened = PanPreview::open(file);
    textView->re_paint();
    // Again in the background: the layer the user steps through stays the current one.
    for (PanelSearch *panel : searched)
        if (search_panel(panel))
            runs[panel->number].quiet = true;
    return opened;
}

// A search asked for by the user starts with a fresh count of rounds. Searches restarted by open
// go to search_panel directly and keep the count, so a file that changes all the time can't
// restart them without end.
void PanPreviewAsc::on_search(PanelSearch *panel)
{
    runs[panel->number < countPanels ? panel->number : 0].rounds = 0;
    search_panel(panel);
}

// Runs a ready filter in panel n and shows it in the panel's fields at once, before any hits are
// known.
void PanPreviewAsc::search_file(const orv::find::XContentFilter &filter, unsigned n)
{
    PanelSearch *panel = get_panel_search(n);
    panel->set_content_filter(filter);
    runs[panel->number].rounds = 0;
    start_search(panel->number, filter, false);
}

// Builds a filter from the panel's fields and starts it. Returns true only if a search was
// started, which open needs to know before it marks the run as quiet. An empty or blank pattern,
// or one that can't be compiled, returns false and leaves a running search alone.
bool PanPreviewAsc::search_panel(PanelSearch *panel)
{
    orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc::on_search, $", panel->toString());
    // Hidden by the configuration, not merely inside a hidden row.
    const bool regEx = !panel->buttonRegEx->isHidden() && panel->buttonRegEx->isChecked();
    orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc::on_search, regEx:$", boolText(regEx));
    const QString pattern = panel->comboPattern->currentText().trimmed();
    if (pattern.isEmpty()) {
        orv::Logger::logFormatted<orv::DEBUG>(
            "PanPreviewAsc::on_search, search for text but text ist empty");
        return false;
    }
    orv::find::XContentFilter filter;
    const unsigned scope = panel->comboScope->selected();
    if (!filter.createSymbols(pattern, regEx)) {
        orv::Logger::logFormatted<orv::WARNING>(
            "PanPreviewAsc::on_search, problems with expression '$'", pattern);
        // The engine's reason (an expression too large, a bracket left open) stays on the field
        // until a search of it runs.
        panel->comboPattern->setToolTip(filter.compileError());
        orv::XTools::flash_combobox_editable(panel->comboPattern, 600);
        return false;
    }
    panel->comboPattern->setToolTip(QString());
    // The combo's number is checked before the cast: anything above Sentence becomes File, so no
    // value beyond those known here reaches the filter.
    filter.scope = scope <= orv::find::XContentFilter::Sentence
        ? orv::find::XContentFilter::Scope(scope)
        : orv::find::XContentFilter::File;
    start_search(panel->number, std::move(filter), false);
    return true;
}

// Marks the selected text through panel 2, without reading that panel's fields. The selection goes
// in between double quotes, so foo bar is searched as "foo bar", the same form the context menu
// copies into a search field.
void PanPreviewAsc::on_direct_mark_search(const QString &selection)
{
    if (!propPatternSelection || selection.isEmpty())
        return;
    orv::find::XContentFilter filter;
    if (!filter.createSymbols(QLatin1Char('"') + selection + QLatin1Char('"'), false)) {
        orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc::on_direct_mark_search, problems");
        return;
    }
    start_search(2, std::move(filter), true);
}

bool PanPreviewAsc::is_searching(unsigned n) const
{
    return n < countPanels && runs[n].pending;
}

// Cancels the run of panel n without waiting for its worker. The flag asks the worker to end
// early, and the raised number catches a result that was already posted. For example, a search
// started as number 5 finds 6 on its return and is dropped. Calling it with nothing running does
// no harm, and a number out of range is ignored.
void PanPreviewAsc::stop_search(unsigned n)
{
    if (n >= countPanels)
        return;
    SearchRun &run = runs[n];
    if (run.stop)
        run.stop->store(true);
    run.stop.reset();
    run.pending = false;
    // A result of the stopped search still on its way finds a newer number.
    ++run.number;
}

// Starts the search of panel n on the pool and returns at once; an older run of the same panel is
// stopped, while other panels go on. The flag direct decides only how on_search_done shows the
// result.
void PanPreviewAsc::start_search(unsigned n, orv::find::XContentFilter filter, bool direct)
{
    // Its hits are laid over the text shown: that is the file as it is now.
    const QString shown = preview.file_info().absoluteFilePath();
    // If the file has changed, the page is read again first. open may itself restart a search for
    // this very panel; the stop_search that follows ends it, so only the search asked for here
    // remains.
    if (!shown.isEmpty() && !shows_as_it_is(shown))
        open(QFileInfo(shown));
    stop_search(n);
    SearchRun &run = runs[n];
    // The flag is shared with the worker, so it stays valid after run.stop is reset or the page is
    // destroyed.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    run.stop = stop;
    run.pending = true;
    // Cleared on every start, so a caller that wants a quiet run must set it after this method
    // returns.
    run.quiet = false;
    // Relaxed order is enough, because no other data is handed over by way of the flag.
    filter.setStopCheck([stop] { return stop->load(std::memory_order_relaxed); });
    // Plain copies cross to the worker: the path text, the filter, the stop flag.
    const QString path = preview.file_info().absoluteFilePath();
    // Read after stop_search, which has just raised it; this is the number the result must still
    // match.
    const unsigned number = run.number;
    QPointer<PanPreviewAsc> guard(this);
    // Counted before the hand-over, so a search waiting in the pool is seen too.
    ++runningSearches;
    orv::XThreadPool::start_function_global(
        [guard, path, filter, stop, n, number, direct]() mutable {
            FileResult result;
            // The version the worker read travels with the hits, so on_search_done can compare it
            // with the version on the page.
            const FileVersion read = search_as_it_is(path, filter, result);
            if (!stop->load()) {
                // The check belongs to this run alone, so the filter goes back without it.
                // Changing the captured filter is what makes the lambda mutable.
                filter.setStopCheck(nullptr);
                orv::qt::run_in_Gui_Thread(
                    [guard, path, n, number, direct, result = std::move(result), filter, read] {
                        // The guard is tested here, on the GUI thread where the page lives, and
                        // not in the worker, where the page could vanish right after the test.
                        if (guard)
                            guard->on_search_done(n, number, path, result, filter, direct, read);
                    },
                    0);
            }
            // Lowered after the result was posted, so a count of 0 doesn't mean that the hits are
            // already shown.
            --runningSearches;
        });
}

// Takes the result of a finished run. The checks go from cheap to costly in effect: a run that was
// replaced, another file on the page, then another version of the same file. Only hits that pass
// all three reach a layer.
void PanPreviewAsc::on_search_done(unsigned n, unsigned number, const QString &path,
                                   const FileResult &result,
                                   const orv::find::XContentFilter &filter, bool direct,
                                   const FileVersion &read)
{
    SearchRun &run = runs[n];
    if (run.number != number || !run.pending)
        return;
    run.pending = false;
    run.stop.reset();
    // The hits belong to a file the page no longer shows.
    if (preview.file_info().absoluteFilePath() != path) {
        orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc, result for '$' dropped", path);
        return;
    }
    // The file changed under the search: its hits are not those of the text shown.
    if (read != shownVersion) {
        // With rounds at 0, the first three mismatches search again and the fourth gives up.
        // start_search reads the page again if the file on disk has moved on.
        if (++run.rounds < 4) {
            // Kept aside because start_search clears it.
            const bool quiet = run.quiet;
            start_search(n, filter, direct);
            runs[n].quiet = quiet;
            return;
        }
        orv::Logger::logFormatted<orv::WARNING>(
            "PanPreviewAsc, '$' changes while it is searched: its hits are not shown", path);
        reset_panel_search(panSearch[n]);
        return;
    }
    // Old marks, pattern and count go before the new ones come; show_result then fills the fields
    // again from the filter.
    reset_panel_search(panSearch[n]);
    if (direct) {
        if (result.layer.size() == 0)
            orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc::on_direct_mark_search - NIX");
        show_direct_mark_result(result);
        return;
    }
    // A search run again after the text was read again lays its marks without taking the place
    // of the layer the user steps through.
    if (run.quiet && currentLayerId != 0 && currentLayerId != firstLayerId + n) {
        // A quiet run whose own layer is the current one doesn't come here but goes to
        // show_result, since the slider's range has to follow the new number of hits.
        orv::find::XRamLayer &layer = layer_of(n);
        layer.clear();
        layer.add_ram_layer(result.layer);
        layer.set_color_background(panSearch[n]->color().rgba());
        layer.set_active_mark_index(0);
        panSearch[n]->set_hits(result.layer);
        textView->re_paint();
        return;
    }
    show_result(result, filter, n);
}

// Showing results.

void PanPreviewAsc::update_search_results(const FileResult &result,
                                          const orv::find::XContentFilter &filter, unsigned n)
{
    // A search of that panel still on its way would replace this result later.
    stop_search(n);
    show_result(result, filter, n);
}

// Makes the result the current layer and moves the slider, the focus and the view to its first
// hit. With no hits the current layer stays as it was, and only the panel's fields are updated.
void PanPreviewAsc::show_result(const FileResult &result, const orv::find::XContentFilter &filter,
                                unsigned n)
{
    PanelSearch *panel = get_panel_search(n);
    // Takes the number from the panel: if n is out of range, the panel is the first one, and n
    // must become 0 to match its layer.
    n = panel->number;
    orv::find::XRamLayer &layer = layer_of(n);
    if (result.layer.size() == 0) {
        orv::Logger::logFormatted<orv::DEBUG>("PanelResults::on_jump_to_result, NIX");
        panelNavigation->setEnabled(false);
        // The row still tells what was searched and that nothing was found.
        panel->set_content_filter(filter);
        panel->set_hits(result.layer);
        return;
    }
    panelNavigation->setEnabled(true);
    ramLayerSearch = &layer;
    currentLayerId = firstLayerId + n;
    preview.set_XRamLayer(&layer);
    // Remembered so that repoint_layers can hand the preview this layer again after another one
    // was added.
    previewLayerId = currentLayerId;
    layer.clear();
    // Reached only with hits, so a pattern that found nothing doesn't enter the history.
    if (!filter.pattern.isEmpty())
        panel->add_history(filter.pattern);
    const QColor color = panel->color();
    layer.add_ram_layer(result.layer);
    layer.set_color_background(color.rgba());
    layer.clear_active_mark();
    layer.set_active_mark_index(0);
    textView->re_paint();
    textView->setFocus(Qt::OtherFocusReason);
    panel->set_content_filter(filter);
    panel->set_hits(result.layer);

    orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc::update_search_results");
    if (ramLayerSearch) {
        // The slider runs opposite to the hits: value = maximum - index. With 5 hits the maximum
        // is 4, so the first hit, index 0, has the value 4 and the last one the value 0.
        const int top = int(ramLayerSearch->size()) - 1;
        set_slider_maximum(top);
        slider->setValue(top, true);
    } else {
        orv::Logger::logFormatted<orv::ERROR>(
            "PanPreviewAsc::update_search_results, ramLayerSearch == nullptr");
    }
    if (layer.has_active_mark_index())
        hitScroll.request(currentLayerId, 100);
    enable_slider_later(color);
}

// Like show_result, but for the marks of a selection: it leaves the focus, the history and the
// scroll position alone, so the user can go on reading. Without hits the current layer stays.
void PanPreviewAsc::show_direct_mark_result(const FileResult &result)
{
    orv::find::XRamLayer &layer = layer_of(2);
    if (result.layer.size() == 0)
        return;
    panelNavigation->setEnabled(true);
    ramLayerSearch = &layer;
    currentLayerId = firstLayerId + 2;
    preview.set_XRamLayer(&layer);
    previewLayerId = currentLayerId;
    layer.clear();
    const QColor color = panSearch[2]->color();
    layer.add_ram_layer(result.layer);
    layer.set_color_background(color.rgba());
    layer.clear_active_mark();
    layer.set_active_mark_index(0);
    // The slider follows layer 1002 too, without moving the view.
    set_slider_maximum(int(layer.size()) - 1);
    slider->setValue(slider->maximum(), false);
    enable_slider_later(color);
    textView->re_paint();
}

// Empties the panel's layer, pattern and count, but doesn't stop a search. Callers stop it first
// or come from a run that has ended; otherwise its result would appear in the emptied panel.
void PanPreviewAsc::reset_panel_search(PanelSearch *panel)
{
    if (!panel)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("panSearch == NULL"));
    orv::find::XRamLayerGroup &group = textView->renderer.layerGroupSearch;
    const unsigned id = firstLayerId + panel->number;
    if (group.contains_layer(id))
        group.layer_by_ID(id).clear();
    panel->comboPattern->setEditText(QString());
    panel->labelHits->setText(QString());
    set_slider_color(QColor(Qt::lightGray));
    textView->re_paint();
}

// Switching the direct marking on needs no work here, as the next selection starts the search.
// Switching it off removes the marks of panel 2 and any search still running for it.
void PanPreviewAsc::on_pattern_mode_changed(bool on)
{
    if (on)
        return;
    stop_search(2);
    reset_panel_search(panSearch[2]);
}

// Stepping through hits.

void PanPreviewAsc::scroll_to_active_mark()
{
    textView->re_paint();
    if (const orv::find::XRam *mark = ramLayerSearch->active_mark()) {
        textView->scrollToRam(*mark);
        adapt_slider_navi_pos();
    }
}

// Moves one hit back or on and stops at both ends. With 5 hits, going on from index 4 would give
// 5, so the mark stays at 4. The view still scrolls to the mark, which brings it back if the user
// had scrolled away.
void PanPreviewAsc::on_mark_increment(bool up)
{
    if (!ramLayerSearch) {
        orv::Logger::logFormatted<orv::ERROR>("PanPreviewAsc::on_mark_increment");
        return;
    }
    const int index = ramLayerSearch->active_mark_index();
    if (index >= 0) {
        const int next = up ? index - 1 : index + 1;
        if (next >= 0 && next < int(ramLayerSearch->size())) {
            ramLayerSearch->clear_active_mark();
            ramLayerSearch->set_active_mark_index(unsigned(next));
        }
    }
    scroll_to_active_mark();
}

void PanPreviewAsc::on_mark_to_top(bool first)
{
    if (!ramLayerSearch) {
        orv::Logger::logFormatted<orv::ERROR>("PanPreviewAsc::on_mark_to_top");
        return;
    }
    ramLayerSearch->clear_active_mark();
    if (first)
        ramLayerSearch->set_active_mark_first();
    else
        ramLayerSearch->set_active_mark_last();
    scroll_to_active_mark();
}

void PanPreviewAsc::adapt_slider_navi_pos()
{
    if (!ramLayerSearch) {
        orv::Logger::logFormatted<orv::ERROR>("PanPreviewAsc::adapt_slider_navi_pos");
        return;
    }
    // A negative index means that no mark is active; the slider then keeps its place.
    const int index = ramLayerSearch->active_mark_index();
    if (index >= 0)
        slider->setValue(slider->maximum() - index, false);
}

// Turns the slider's value back into a hit: with 5 hits the maximum is 4, and the value 1 gives
// index 3. This holds only while the maximum is the layer's size less one, so each change of the
// current layer has to set the maximum as well.
void PanPreviewAsc::on_slider_find_res_val_changed(int value)
{
    if (!ramLayerSearch) {
        orv::Logger::logFormatted<orv::ERROR>(
            "PanPreviewAsc::on_slider_find_res_val_changed, ramLayerSearch == nullptr");
        return;
    }
    const int index = slider->maximum() - value;
    ramLayerSearch->clear_active_mark();
    ramLayerSearch->set_active_mark_index(unsigned(index));
    textView->re_paint();
    if (const orv::find::XRam *mark = ramLayerSearch->active_mark())
        textView->scrollToRam(*mark);
}

// The current layer.

void PanPreviewAsc::on_layer_changed(int id)
{
    orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc::on_layer_changed, id:$", id);
    // Computed as int, so an id below the first layer gives a negative number and is refused
    // instead of wrapping round to a large one.
    const int n = id - int(firstLayerId);
    if (n < 0 || n >= int(countPanels)) {
        orv::Logger::logFormatted<orv::ERROR>("PanPreviewAsc::on_layer_changed, panel_no:$ !!!", n);
        return;
    }
    orv::find::XRamLayerGroup &group = textView->renderer.layerGroupSearch;
    if (!group.contains_layer(unsigned(id)))
        return;
    ramLayerSearch = &group.layer_by_ID(unsigned(id));
    currentLayerId = unsigned(id);
    // The preview stepped onto this layer itself.
    previewLayerId = unsigned(id);
    orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc::on_layer_changed, panel_no:$", n);
    PanelSearch *panel = get_panel_search(unsigned(n));
    set_slider_color(panel->color());
    const int size = int(ramLayerSearch->size());
    set_slider_maximum(size - 1);
    // An empty layer has a maximum of 0 and can't be stepped through, so the slider is disabled.
    slider->setEnabled(size > 0);
    const int index = ramLayerSearch->active_mark_index();
    if (index >= 0)
        slider->setValue(slider->maximum() - index, true);
}

// Serves both a new colour and a plain click on the colour field. It makes the panel's layer
// current for the arrows and the slider; the layer held by the preview, and with it
// previewLayerId, stays the same.
void PanPreviewAsc::on_layer_color(PanelSearch *panel, const QColor &color)
{
    if (!panel)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("panSearch == NULL"));
    // A panel that has not searched yet gets its empty layer.
    ramLayerSearch = &layer_of(panel->number);
    currentLayerId = firstLayerId + panel->number;
    ramLayerSearch->set_color_background(color.rgba());
    textView->re_paint();
    set_slider_color(color);
    const int size = int(ramLayerSearch->size());
    set_slider_maximum(size - 1);
    slider->setEnabled(size > 0);
    const int index = ramLayerSearch->active_mark_index();
    if (index >= 0)
        slider->setValue(slider->maximum() - index, false);
}

// Sets the range for a layer of maximum + 1 hits; an empty layer passes -1 and gets 0. If the
// range shrinks from 9 to 4 while the value is 9, Qt clamps the value to 4, and that change would
// select index 0 if the signal were not blocked.
void PanPreviewAsc::set_slider_maximum(int maximum)
{
    // A value clamped by the new range must not pick a mark: the caller places the slider.
    const QSignalBlocker quiet(slider);
    slider->setMaximum(std::max(0, maximum));
}

void PanPreviewAsc::set_slider_color(const QColor &color)
{
    // Every change of colour makes a waiting enable_slider_later out of date, so it can't paint an
    // older colour over this one.
    ++styleTicket;
    slider->setStyleSheet(slider_style_sheet(color));
}

// Enables and colours the slider after a delay, unless something newer has happened. If the ticket
// is 6 here and reset_panel_search sets the gray before the delay is over, styleTicket is 7 and
// the call does nothing. The guard covers a page closed in the meantime.
void PanPreviewAsc::enable_slider_later(const QColor &color)
{
    QPointer<PanPreviewAsc> guard(this);
    const unsigned ticket = ++styleTicket;
    orv::XTools::run_in_gui_thread(
        [guard, ticket, color] {
            if (!guard || guard->styleTicket != ticket)
                return;
            guard->slider->setEnabled(true);
            guard->set_slider_color(color);
        },
        200);
}

// Adds two entries that put the selection, in double quotes, into the first or second search
// field; the search itself is not started. Panel 2 has no entry, as it serves the direct marking.
void PanPreviewAsc::copy_to_search_field_menu(orv::XMenu &menu, const QString &selection)
{
    menu.addSeparator();
    orv::XAction *first = menu.createAction(orv::xt(QStringLiteral("Copy \u2192 Search Field &1")));
    orv::XAction *second =
        menu.createAction(orv::xt(QStringLiteral("Copy \u2192 Search Field &2")));
    // An empty selection or one of more than 88 characters leaves both entries visible but
    // disabled.
    const bool usable = !selection.isEmpty() && selection.size() <= 88;
    if (!usable) {
        orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc::ini - no selection");
        first->setEnabled(false);
        second->setEnabled(false);
    }
    const QString quoted = QLatin1Char('"') + selection + QLatin1Char('"');
    // The actions keep a guarded pointer, so choosing one after the page has gone does nothing.
    QPointer<PanPreviewAsc> guard(this);
    first->listeners = [guard, quoted] {
        if (guard)
            guard->panSearch[0]->comboPattern->setEditText(quoted);
    };
    second->listeners = [guard, quoted] {
        if (guard)
            guard->panSearch[1]->comboPattern->setEditText(quoted);
    };
}

} // namespace orvFinder
