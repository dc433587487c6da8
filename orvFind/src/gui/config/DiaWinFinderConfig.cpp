/*
 * Shows the settings as a modal dialog that edits its own copy of a WinFinderConfig. setup copies
 * the record and builds the pages from it; it must run before anything reads the widgets. Some
 * check boxes write to the copy as they are clicked, and OK collects the remaining fields in
 * set_cfg_from_gui before the dialog closes. The caller then gets the copy back and does the
 * saving. Language and cache settings are not part of that record: they are applied directly, and
 * the font scale is asked for separately through selected_font_scale.
 */
#include "gui/config/DiaWinFinderConfig.h"

#include "gui/config/DialogButtons.h"
#include "gui/win/FilterDescription.h"
#include "gui/win/ScrollingPage.h"
#include "gui/win/WindowBase.h"

#include <orv/DialogProviders.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/OrvaneEngine.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XCache.h>
#include <orv/XCheckBox.h>
#include <orv/XComboBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMainPanel.h>
#include <orv/XMouseEvent.h>
#include <orv/XTabWidget.h>
#include <orv/XTextEdit.h>
#include <orv/XTools.h>

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace orvFinder {

using orv::xt;

namespace {

// The bits have the values of Qt's keyboard modifiers: Ctrl 0x04000000, Shift 0x02000000, Alt
// 0x08000000.
constexpr unsigned bitCtrl = 1u << 26;
constexpr unsigned bitShift = 1u << 25;
constexpr unsigned bitAlt = 1u << 27;

// Appends from...to to the list it is given, so nested calls chain ranges: steps(steps({}, 1, 7,
// 1), 8, 14, 2) gives 1 to 7, then 8, 10, 12, 14. The step must not be 0, or the loop would not
// end, and the ranges must be passed in ascending order, because select_or_add searches the result
// as a sorted list.
std::vector<unsigned> steps(std::vector<unsigned> values, unsigned from, unsigned to, unsigned by)
{
    for (unsigned v = from; v <= to; v += by)
        values.push_back(v);
    return values;
}

// Sizes outside the readable range fall back to the default.
unsigned sane_font_size(unsigned size)
{
    // The number lists start at 10, but select_or_add also offers a stored value outside them. A
    // stored 8 is therefore shown as 8 and becomes 16 on OK; 64 still passes, 65 does not.
    return (size < 10 || size > 64) ? 16 : size;
}

// The listener keeps a bare pointer to the box, so label and box must live equally long; the
// callers pair widgets of the same row.
void toggle_on_click(orv::XLabel *label, orv::XCheckBox *box)
{
    // A click, not a bare toggle, so the box's own listeners hear it.
    label->listenerMousePress += [box](const orv::XMouseEvent &) {
        box->click();
    };
}

} // namespace

DiaOrvFinderConfig::DiaOrvFinderConfig(QWidget *parent)
    : orv::XDialog(parent)
{
    setWindowIcon(QIcon(QStringLiteral(":/ov/icons/wheel.svg")));
}

DiaOrvFinderConfig::~DiaOrvFinderConfig() = default;

// Selects a value and first inserts it when the list lacks it, so that a setting made elsewhere is
// shown as it is and survives OK. The combo's items and its values vector run in parallel and must
// get the entry at the same index.
void DiaOrvFinderConfig::select_or_add(NumberCombo *combo, unsigned value)
{
    auto &values = combo->values;
    if (std::find(values.begin(), values.end(), value) == values.end()) {
        // With 10, 20, 50 and the value 30 the search stops at 50, so 30 goes in at index 2. The
        // index is taken before the insert, which invalidates the iterator.
        const auto at = std::lower_bound(values.begin(), values.end(), value);
        const int index = int(at - values.begin());
        values.insert(at, value);
        combo->insertItem(index, QString::number(value), QVariant(int(value)));
    }
    combo->select(value);
}

// Sorted because the set has no order of its own; without it the lines could change places
// whenever the field is refilled.
QString DiaOrvFinderConfig::filter_lines(const WinFinderConfig &record)
{
    QStringList lines;
    for (const QFileInfo &dir : record.filter)
        lines.append(dir.absoluteFilePath());
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

// Reads back what filter_lines wrote or the user typed. The ';' of the configuration's form is
// accepted as well: "/proc;/sys\r\n /dev" splits into "/proc", "/sys", an empty piece and " /dev",
// which gives three folders. Duplicates stay in this list and vanish when the caller puts it into
// the set.
std::vector<QString> DiaOrvFinderConfig::filter_from_text(const QString &text)
{
    std::vector<QString> folders;
    for (const QString &piece : text.split(QRegularExpression(QStringLiteral("[;\\n\\r]")))) {
        const QString folder = piece.trimmed();
        if (!folder.isEmpty())
            folders.push_back(folder);
    }
    return folders;
}

// The label must remain the first widget of the row: checkRow and others fetch it with
// widgetAt(0).
orv::XPanel *DiaOrvFinderConfig::row(orv::XPanel *page, const QString &label, unsigned labelWidth)
{
    orv::XPanel *line = page->createPanelHorizontal(false);
    line->setMargins(0, 0, 0, 0);
    line->createLabel(xt(label), false)->setMinimumWidth(int(labelWidth));
    return line;
}

// Call it after the row's fields are in place, as the spacer and the text go behind them. The
// label is disabled only to make it look grey.
void DiaOrvFinderConfig::describe(orv::XPanel *line, const QString &text)
{
    line->createSpacer();
    line->createLabel(xt(text), false)->setEnabled(false);
}

orv::XCheckBox *DiaOrvFinderConfig::checkRow(orv::XPanel *page, const QString &label, bool checked,
                                             const QString &description)
{
    orv::XPanel *line = row(page, label);
    // The box has no text of its own, so the row's label is wired to it to give the user a larger
    // place to click.
    orv::XCheckBox *box = line->createCheckBox(QString(), checked, QString());
    toggle_on_click(qobject_cast<orv::XLabel *>(line->widgetAt(0)), box);
    describe(line, description);
    return box;
}

// The values must ascend, since select_or_add looks for the place of a missing one by binary
// search.
DiaOrvFinderConfig::NumberCombo *DiaOrvFinderConfig::numberIn(orv::XPanel *line,
                                                              const std::vector<unsigned> &values,
                                                              unsigned current)
{
    auto *combo = line->add(new NumberCombo);
    for (unsigned v : values)
        combo->add_item(v, QString());
    select_or_add(combo, current);
    return combo;
}

DiaOrvFinderConfig::NumberCombo *DiaOrvFinderConfig::numberRow(orv::XPanel *page,
                                                               const QString &label,
                                                               const std::vector<unsigned> &values,
                                                               unsigned current,
                                                               const QString &description)
{
    orv::XPanel *line = row(page, label);
    NumberCombo *combo = numberIn(line, values, current);
    combo->setMinimumWidth(70);
    describe(line, description);
    return combo;
}

void DiaOrvFinderConfig::setup(const WinFinderConfig &record)
{
    setWindowTitle(xt(QStringLiteral("Orv Vireve -  Configuraton")));
    // The copy comes before the pages, which take their initial values from cfg.
    cfg = record;
    // The record's own theme flag is overwritten with the style now running, because the
    // configuration does not store it.
    cfg.flagDarkTheme = orv::KernelGUI::isOrvStyleDark();

    orv::XMainPanel *content = create_main_panel(Qt::Vertical);
    // tab_page adds to this widget, so it has to exist before the first page is made.
    tabWidget = content->add(new orv::XTabWidget);
    // The pages may be lower than they need, they scroll then: at a large scale they are taller
    // than the screen.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    tabWidget->setSizePolicy(policy);

    orv::XPanel *general = tab_page(QStringLiteral("General"));
    setup_general(general);
    setup_tree(tab_page(QStringLiteral("Tree")));
    setup_text_view(tab_page(QStringLiteral("Text View")));
    setup_cache(tab_page(QStringLiteral("Cache")));
    // Goes into the main panel and not into a tab; the panel hides itself at the end of its setup.
    setup_favorite_filter(content);
    general->createSpacer();

    // The row is made after the tabs so that it lies below them. It fills both button pointers,
    // which the handlers below need.
    ok_cancel_row(content, &buttonOk, &buttonCancel, xt(QStringLiteral("OK")),
                  xt(QStringLiteral("Cancel")));
    *buttonOk = [this] {
        // The fields are collected before accept, so that config() is complete when exec returns.
        set_cfg_from_gui();
        accept();
    };
    *buttonCancel = [this] {
        reject();
    };
}

// Returns the inner panel, not the tab: fields added to the tab itself would lie outside the
// scrolling part.
orv::XPanel *DiaOrvFinderConfig::tab_page(const QString &title)
{
    orv::XPanel *tab = tabWidget->createPanel(xt(title), Qt::Vertical);
    tab->setMargins(0, 0, 0, 0);
    auto *fields = new orv::XPanel(true);
    tab->add(new ScrollingPage(fields), true)
        ->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return fields;
}

QSize DiaOrvFinderConfig::opening_size() const
{
    // Takes the larger value for each side: a size hint of 720 x 380 opens as 720 x 400.
    return QSize(600, 400).expandedTo(sizeHint());
}

void DiaOrvFinderConfig::setup_general(orv::XPanel *page)
{
    // The list is 1 to 7, then 8, 10, 12, 14, then 16, 20, 24, 28, 32. A stored 9 is added between
    // 8 and 10.
    comboThreads = numberRow(
        page, QStringLiteral("Threads"), steps(steps(steps({}, 1, 7, 1), 8, 14, 2), 16, 32, 4),
        cfg.countThreads, QStringLiteral("Full Text Search - Multiple Parallel Tasks"));
    // Finds the row through the combo's parent, which holds because numberIn puts the combo
    // straight into the row.
    auto *threadsRow = qobject_cast<orv::XPanel *>(comboThreads->parentWidget());
    if (auto *label = qobject_cast<orv::XLabel *>(threadsRow->widgetAt(0)))
        label->setText(xt(QStringLiteral("Threads")) + QLatin1Char(':'));
    // The scale comes from the engine and not from cfg, and set_cfg_from_gui does not write it
    // anywhere; whoever opened the dialog has to ask selected_font_scale for it.
    comboScale = numberRow(page, QStringLiteral("Scaling"), steps({}, 100, 300, 10),
                           unsigned(orv::OrvaneEngine::getFontScale()),
                           QStringLiteral("Scale Fonts + Icons"));
    comboHexFont = numberRow(page, QStringLiteral("Font Size Hex-View"), steps({}, 10, 31, 1),
                             cfg.fontSizeHexView, QStringLiteral("Font Size Hex Viewer"));
    checkStatusBar = checkRow(page, QStringLiteral("Status Bar"), cfg.flagStatusBar,
                              QStringLiteral("Show/Hide Statusbar"));
    checkStatusBar->listenerChecked += [this](bool on) {
        cfg.flagStatusBar = on;
    };

    // Assembled by hand and not with checkRow, because a number box has to stand between the check
    // box and the description.
    orv::XPanel *autoLoad = row(page, QStringLiteral("Property Autoload"));
    checkAutoLoad = autoLoad->createCheckBox(QString(), cfg.flagPropAutoLoad, QString());
    toggle_on_click(qobject_cast<orv::XLabel *>(autoLoad->widgetAt(0)), checkAutoLoad);
    autoLoad->createSpacer();
    comboAutoLoad = numberIn(autoLoad, {1, 2, 3, 4, 5, 10, 20, 50, 100, 200},
                             unsigned(cfg.max_file_size_auto_calc_checksums));
    // toggled reports changes only, so the first state has to be set here. A disabled combo is
    // still read on OK, and the number is kept while autoload is off.
    comboAutoLoad->setEnabled(cfg.flagPropAutoLoad);
    connect(checkAutoLoad, &QCheckBox::toggled, comboAutoLoad, &QWidget::setEnabled);
    describe(autoLoad, QStringLiteral("max auto load (mb)"));

    checkDark = checkRow(page, QStringLiteral("Dark Theme"), cfg.flagDarkTheme,
                         QStringLiteral("Theme of Orvane Vireve"));
    checkDark->listenerChecked += [this](bool on) {
        cfg.flagDarkTheme = on;
    };

    // The stored number is taken apart into one box per key: 0x06000000 checks CTRL and SHIFT and
    // leaves ALT empty.
    orv::XPanel *cycle = row(page, QStringLiteral("Cycle Previews"));
    checkCtrl = cycle->createCheckBox(xt(QStringLiteral("CTRL")),
                                      (cfg.HotkeyCyclePreviews & bitCtrl) != 0, QString());
    checkShift = cycle->createCheckBox(xt(QStringLiteral("SHIFT")),
                                       (cfg.HotkeyCyclePreviews & bitShift) != 0, QString());
    checkAlt = cycle->createCheckBox(xt(QStringLiteral("ALT")),
                                     (cfg.HotkeyCyclePreviews & bitAlt) != 0, QString());
    describe(cycle, QStringLiteral("Key Combination"));

    checkReadOnly = checkRow(page, QStringLiteral("Read-Only"), cfg.flag_ov_read_only,
                             QStringLiteral("Delete,rename - not allowed"));

    orv::XPanel *lang = row(page, QStringLiteral("Language"));
    comboLang = lang->add(new orv::XComboBox);
    std::vector<QString> codes = orv::XTools::get_ar_lang();
    // OK applies whatever text the combo shows. If the running language were missing from the
    // list, it could not be preselected and pressing OK could switch the language.
    if (std::find(codes.begin(), codes.end(), orv::XTools::lang) == codes.end())
        codes.push_back(orv::XTools::lang);
    comboLang->set_data(codes, false);
    comboLang->item_select(orv::XTools::lang, false);
    describe(lang, QStringLiteral("Choose display language"));

    checkTradChinese =
        checkRow(page, QStringLiteral("Tradtitional Chinese"), cfg.flag_ov_trad_chinese,
                 QStringLiteral("Extra Trad. Chinese Button"));
    checkConfirmQuit = checkRow(page, QStringLiteral("Confirm quit"), cfg.flagConfirmQuit,
                                QStringLiteral("Confirm quitting openWith"));
}

// The button goes at the end of the head row and the text field below it on the page. The start
// folder is passed by pointer and read at the click, so it must live as long as the button; the
// callers pass members of cfg. Those members change only on OK, so the chooser opens at the folder
// setup was given, not at the text typed since.
orv::XLineEdit *DiaOrvFinderConfig::folderBlock(orv::XPanel *page, orv::XPanel *head,
                                                const QString &text, const QString &title,
                                                const QString *start)
{
    head->createSpacer();
    orv::XButton *select = head->createButton(xt(QStringLiteral("select")), QString());
    orv::XLineEdit *edit = page->createLineEdit(text, false);
    *select = [this, edit, title, start] {
        const QString chosen = orv::DialogProviders::getExistingDirectory(this, title, *start);
        // A cancelled chooser returns an empty string; the field then keeps its text.
        if (!chosen.isEmpty())
            edit->setText(chosen);
    };
    return edit;
}

void DiaOrvFinderConfig::setup_tree(orv::XPanel *page)
{
    page->createLabel(xt(QStringLiteral("Show")), true);
    orv::XPanel *show = page->createPanelHorizontal(false);
    orv::XCheckBox *dateSize =
        show->createCheckBox(xt(QStringLiteral("Date + Size")), cfg.flagTreeDateSize,
                             xt(QStringLiteral("Tree: Details - Time Stamp and Size")));
    // The three boxes of this row and "Use Filter" below are not kept as members, and
    // set_cfg_from_gui does not read them. These listeners are the only way their state reaches
    // cfg.
    dateSize->listenerChecked += [this](bool on) {
        cfg.flagTreeDateSize = on;
    };
    orv::XCheckBox *mouseOver =
        show->createCheckBox(xt(QStringLiteral("Mouse Over Info")), cfg.flagTreeMouseOverInfo,
                             xt(QStringLiteral("Tree: Mouse Over Info (Fullpath, Date+Size)")));
    mouseOver->listenerChecked += [this](bool on) {
        cfg.flagTreeMouseOverInfo = on;
    };
    show->createSpacer();
    orv::XCheckBox *dirOnly =
        show->createCheckBox(xt(QStringLiteral("Directories only")), cfg.flagTreeDirOnly,
                             xt(QStringLiteral("Tree: Directories only or Directories and Files")));
    dirOnly->listenerChecked += [this](bool on) {
        cfg.flagTreeDirOnly = on;
    };
    page->createSpacer();

    orv::XPanel *frame = page->createPanelVertical(false);
    frame->setObjectName(QStringLiteral("filter"));
    frame->setStyleSheet(
        QStringLiteral(".QFrame#filter{border-style:solid;border-width:1px;border-color:%1;}")
            .arg(orv::KernelGUI::isOrvStyleDark() ? QStringLiteral("#777a7d")
                                                  : QStringLiteral("gray")));
    frame->createLabel(xt(QStringLiteral("Hide")), true);
    editFilter = frame->createTextEdit(QString());
    // The field is read back as plain text, so formatting from a paste has no use here.
    editFilter->setAcceptRichText(false);
    editFilter->setPlainText(filter_lines(cfg));
    editFilter->setMaximumHeight(100);
    orv::XPanel *filterRow = frame->createPanelHorizontal(false);
    orv::XCheckBox *useFilter =
        filterRow->createCheckBox(xt(QStringLiteral("Use Filter")), cfg.flagUseFilter,
                                  xt(QStringLiteral("Filter for Directory Tree")));
    useFilter->listenerChecked += [this](bool on) {
        cfg.flagUseFilter = on;
    };
    filterRow->createSpacer();
    buttonAddFilter = filterRow->createButton(xt(QStringLiteral("&add")), QString());
    buttonClearFilter = filterRow->createButton(xt(QStringLiteral("&clear")), QString());
    *buttonAddFilter = [this] {
        const QString chosen = orv::DialogProviders::getExistingDirectory(
            this, QStringLiteral("Select a Directory"), QDir::currentPath());
        // Nothing changes after a cancelled chooser, nor when the file system root is chosen.
        if (chosen.isEmpty() || chosen == QLatin1String("/"))
            return;
        // Folders typed into the field so far stay.
        cfg.filter.clear();
        // The set is rebuilt from the text, extended, and written back sorted. Relative entries
        // become absolute on the way: with the working directory /home/u, the lines "/proc" and
        // "tmp" plus a chosen "/mnt" come back as "/home/u/tmp", "/mnt", "/proc". A folder that is
        // listed already does not appear twice.
        for (const QString &folder : filter_from_text(editFilter->toPlainText()))
            cfg.filter.insert(QFileInfo(folder));
        cfg.filter.insert(QFileInfo(chosen));
        editFilter->setPlainText(filter_lines(cfg));
    };
    *buttonClearFilter = [this] {
        editFilter->clear();
        cfg.filter.clear();
    };
    page->createSpacer();

    orv::XPanel *startHead = page->createPanelHorizontal(false);
    checkUseStartFolder = startHead->createCheckBox(xt(QStringLiteral("Use Start Folder")),
                                                    cfg.flagUseStartFolder, QString());
    editStartFolder =
        folderBlock(page, startHead, cfg.startFolder,
                    QStringLiteral("Start Folder for Orvane Vireve"), &cfg.startFolder);
    page->createSpacer();

    orv::XPanel *homeHead = page->createPanelHorizontal(false);
    homeHead->createLabel(xt(QStringLiteral("Home Folder")), false);
    editHomeFolder = folderBlock(page, homeHead, cfg.homeFolder,
                                 QStringLiteral("Home Folder for Orvane Vireve"), &cfg.homeFolder);
    page->createSpacer();

    orv::XPanel *rootHead = page->createPanelHorizontal(false);
    checkUseRootFolder = rootHead->createCheckBox(xt(QStringLiteral("Use Root Folder")),
                                                  cfg.flagUseRootFolder, QString());
    // The chooser for the root folder opens at the start folder, since root itself is empty by
    // default.
    editRoot = folderBlock(page, rootHead, cfg.root,
                           xt(QStringLiteral("Root Folder for Orvane Vireve")), &cfg.startFolder);
    page->createSpacer();
}

void DiaOrvFinderConfig::setup_text_view(orv::XPanel *page)
{
    orv::XPanel *extensions =
        row(page, QStringLiteral("File Extensions\nfor Text Files\nASCII + UTF8"));
    editExtensions = extensions->add(new orv::XTextEdit(QString(), QString()), true);
    editExtensions->setAcceptRichText(false);
    // Sorted for the reader; the configuration gets the unsorted form.
    editExtensions->setPlainText(cfg.ext_as_string(true));
    page->createPanelHorizontal(false);
    // The second range starts at 32 because the first ends at 31; a shared number would be listed
    // twice.
    comboFont = numberRow(page, QStringLiteral("Font Size"), steps(steps({}, 10, 31, 1), 32, 64, 4),
                          cfg.fontSize, QStringLiteral("Text Viewer Default Font Size"));
    checkRuler = checkRow(page, QStringLiteral("Ruler"), cfg.flagRuler,
                          QStringLiteral("Ruler for Text Viewer"));
    checkAutoWrap = checkRow(page, QStringLiteral("Auto Wrap"), cfg.flagAutoWrap,
                             QStringLiteral("Wraps if 3 byte seq UTF8 detected"));
    page->createSpacer();
}

// The values on this page come from XCache, not from cfg. Switch and size take effect on OK in
// apply_cache, while the "clear" button works at once and Cancel does not bring the files back.
void DiaOrvFinderConfig::setup_cache(orv::XPanel *page)
{
    page->createLabel(QStringLiteral("Reason for cache memory within Orvane Vireve\n"
                                     "is speed. More cache - more speed - in general.\n\n"
                                     "Read Documentation for detailled information\n"
                                     "If you have 'big data' you should have more cache also"),
                      false);
    const bool enabled = orv::XCache::is_cache_enabled();
    checkCache =
        page->createCheckBox(xt(QStringLiteral("Enable Cache Folder")), enabled, QString());
    orv::XPanel *block = page->createPanelVertical(false);
    block->setMargins(0, 0, 0, 0);
    block->setSunken();
    // As with autoload, the first state is set by hand and the connection follows later changes.
    block->setEnabled(enabled);
    connect(checkCache, &QCheckBox::toggled, block, &QWidget::setEnabled);

    orv::XPanel *folder = row(block, QStringLiteral("Folder"), 80);
    folder->createLineEdit(orv::XCache::get_dir().absolutePath(), true)->setReadOnly(true);
    orv::XPanel *size = row(block, QStringLiteral("Size"), 80);
    editCacheSize = size->createLineEdit(QString::number(orv::XCache::cache_size_mb()), false);
    size->createLabel(QStringLiteral("MB"), false);
    size->createSpacer();

    orv::XPanel *used = row(block, QStringLiteral("Used size"), 80);
    const unsigned real = orv::XCache::cache_size_real_mb(false);
    orv::Logger::logFormatted<orv::INFO>("-----------cache:$ mb real", real);
    orv::XLineEdit *usedField = used->createTextField(QString::number(real), QString(), true);
    used->createLabel(QStringLiteral("MB"), false);
    buttonClearCache = used->createButton(QStringLiteral("clear"), QString());
    buttonClearCache->setMinimumWidth(80);
    *buttonClearCache = [usedField] {
        // Only the cache's own files go; what else lies in the folder stays and is counted.
        orv::XCache::delete_cache_dir(false);
        // The size is measured again and not set to 0, because foreign files in the folder still
        // count.
        usedField->setText(QString::number(orv::XCache::cache_size_real_mb(false)));
    };
    orv::XButton *see = used->createButton(QStringLiteral("see"), QString());
    see->setMinimumWidth(80);
    *see = [] {
        orv::XTools::showFolderInFileManager(orv::XCache::get_dir().absolutePath());
    };
    page->createSpacer();
}

// Fills a panel that stays hidden. Its widgets are needed all the same, because OK rebuilds
// filterBits and scope from them.
void DiaOrvFinderConfig::setup_favorite_filter(orv::XPanel *content)
{
    orv::XPanel *panel = content->createPanelVertical(false);
    panel->createLabel(QStringLiteral("Favorite Filter"), true);
    for (const FilterDescription &part : filter_descriptions()) {
        if (part.bit == FILTER_SEPARATOR)
            continue;
        orv::XPanel *line = panel->createPanelHorizontal(false);
        line->setMargins(0, 0, 0, 0);
        orv::XLabel *title = line->createLabel(part.title, false);
        title->setMinimumWidth(300);
        orv::XCheckBox *box =
            line->createCheckBox(QString(), (cfg.filterBits & part.bit) != 0, QString());
        toggle_on_click(title, box);
        line->createSpacer();
        line->createLabel(part.tool_tip, false)->setEnabled(false);
        // Each box is kept with its bit, so that set_cfg_from_gui can put the mask together
        // without the descriptions.
        filterChecks.emplace_back(box, part.bit);
    }
    panel->createLabel(QString(), false);
    panel->createLabel(xt(QStringLiteral("Scope")), true);
    orv::XPanel *scope = panel->createPanelHorizontal(false);
    comboScope = scope->add(new NumberCombo);
    comboScope->add_item(0, xt(QStringLiteral("File")));
    comboScope->add_item(1, xt(QStringLiteral("Paragraph")));
    comboScope->add_item(2, xt(QStringLiteral("Sentence")));
    // A stored scope other than 0, 1 or 2 is added as a bare number and is kept on OK.
    select_or_add(comboScope, cfg.scope);
    describe(scope, QStringLiteral("Scope of searching"));
    panel->createLabel(QString(), false);
    panel->createSpacer();
    panel->hide();
}

unsigned DiaOrvFinderConfig::selected_font_scale() const
{
    // Before setup there is no combo, and the scale now in use is the answer.
    return comboScale ? comboScale->selected() : unsigned(orv::OrvaneEngine::getFontScale());
}

// Copies the widgets into cfg, so it must not run before setup has created them. The flags of the
// tree page are in cfg already through their listeners.
void DiaOrvFinderConfig::set_cfg_from_gui()
{
    orv::Logger::logFormatted<orv::DEBUG>("DiaWinFinderConfig::set_cfg_from_gui");
    cfg.countThreads = comboThreads->selected();
    cfg.flagDarkTheme = checkDark->isChecked();
    cfg.fontSize = sane_font_size(comboFont->selected());
    cfg.fontSizeHexView = sane_font_size(comboHexFont->selected());
    cfg.flagRuler = checkRuler->isChecked();
    cfg.flagAutoWrap = checkAutoWrap->isChecked();
    cfg.flagStatusBar = checkStatusBar->isChecked();
    cfg.flagConfirmQuit = checkConfirmQuit->isChecked();
    cfg.flag_ov_read_only = checkReadOnly->isChecked();
    cfg.flagPropAutoLoad = checkAutoLoad->isChecked();
    cfg.max_file_size_auto_calc_checksums = comboAutoLoad->selected();
    cfg.flag_ov_trad_chinese = checkTradChinese->isChecked();
    cfg.flagUseStartFolder = checkUseStartFolder->isChecked();
    cfg.startFolder = editStartFolder->text();
    cfg.homeFolder = editHomeFolder->text();
    cfg.flagUseRootFolder = checkUseRootFolder->isChecked();
    cfg.root = editRoot->text();

    // Takes effect here, on the kernel's root node; the returned record does not carry the
    // language.
    orv::KernelGUI::kernelGui().getNodeRoot()->set_lang(comboLang->currentText());

    // ext_from_string only adds, so without the clear an extension deleted in the field would
    // stay. An empty field leaves the set empty, and once that is saved, the next fromNode takes
    // the built-in list.
    cfg.textFileExtensions.clear();
    cfg.ext_from_string(editExtensions->toPlainText().trimmed());

    cfg.filter.clear();
    for (const QString &folder : filter_from_text(editFilter->toPlainText()))
        cfg.filter.insert(QFileInfo(folder));

    // Rebuilt from the three boxes alone, so other bits of the stored number are dropped. CTRL and
    // ALT together give 0x0C000000.
    cfg.HotkeyCyclePreviews = (checkCtrl->isChecked() ? bitCtrl : 0u)
        | (checkShift->isChecked() ? bitShift : 0u) | (checkAlt->isChecked() ? bitAlt : 0u);
    // Starts from 0, so a bit that has no check box does not survive OK.
    cfg.filterBits = 0;
    for (const auto &[box, bit] : filterChecks) {
        if (box->isChecked())
            cfg.filterBits |= bit;
    }
    cfg.scope = comboScope->selected();
    // The dialog has no field for this flag: after OK it is true whatever the record held before.
    cfg.flagRegEx = true;
    // Comes last because it may ask a question; the answer affects the cache only, and the other
    // settings are collected by then.
    apply_cache();
}

void DiaOrvFinderConfig::apply_cache()
{
    if (!checkCache->isChecked()) {
        // With the cache off already there is nothing to delete, so no question is asked.
        if (!orv::XCache::is_cache_enabled())
            return;
        // Switching off deletes the cache's files: the user confirms that first.
        const auto answer = orv::XBox::ask_yes_no(
            this, QStringLiteral("Cache"),
            QStringLiteral(
                "Switching the cache off deletes its files.\nDo you want to continue ?"));
        // Any answer but yes leaves the cache on with its old size, and the dialog still closes
        // with the other settings accepted.
        if (answer != orv::XBox::YES)
            return;
        // Switched off before the files go: a cache still on could write new ones after the
        // deletion.
        orv::XCache::enable_cache(false);
        orv::XCache::delete_cache_dir(true);
        return;
    }
    bool ok = false;
    // Accepts whole decimal numbers only: an empty field, "2.5", "-5" or "12x" set ok to false.
    // The former size then stays, and the cache is switched on all the same.
    const unsigned size = editCacheSize->text().toUInt(&ok, 10);
    if (ok) {
        orv::XCache::set_cache_size_mb(size);
        orv::XCache::adapt_cache_contents_to_size(90.0);
    } else {
        orv::XTools::flash_widget_themes(editCacheSize);
    }
    orv::XCache::enable_cache(true);
}

WinFinderConfig DiaOrvFinderConfig::exec_stand_alone(QWidget *parent, const WinFinderConfig &record)
{
    DiaOrvFinderConfig dialog(parent);
    dialog.setup(record);
    // Needs the finished pages, since the opening size depends on their size hint. The position is
    // provisional; centering follows and needs the final size.
    dialog.setBounds(QRect(QPoint(50, 50), dialog.opening_size()));
    orv::XTools::centerOnScreen(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        return dialog.config();
    // A cancelled dialog returns a default record marked with 0 threads. Callers must test
    // countThreads before they use or save the result, or they would replace the user's settings
    // by defaults.
    WinFinderConfig cancelled;
    cancelled.countThreads = 0;
    return cancelled;
}

} // namespace orvFinder
