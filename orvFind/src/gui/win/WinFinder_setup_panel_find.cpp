// The search panel of the main window: the search page, the four state pages, the filter menu,
// the filter from the widgets and the search history.
#include "gui/win/WinFinder.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/results/PanelResults.h"
#include "gui/services/ChinaChars.h"
#include "gui/win/FilterDescription.h"
#include "gui/win/FilterFromGui.h"
#include "gui/win/SearchNoteLabel.h"
#include "gui/win/WinFinderTexts.h"
#include "gui/win/WinFinder_open_with.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XAction.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XDateEdit.h>
#include <orv/XFileFilter.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMainPanel.h>
#include <orv/XMenu.h>
#include <orv/XMouseEvent.h>
#include <orv/XNode.h>
#include <orv/XPanelStacked.h>
#include <orv/XProgressBar.h>
#include <orv/XRecord.h>
#include <orv/XStatusBar.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>

namespace orvFinder {

namespace {

const QSize buttonIconSize(16, 16);
// With the room for an icon that the lists keep, about as wide as an empty list was.
const int comboCharacters = 4;

// Both texts are completed here: icon is a bare file name for icon_path, and tip goes through xt,
// so callers hand over the untranslated text.
orv::XButton *image_button(orv::XPanel *panel, const QString &icon, const QString &tip)
{
    return panel->createButtonImageIcon(icon_path(icon), orv::xt(tip), buttonIconSize);
}

// The combo is the context object of the connection, so the connection ends with it. win is
// captured as a plain pointer, so the combo must not outlive the window.
orv::XComboBox *pattern_combo(orv::XPanel *panel, WinFinder *win, const QString &tip)
{
    auto *combo = panel->add(new orv::XComboBox(), true);
    combo->setEditable(true);
    // No completion while typing: Return searches for exactly the typed text, and the history
    // stays in the drop-down list.
    combo->setCompleter(nullptr);
    // With Qt's default policy Return would put the typed text into the list by itself. The
    // history grows through remember_search_text instead, which skips empty texts and passes the
    // new list on to the other windows.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The engine takes queries and pattern lists of any length: a cut text would be searched as
    // if it were the whole.
    orv::XLineEdit::take_any_length(combo->lineEdit());
    // A long text in the list must not widen the window to its length: the width comes from a
    // few characters and the row's stretch, not from the items.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(comboCharacters);
    if (!tip.isEmpty())
        combo->setToolTip(orv::xt(tip));
    // Qt emits customContextMenuRequested under this policy only; without it the handler connected
    // below would not run.
    combo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(combo, &QWidget::customContextMenuRequested, combo,
                     [win, combo](const QPoint &) { win->on_context_menu_pattern(combo); });
    return combo;
}

// A result page's notes: what is less than complete. They keep their width while the counts
// beside them have room to give.
orv::XLabel *notes_label(orv::XPanel *page)
{
    orv::XLabel *label = page->createLabel(QString(), false);
    label->hide();
    return label;
}

// The search page's note on a result page, first in its row: it takes the room the counts would
// take.
SearchNoteLabel *result_note_label(orv::XPanel *page)
{
    SearchNoteLabel *label = page->add(new SearchNoteLabel());
    label->hide();
    return label;
}

// A result page's counts: they fill the room the row has left, and only that, so that the notes
// before them are cut last.
orv::XLabel *counts_label(orv::XPanel *page)
{
    orv::XLabel *label = page->createLabel(QString(), false);
    // Ignored takes the text's own width out of the layout's reckoning, so a long count cannot
    // widen the window; the stretch of 1 then lets the label grow into the free room.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHorizontalStretch(1);
    label->setSizePolicy(policy);
    return label;
}

// The order matters: the items must be there before an index can point at one, and choosing an
// index puts that item's text into the field, so the saved text comes last. With the items "a" and
// "b", currIndex 1 and currText "abc", the field ends up showing "abc". combo must really be an
// XComboBox, as the cast is unchecked.
void restore_combo(orv::XNode *node, QComboBox *combo)
{
    auto *x = static_cast<orv::XComboBox *>(combo);
    x->set_data(node->get_string_array(QStringLiteral("pattern")), false);
    x->setCurrentIndex(node->getInt(QStringLiteral("currIndex"), 0), true);
    // The text as it was left, also when it is no history item or empty.
    const QString key = QStringLiteral("currText");
    // hasAttribute tells a text saved as empty from one that was not saved: the first clears the
    // field, the second leaves the text of the item at currIndex.
    if (x->isEditable() && node->hasAttribute(key))
        x->setEditText(node->getString(key, QString()));
}

// Counterpart of restore_combo: the three attribute names must stay the same in both, or a saved
// field comes back without its items, index or text.
void save_combo(orv::XNode *node, QComboBox *combo)
{
    auto *x = static_cast<orv::XComboBox *>(combo);
    node->set_string_array(QStringLiteral("pattern"), x->get_string_items());
    node->setInt(QStringLiteral("currIndex"), x->currentIndex());
    // The index alone would lose a text that was typed but is not in the list, so the text is kept
    // beside it.
    if (x->isEditable())
        node->setString(QStringLiteral("currText"), x->currentText());
}

// The nodes of the history fields, in the order of history_fields; the content's also keeps the
// scope.
constexpr std::size_t contentField = 2;

// field is the position in history_fields, 0 to 2, and picks the node's name; 2 gives
// SearchHistory/Content. Missing levels are created on the way, so reading from a new window node
// finds empty nodes rather than none.
orv::XNode *history_node(orv::XNode *nWin, std::size_t field)
{
    static const char *const names[] = {"PatternFile", "NPatternFile", "Content"};
    return nWin->getCreateNode(QStringLiteral("SearchHistory"), QString(), nullptr)
        ->getCreateNode(QLatin1String(names[field]), QString(), nullptr);
}

// Another window's field takes the items; what it shows stays, and so does the note beside it.
void take_history_items(orv::XComboBox *field, const std::vector<QString> &items)
{
    // An equal list leaves the field untouched, with its cursor and selection.
    if (field->get_string_items() == items)
        return;
    // Holds back the combo's own signals until the function returns, so that listeners to them do
    // not take the exchange of the list for an edit by the user.
    const QSignalBlocker quiet(field);
    // Read before the items are replaced, because replacing them can change what the field shows.
    const QString text = field->currentText();
    field->set_data(items, false);
    // findText gives -1 for a text that is no item, and index -1 clears the field, which is why
    // the text is set again afterwards. With "*.cp" in the field and the items "*.cpp" and "*.h",
    // the index becomes -1 and the field still ends up with "*.cp". The qualified call goes past
    // XComboBox's own setCurrentIndex.
    field->QComboBox::setCurrentIndex(
        field->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    field->setEditText(text);
}

// Every main window that has its search panel, hidden ones too.
std::vector<WinFinder *> main_windows()
{
    std::vector<WinFinder *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *win = qobject_cast<WinFinder *>(w);
        // The content field stands for the whole panel here, although setup_panel_find creates the
        // two pattern fields after it. Nothing may share a history between those steps.
        if (win && win->combo_filter_content)
            windows.push_back(win);
    }
    return windows;
}

} // namespace

// Runs before the other setup_panel functions, which fill the four state pages created here and
// add to the button lists begun here. The central widget and treeView must exist already. The
// filter rows are built hidden; apply_filter_bits shows those that are switched on.
void WinFinder::setup_panel_find()
{
    orv::XNode *nWin = getNodeWin();
    if (!nWin)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nWin == NULL"));
    // An unchecked cast: the window must have been given an XMainPanel as its central widget
    // before this.
    auto *content = static_cast<orv::XMainPanel *>(centralWidget());

    stackTop = content->add(new orv::XPanelStacked(false));
    stackTop->setMargins(0, 0, 0, 0)->setSpacing(0);
    pageSearch = stackTop->createPanelHorizontal(false);
    pageSearch->setMargins(0, 4, 0, 4)->setSpacing(0);
    pageScan = stackTop->createPanelHorizontal(false);
    pageScanResult = stackTop->createPanelHorizontal(false);
    pageContentSearch = stackTop->createPanelHorizontal(false);
    pageContentResult = stackTop->createPanelHorizontal(false);

    orv::XPanel *column = pageSearch->createPanelVertical(true);
    column->setMargins(0, 0, 0, 0)->setSpacing(6);

    // Content row.
    rowContent = column->createPanelHorizontal(false);
    rowContent->setMargins(0, 5, 0, 0);
    // No tip is passed because applyRegex below sets one that depends on the regex switch.
    combo_filter_content = pattern_combo(rowContent, this, QString());
    combo_filter_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    orv::XButton *regex = image_button(rowContent, QStringLiteral("brackets.svg"),
                                       QStringLiteral("Regular Expressions"));
    flag_regex.registerButton(regex, true, flag_regex);
    // Runs on a change of flag_regex and once directly below, so that colour and tip also fit the
    // value the flag starts with. The style is asked for at each run, so a switch between dark and
    // light reaches this field at the next toggle.
    auto applyRegex = [this](const bool &on) {
        const bool dark = orv::XTools::isOrvStyleDark();
        const QString bg = on ? (dark ? "#1a057b" : "#fcfbed") : (dark ? "#2d3339" : "white");
        combo_filter_content->setStyleSheet(
            QStringLiteral("QComboBox { background-color: %1; }").arg(bg));
        combo_filter_content->setToolTip(orv::xt(on ? QStringLiteral("Type your regular expression")
                                                    : QStringLiteral("Type simple expression")));
    };
    flag_regex.listeners += applyRegex;
    applyRegex(flag_regex);

    // The button shows one character in two forms, simplified U+6C49 while unchecked and
    // traditional U+6F22 while checked, so its face tells which form is chosen.
    buttonChinese = rowContent->add(new orv::XButton(QString(QChar(0x6C49))));
    // The style sheet below selects the button by this name; the two must be changed together.
    buttonChinese->setObjectName(QStringLiteral("chin"));
    buttonChinese->setStyleSheet(
        QStringLiteral("QPushButton#chin{padding-left:5px;padding-right:5px;}"));
    buttonChinese->setCheckable(true);
    buttonChinese->listenerChecked = [this](bool checked) {
        buttonChinese->setText(QString(QChar(checked ? 0x6F22 : 0x6C49)));
        on_traditional_chinese(checked);
    };
    // An empty label serves as a gap of at least 200 pixels before the scope.
    rowContent->createLabel(QString(), false)->setMinimumWidth(200);
    orv::XPanel *scope = rowContent->createPanelHorizontal(false);
    scope->setMargins(10, 0, 0, 0);
    scope->setMinimumWidth(180);
    scope->createLabel(orv::xt(QStringLiteral("Scope")) + QStringLiteral(":"), false);
    combo_scope = scope->create<orv::XTypedComboBox<unsigned>>();
    // The ids must stay equal to the positions: filter_from_GUI reads the chosen id, while the
    // history stores the position and restoreSearchHistory uses winFinderConfig.scope as a
    // position when nothing is stored. "Sentence" is 2 in both senses.
    combo_scope->add_item(0, orv::xt(QStringLiteral("File")))
        ->add_item(1, orv::xt(QStringLiteral("Paragraph")))
        ->add_item(2, orv::xt(QStringLiteral("Sentence")));

    // Filter row.
    orv::XPanel *row = column->createPanelHorizontal(false);
    row->setMargins(0, 0, 0, 0);
    buttonFilterMenu =
        image_button(row, QStringLiteral("filter_plus.svg"), QStringLiteral("Filter [ Alt+F ]"));
    *buttonFilterMenu = [this] {
        show_filter_menu();
    };
    combo_pattern = pattern_combo(row, this, QStringLiteral("Filter: File Pattern"));
    combo_pattern->hide();
    combo_not_pattern = pattern_combo(row, this, QString());
    combo_not_pattern->setStyleSheet(
        QStringLiteral("QComboBox { background-color: %1; }")
            .arg(orv::XTools::isOrvStyleDark() ? "#57461A" : "#F3E2C6"));
    combo_not_pattern->hide();

    // The value the first show applies, so that tree, listing and search agree from the start.
    const bool hidden = saved_filter_flags() & FILTER_HIDDEN_FILES;
    treeView->set_hidden_files(hidden);
    filter_flags.set_flag(FILTER_HIDDEN_FILES, hidden, false);

    panelTime = row->createPanelHorizontal(false);
    // No margins: the row stays as low as its fields.
    panelTime->setMargins(0, 0, 0, 0);
    // These ids do not follow the list's order: 3 is the range and stands fourth. The listener
    // below and build_filter work with the ids, so an entry may move in the list but must keep its
    // id.
    combo_time = panelTime->create<orv::XTypedComboBox<unsigned>>();
    combo_time->add_item(1, QStringLiteral("<="))
        ->add_item(2, QStringLiteral("="))
        ->add_item(4, QStringLiteral(">="))
        ->add_item(3, QStringLiteral(">.<"))
        ->add_item(5, QStringLiteral("year"));
    date1 = panelTime->add(new orv::XDateEdit());
    date2 = panelTime->add(new orv::XDateEdit());
    // Both fields start on the same day, so switching to the range shows two equal dates and not a
    // reversed pair.
    for (orv::XDateEdit *d : {date1, date2}) {
        d->setTimePattern(QStringLiteral("MMMM dd yyyy"), true);
        d->setDate(QDate::currentDate());
    }
    date2->hide();
    // Receives the id of the chosen entry. Id 3 shows both full dates, 5 shows a single field cut
    // down to the year, and the rest show one full date. A hidden date2 keeps its value and
    // filter_from_GUI still passes it on, so the mode has to decide whether it counts.
    combo_time->listenerValue = [this](unsigned area) {
        orv::Logger::logFormatted<orv::DEBUG>(
            "WinFinder::setup_panel_find, time, area:$",
            orv::XFileFilter::area_to_String(orv::XFileFilter::Area(area)));
        date1->setTimePattern(area == 5 ? QStringLiteral("yyyy") : QStringLiteral("MMMM dd yyyy"),
                              true);
        date2->setVisible(area == 3);
    };
    panelTime->hide();

    panelSize = row->createPanelHorizontal(false);
    panelSize->setMargins(0, 0, 0, 0);
    combo_size = panelSize->create<orv::XTypedComboBox<unsigned>>();
    combo_size->add_item(1, QStringLiteral("<="))
        ->add_item(2, QStringLiteral("="))
        ->add_item(4, QStringLiteral(">="))
        ->add_item(3, QStringLiteral("<.>"));
    // Plain text fields without a check while typing: what they hold is judged when
    // filter_from_GUI builds the filter, which then names the refused field.
    editSize1 = panelSize->add(new orv::XLineEdit());
    editSize2 = panelSize->add(new orv::XLineEdit());
    for (orv::XLineEdit *e : {editSize1, editSize2}) {
        e->setMaximumWidth(80);
        e->setToolTip(
            orv::xt(QStringLiteral("Input: pure number as bytes, or number kb,mb or gb")));
    }
    editSize2->hide();
    // As with the dates, id 3 is the range and the one mode that shows the second field. Its text
    // stays while it is hidden.
    combo_size->listenerValue = [this](unsigned area) {
        orv::Logger::logFormatted<orv::DEBUG>(
            "WinFinder::setup_panel_find, size, area:$",
            orv::XFileFilter::area_to_String(orv::XFileFilter::Area(area)));
        editSize2->setVisible(area == 3);
    };
    panelSize->hide();

    // A long note takes the room the row's fields and buttons leave and shortens its path to it;
    // its tool tip holds all of it.
    labelSearchNote = row->add(new SearchNoteLabel());
    labelSearchNote->hide();

    row->createSpacer();
    orv::XPanel *buttons = row->createPanelHorizontal(false);
    buttons->setMargins(0, 0, 0, 0);
    buttons->setMinimumWidth(180);
    buttonFind = image_button(buttons, QStringLiteral("find.svg"),
                              QStringLiteral("Search for Files and Contents"));
    *buttonFind = [this] {
        on_find();
    };
    *image_button(buttons, QStringLiteral("bookmark.svg"),
                  QStringLiteral("Bookmarks [ Alt + b]")) = [this] {
        on_bookmarks();
    };
    *image_button(buttons, QStringLiteral("collapse.svg"),
                  QStringLiteral("Collapse Tree")) = [this] {
        treeView->collapse_all_except_root();
    };
    *buttons->createButtonImageIcon(
        icon_path(QStringLiteral("tree3.svg")),
        orv::xt(QStringLiteral("Tree Views (Normal, Details, No Tree)")), buttonIconSize) = [this] {
        cycle_tree_view();
    };
    buttonApps =
        image_button(buttons, QStringLiteral("app.svg"), QStringLiteral("Custom Applications"));
    *buttonApps = [] {
        WinFinder_open_with::on_app_editor();
    };
    orv::XButton *wheel = image_button(buttons, QStringLiteral("wheel.svg"),
                                       QStringLiteral("Orvane Vireve Configuration"));
    *wheel = [this] {
        on_config();
    };
    // The right button opens the settings menu, beside the normal click action that opens the
    // configuration.
    wheel->listenerMousePress = [this](const orv::XMouseEvent &e) {
        if (e.isRightButton())
            on_settings_menu();
    };
    *image_button(buttons, QStringLiteral("help.svg"), QStringLiteral("Help")) = [this] {
        helpProgram();
    };
    *image_button(buttons, QStringLiteral("window.svg"), QStringLiteral("New Window")) = [] {
        new_win(QString());
    };
    orv::XButton *full = buttons->createButtonImageIcon595(
        icon_path(QStringLiteral("expand.svg")), orv::xt(QStringLiteral("Toggle Full Screen")),
        buttonIconSize);
    // This button and the hide button are merely collected here. Their actions are set by
    // setup_panel_findContents_result, together with those of that page's own pair.
    buttonsFullScreen.push_back(full);
    orv::XButton *hide = image_button(buttons, QStringLiteral("hide.svg"),
                                      QStringLiteral("Hide to Tray Menu [ Alt + h ]"));
    buttonsHide.push_back(hide);

    // Keeps the full-screen buttons of both pages in step, whichever way the mode was changed. The
    // list is read at the call, so buttons added after this point are covered too.
    listenerFullScreen += [this](bool on) {
        orv::Logger::logFormatted<orv::DEBUG>(
            "WinFinder_setup_panel_find::setup_panel_find, fullscreen:$", on);
        for (orv::XButton *b : buttonsFullScreen)
            b->setChecked(on);
    };

    // Hidden at the start like the other filter rows: apply_filter_bits takes a row's hidden state
    // as the record of whether it was switched on.
    rowContent->hide();

    content->setSpacing(0);
    content->setMargins(4, 4, 4, 0);
    statusBar = content->add(new orv::XStatusBar());
    setup_status_bar();
    timer_progress.listener = [this] {
        on_timer_progress();
    };
    history.set([this] { on_hist_state_change(); });
    // Needs the three history fields and combo_scope, so it cannot move above their creation.
    restoreSearchHistory();
    follow_note_inputs();
}

// Fills pageScan, so setup_panel_find must have run. Cancel here and Back on the result pages
// share on_escape_key with the Escape handling, so a change there reaches the buttons of all four
// state pages.
void WinFinder::setup_panel_scanDir()
{
    *pageScan->createButton(orv::xt(QStringLiteral("Cancel")), QString()) = [this] {
        on_escape_key();
    };
    labelScanCounters = pageScan->createLabel(QString(), false);
    pageScan->createSpacer();
}

void WinFinder::setup_panel_scanDir_result()
{
    *pageScanResult->createButton(orv::xt(QStringLiteral("Back")), QString()) = [this] {
        on_escape_key();
    };
    *pageScanResult->createButton(orv::xt(QStringLiteral("Results")), QString()) = [this] {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setup_panel_scanDir_result, Results");
        stacked->setCurrentWidget(panelResults);
        panelResults->set_view_mode(0);
    };
    // The order of adding is the order in the row: the search note, the notes, then the counts,
    // which stretch and so push the filter text to the right edge.
    labelScanResultNote = result_note_label(pageScanResult);
    labelScanNotes = notes_label(pageScanResult);
    labelScanFiles = counts_label(pageScanResult);
    labelScanFilter = pageScanResult->createLabel(QString(), false);
    labelScanFilter->setAlignmentRightV();
}

void WinFinder::setup_panel_findContents()
{
    *pageContentSearch->createButton(orv::xt(QStringLiteral("Cancel")), QString()) = [this] {
        on_escape_key();
    };
    // The bar runs from 0 to 100, so progress has to be handed to it as a percentage.
    progressBar = pageContentSearch->add(new orv::XProgressBar(0, 100, 0, Qt::Horizontal), true);
    pageContentSearch->createLabel(orv::xt(QStringLiteral("...find contents")), false);
}

// Must come after setup_panel_find: the loops at its end give their actions to the buttons
// gathered there as well as to the two added here. A button pushed to either list later would stay
// without one.
void WinFinder::setup_panel_findContents_result()
{
    *pageContentResult->createButton(orv::xt(QStringLiteral("Back")), QString()) = [this] {
        on_escape_key();
    };
    buttonContentResults =
        pageContentResult->createButton(orv::xt(QStringLiteral("Results")), QString());
    *buttonContentResults = [this] {
        orv::Logger::logFormatted<orv::DEBUG>(
            "WinFinder::setup_panel_findContents_result, Content Find Results");
        stacked->setCurrentWidget(panelResults);
        // View mode 0 is set here and by the Results button of the scan page, so both open the
        // list in the same view, whatever was chosen before.
        panelResults->set_view_mode(0);
    };
    labelContentResultNote = result_note_label(pageContentResult);
    labelContentNotes = notes_label(pageContentResult);
    labelContentStatus = counts_label(pageContentResult);
    buttonContentScope = pageContentResult->createButton(orv::xt(QStringLiteral("Paragraph")),
                                                         orv::xt(QStringLiteral("Scope")));
    buttonContentScope->setEnabled(false);
    editContentPattern = pageContentResult->add(new orv::XLineEdit());
    editContentPattern->setReadOnly(true);
    // The field shows a pattern of any length, so it must not cut one that the search field
    // accepted whole.
    orv::XLineEdit::take_any_length(editContentPattern);
    editContentPattern->setMinimumWidth(200);
    editContentPattern->setToolTip(orv::xt(QStringLiteral("Pattern")));
    orv::XButton *full = pageContentResult->createButtonImageIcon595(
        icon_path(QStringLiteral("expand.svg")), orv::xt(QStringLiteral("Toggle Full Screen")),
        buttonIconSize);
    buttonsFullScreen.push_back(full);
    buttonsHide.push_back(image_button(pageContentResult, QStringLiteral("hide.svg"),
                                       QStringLiteral("Hide to Tray Menu")));
    for (orv::XButton *b : buttonsFullScreen)
        *b = [this, b] {
            // A click already flips the button's check mark; the state that toggle_full_screen
            // returns replaces it, so the mark shows the window's real mode.
            b->setChecked(toggle_full_screen());
        };
    for (orv::XButton *b : buttonsHide) {
        *b = [this] {
            on_hide_window();
        };
    }
}

// Gathers the widgets' values into a FilterInput, lets build_filter judge them and names the first
// refused field. Values of hidden rows are passed too; in.flags tells which are switched on. A
// filter is returned even when a field was refused, so a caller must look at errorWidget, which
// becomes null when nothing is wrong. Either pointer may be null if that answer is not wanted.
orv::find::XFilter WinFinder::filter_from_GUI(QWidget **errorWidget, QString *errorText)
{
    FilterInput in;
    in.flags = filter_flags.flags();
    in.pattern = combo_pattern->currentText();
    in.not_pattern = combo_not_pattern->currentText();
    in.time_mode = combo_time->selected();
    // Return searches while the cursor may still stand in a date field with a month just typed.
    date1->take_typed_date();
    date2->take_typed_date();
    in.date1 = date1->date();
    in.date2 = date2->date();
    in.size_mode = combo_size->selected();
    // The sizes go to build_filter as typed, with their spaces; the messages below show them
    // trimmed.
    in.size1 = editSize1->unTrimmed_text();
    in.size2 = editSize2->unTrimmed_text();
    in.content = combo_filter_content->currentText();
    in.scope = combo_scope->selected();
    in.regex = flag_regex;
    for (const QString &ext : winFinderConfig.textFileExtensions)
        in.text_extensions.insert(ext);
    FilterBuilt built = build_filter(in);
    QWidget *refused = nullptr;
    QString reason;
    // One problem is reported at a time, in this order: content, an unreadable size, a reversed
    // size range, a reversed date range. size_error 1 blames editSize1, another non-zero value
    // editSize2. For a reversed range the second field is blamed and the message names both
    // values, such as 5mb and 1mb.
    if (built.content_error) {
        refused = combo_filter_content;
        reason = built.content_error_text;
    } else if (built.size_error != 0) {
        refused = built.size_error == 1 ? editSize1 : editSize2;
        reason = size_refused_text(built.size_error == 1 ? in.size1.trimmed() : in.size2.trimmed());
    } else if (built.size_reversed) {
        refused = editSize2;
        reason = size_range_reversed_text(in.size1.trimmed(), in.size2.trimmed());
    } else if (built.time_reversed) {
        refused = date2;
        reason = date_range_reversed_text(date1->text(), date2->text());
    }
    if (errorWidget)
        *errorWidget = refused;
    if (errorText)
        *errorText = reason;
    // A member of a local object is not moved by a plain return, so without std::move the filter
    // would be copied.
    return std::move(built.filter);
}

// The menu lives on the stack and exec blocks until it closes, so the actions captured below stay
// valid while their listeners can run.
void WinFinder::show_filter_menu()
{
    orv::XMenu menu(this);
    menu.enabledToolTips = true;
    for (const FilterDescription &d : filter_descriptions()) {
        // A marker among the descriptions, not a switch: it must be caught before the entry is
        // used as a flag.
        if (d.bit == FILTER_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        orv::XAction *a =
            menu.createActionTT(d.title, true, filter_flags.isFlag(d.bit), true, d.tool_tip, 0);
        a->setID(int(d.bit));
        // A copy, so that the listener does not refer to the loop's description.
        const unsigned bit = d.bit;
        a->listeners = [this, a, bit] {
            // Takes the state from the action instead of flipping the flag, so the tick in the
            // menu and the flag cannot drift apart.
            filter_flags.set_flag(bit, a->isChecked(), true);
        };
    }
    menu.addSeparator();
    menu.createAction(orv::xt(QStringLiteral("Set to favorite filter")), false, false, true, 0)
        ->listeners = [this] {
        // Replaces the whole set of switches: one that is on now but missing from the favorite
        // goes off.
        filter_flags.set_flags(winFinderConfig.filterBits, true);
    };
    menu.exec(buttonFilterMenu->mapToGlobal(QPoint(0, buttonFilterMenu->height() + 10)));
}

namespace {

// The search rows as the user reads them: the content row, then the filter row from the left.
constexpr unsigned searchRows[] = {FILTER_CONTENT, FILTER_PATTERN, FILTER_NOT_PATTERN, FILTER_TIME,
                                   FILTER_SIZE};

} // namespace

// The widget that is shown or hidden for a filter bit. Bits without a row, such as
// FILTER_TEXT_FILES, give null; the callers here pass bits from searchRows, which has an entry for
// each case.
QWidget *WinFinder::search_row(unsigned bit) const
{
    switch (bit) {
    case FILTER_CONTENT:
        return rowContent;
    case FILTER_PATTERN:
        return combo_pattern;
    case FILTER_NOT_PATTERN:
        return combo_not_pattern;
    case FILTER_TIME:
        return panelTime;
    case FILTER_SIZE:
        return panelSize;
    }
    return nullptr;
}

// The widget inside the row that takes the typing: the first date or size rather than the combo
// before it. The two pattern combos are row and field in one, so they fall through to search_row.
QWidget *WinFinder::search_row_field(unsigned bit) const
{
    switch (bit) {
    case FILTER_CONTENT:
        return combo_filter_content;
    case FILTER_TIME:
        return date1;
    case FILTER_SIZE:
        return editSize1;
    }
    return search_row(bit);
}

// For a row that has just appeared: its text is selected, so typing replaces it. bit must belong
// to a search row, as the field is used without a null check.
void WinFinder::focus_search_row(unsigned bit)
{
    QWidget *field = search_row_field(bit);
    // As a key gives it: a date field selects its first part, which a typed month replaces.
    field->setFocus(Qt::ShortcutFocusReason);
    if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->lineEdit()->selectAll();
    else if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
}

// Moves the cursor after the rows have changed. A newly shown row gets it; otherwise, if the row
// that held it has gone, a neighbour does; otherwise it stays. The masks may carry bits without a
// row, which are ignored; held is a single row bit, or 0 if the cursor was in none of them.
void WinFinder::place_search_cursor(unsigned shownBefore, unsigned held, unsigned shown)
{
    unsigned added = 0;
    // Of several rows shown at once, the last in the order the first show gives the cursor.
    for (unsigned bit :
         {FILTER_TIME, FILTER_SIZE, FILTER_PATTERN, FILTER_NOT_PATTERN, FILTER_CONTENT}) {
        // Later bits overwrite earlier ones. If the time row was shown and size and content join
        // it, added becomes FILTER_SIZE and then FILTER_CONTENT, so the content field wins.
        if ((shown & bit) && !(shownBefore & bit))
            added = bit;
    }
    if (added) {
        focus_search_row(added);
        return;
    }
    if (!held || (shown & held))
        return;
    // The next shown row below the hidden one, else the nearest above, else the path field. The
    // text there is added to, never replaced.
    const int count = int(std::size(searchRows));
    // Position of the hidden row in searchRows. Say the NOT pattern (2) is hidden: with content
    // and size shown, the search downwards passes time and stops at size (4). With content alone,
    // it finds nothing below and goes up to content (0).
    const int at = int(std::find(std::begin(searchRows), std::end(searchRows), held) - searchRows);
    QWidget *field = nullptr;
    for (int i = at + 1; i < count && !field; ++i)
        field = (shown & searchRows[i]) ? search_row_field(searchRows[i]) : nullptr;
    for (int i = at - 1; i >= 0 && !field; --i)
        field = (shown & searchRows[i]) ? search_row_field(searchRows[i]) : nullptr;
    if (!field)
        field = navigationBar->editPath;
    // Qt's line edit selects its text when focus comes by shortcut or Tab. This reason avoids
    // that, and end(false) then puts the cursor behind the text without a selection.
    field->setFocus(Qt::OtherFocusReason);
    if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->lineEdit()->end(false);
    else if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->end(false);
}

// Brings the rows, the hidden-files setting, the cursor and the menu icon in line with bits. The
// first call also marks the rows as applied, which changes how later calls place the cursor.
void WinFinder::apply_filter_bits(unsigned bits)
{
    // Read before any row is hidden: Qt moves the cursor out of a hidden row by itself.
    unsigned shownBefore = 0;
    unsigned held = 0;
    QWidget *focus = QApplication::focusWidget();
    for (unsigned bit : searchRows) {
        QWidget *row = search_row(bit);
        // isHidden asks whether the row itself was switched off. isVisible would also be false for
        // a switched-on row while another page is in front or the window is in the tray, and that
        // row would then count as newly shown.
        if (!row->isHidden())
            shownBefore |= bit;
        // A pattern combo can have the focus itself, while in the other rows it lies with a child,
        // hence the two tests.
        if (focus && (focus == row || row->isAncestorOf(focus)))
            held = bit;
    }
    combo_pattern->setVisible(bits & FILTER_PATTERN);
    combo_not_pattern->setVisible(bits & FILTER_NOT_PATTERN);
    rowContent->setVisible(bits & FILTER_CONTENT);
    panelTime->setVisible(bits & FILTER_TIME);
    panelSize->setVisible(bits & FILTER_SIZE);
    on_hidden_files(bits & FILTER_HIDDEN_FILES);
    // At the first call the rows are still hidden from setup, so place_search_cursor would take
    // every stored row for one the user has just added and select its text.
    if (filter_rows_applied) {
        place_search_cursor(shownBefore, held, bits);
    } else {
        // The stored switches at the first show: the last shown of these keeps the cursor.
        filter_rows_applied = true;
        // The later setFocus wins, so content comes before the NOT pattern, then pattern, size and
        // time. place_search_cursor uses the same order for several new rows; keep the two in
        // step.
        if (bits & FILTER_TIME)
            combo_time->setFocus();
        if (bits & FILTER_SIZE)
            combo_size->setFocus();
        if (bits & FILTER_PATTERN)
            combo_pattern->setFocus();
        if (bits & FILTER_NOT_PATTERN)
            combo_not_pattern->setFocus();
        if (bits & FILTER_CONTENT)
            combo_filter_content->setFocus();
    }
    note_inputs_shown();
    // The text-files switch has no row of its own, so the green icon is what shows in the panel
    // that it is on.
    buttonFilterMenu->setImageIcon(icon_path((bits & FILTER_TEXT_FILES)
                                                 ? QStringLiteral("filter_plus_green.svg")
                                                 : QStringLiteral("filter_plus.svg")),
                                   buttonIconSize);
}

// Fills the three history fields from the window's node. Nothing stored gives empty lists, and the
// scope then comes from the configuration.
void WinFinder::restoreSearchHistory()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::restoreSearchHistory");
    orv::XNode *nWin = getNodeWin();
    if (!nWin)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nWin == NULL"));
    const std::array<orv::XComboBox *, 3> fields = history_fields();
    for (std::size_t k = 0; k < fields.size(); ++k)
        restore_combo(history_node(nWin, k), fields[k]);
    combo_scope->setCurrentIndex(
        history_node(nWin, contentField)
            ->getInt(QStringLiteral("scopeIndex"), int(winFinderConfig.scope)),
        true);
}

// Writes what restoreSearchHistory reads, under the same nodes and names. Unlike
// share_search_history, it also saves the current index, the text in the field and the scope.
void WinFinder::saveSearchHistory()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::saveSearchHistory");
    orv::XNode *nWin = getNodeWin();
    if (!nWin)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nWin == NULL"));
    const std::array<orv::XComboBox *, 3> fields = history_fields();
    for (std::size_t k = 0; k < fields.size(); ++k)
        save_combo(history_node(nWin, k), fields[k]);
    history_node(nWin, contentField)
        ->setInt(QStringLiteral("scopeIndex"), combo_scope->currentIndex());
}

// The order is a contract: history_node names its nodes by it, contentField is 2 because of it,
// and share_search_history uses a position found in one window for the fields of another.
// Reordering would load stored lists into the wrong fields.
std::array<orv::XComboBox *, 3> WinFinder::history_fields() const
{
    return {combo_pattern, combo_not_pattern, combo_filter_content};
}

// Matching by case keeps "Foo" and "foo" as two entries. The list is shared right after the
// change, so the windows do not wait for a save.
void WinFinder::remember_search_text(orv::XComboBox *field, const QString &text)
{
    if (!field || text.isEmpty())
        return;
    field->add_to_history(text, Qt::MatchCaseSensitive);
    share_search_history(field);
}

void WinFinder::share_search_history(orv::XComboBox *field)
{
    const std::array<orv::XComboBox *, 3> fields = history_fields();
    const auto at = std::find(fields.begin(), fields.end(), field);
    // A field that is not one of this window's three history fields has no counterpart elsewhere
    // and is left alone.
    if (!field || at == fields.end())
        return;
    const std::size_t k = std::size_t(at - fields.begin());
    const std::vector<QString> items = field->get_string_items();
    std::vector<WinFinder *> windows = main_windows();
    // main_windows can miss this window, for example when it is not a top-level widget. Adding it
    // makes sure that its own node is written too.
    if (std::find(windows.begin(), windows.end(), this) == windows.end())
        windows.push_back(this);
    for (WinFinder *win : windows) {
        // This window's field is the source and needs no update; its node does. Only the list is
        // written: the stored index and text stay as they were until saveSearchHistory runs.
        if (win != this)
            take_history_items(win->history_fields()[k], items);
        // Stored at once, so that an end without the windows' close (a window hidden to the tray)
        // keeps it too.
        if (orv::XNode *node = win->getNodeWin())
            history_node(node, k)->set_string_array(QStringLiteral("pattern"), items);
    }
}

// Converts the text in the field, not the history. The text before the change is not kept, so
// switching back converts again and need not give the same characters as before.
void WinFinder::on_traditional_chinese(bool traditional)
{
    if (!combo_filter_content)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("combo_filter_content == NULL"));
    const QString s = combo_filter_content->currentText();
    orv::Logger::logFormatted<orv::DEBUG>(
        "WinFinder_setup_panel_find::on_traditional_chinese, s:'$'", s);
    combo_filter_content->setCurrentText(traditional ? ChinaChars::to_traditional(s)
                                                     : ChinaChars::to_simplified(s));
}

void WinFinder::cycle_tree_view()
{
    orv::Logger::logFormatted<orv::DEBUG>(
        "WinFinder_setup_panel_find::setup_panel_find, TREE VIEW");
    // Steps through 0, 1 and 2 and back: from 2, (2 + 1) % 3 gives 0.
    tree_view_mode = (tree_view_mode + 1) % 3;
    switch (tree_view_mode) {
    case NORMAL:
        orv::Logger::logFormatted<orv::DEBUG>("NORMAL");
        // The step before may have hidden the tree, so it is shown again before the header is set.
        treeView->show();
        treeView->showHeaderDetails(false);
        break;
    case DETAILS:
        orv::Logger::logFormatted<orv::DEBUG>("DETAILS");
        treeView->show();
        treeView->showHeaderDetails(true);
        break;
    default:
        orv::Logger::logFormatted<orv::DEBUG>("NO_TREE");
        treeView->hide();
        break;
    }
}

} // namespace orvFinder
