/*
 * Shows one file in a window with text, XML, image, hex and statistics tabs. open_stand_alone
 * creates the window, setup builds the tabs and toolbar, and set_file picks the tab that suits the
 * file and opens it there. The other tabs load only when the user switches to them, through
 * on_tab_changed, which also rereads a file that has changed. fileInfo is the file they all refer
 * to, and search hits go to the text page. setup must run once before the file or its hits are
 * set, and on_close stores the text page's settings in the node setup was given.
 */
#include "gui/details/WinDetails.h"

#include "gui/details/PanPreview.h"
#include "gui/details/PanPreviewAsc.h"
#include "gui/details/PanStats.h"
#include "gui/win/WinFinder.h"
#include "prog/OpenWith.h"

#include <orv/FailureChecks.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XButton.h>
#include <orv/XContentFilter.h>
#include <orv/XLabel.h>
#include <orv/XLineReaderDA.h>
#include <orv/XMainPanel.h>
#include <orv/XMouseEvent.h>
#include <orv/XNode.h>
#include <orv/XPanelStacked.h>
#include <orv/XTabWidget.h>
#include <orv/XTextView.h>
#include <orv/XTools.h>

#include <QFile>
#include <QIcon>

#include <vector>

namespace orvFinder {

namespace {
const QSize buttonSize(16, 16);

// Whether the file begins as no text does, by the content search's rule: its first kilobyte.
bool looks_binary(const QFileInfo &file)
{
    // A folder, a missing file or one that cannot be opened counts as not binary, so set_file goes
    // on to the text page.
    if (!file.isFile())
        return false;
    QFile f(file.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Shorter files give fewer bytes, so the size passed on is that of what was really read.
    const QByteArray head = f.read(1024);
    return orv::XLineReaderDA::is_binary_start(head.constData(), quint64(head.size()));
}
} // namespace

WinDetails::WinDetails(QWidget *parent)
    : WindowBase(parent)
{
    set_icon(QStringLiteral(":/ov/icons/find3.svg"), QSize(64, 64));
    listenerClose += [this]() {
        on_close();
    };
}

WinDetails::~WinDetails()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinDetails::~WinDetails");
}

QString WinDetails::toString()
{
    return hasName() ? QStringLiteral("WinDetails@%1").arg(getName())
                     : QStringLiteral("WinDetails");
}

// Returns null for an empty path or for something that exists but is no regular file, such as a
// folder. The window is set to delete itself on close, so the caller must not delete it or keep
// the pointer beyond that.
WinDetails *WinDetails::open_stand_alone(const QFileInfo &file, const orv::find::XRamLayer &layer,
                                         const orv::find::XContentFilter &filter)
{
    // As the file is now: one gone since it was listed opens to say so.
    const QFileInfo now(file.absoluteFilePath());
    if (file.filePath().isEmpty() || (now.exists() && !now.isFile()))
        return nullptr;
    orv::XNode *app = orv::KernelGUI::kernelGui().getCreateNodeApplication();
    if (!app)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nApp == NULL"));
    // Windows opened this way share the same GUI/View node, so the one closed last leaves its
    // settings for the next.
    orv::XNode *node = app->getCreateNode(QStringLiteral("GUI"), QString(), nullptr)
                           ->getCreateNode(QStringLiteral("View"), QString(), nullptr);
    auto *win = new WinDetails();
    // Has to come first: set_file chooses among the tabs that setup creates.
    win->setup(node, true);
    win->set_title(now);
    win->set_file(now, false);
    WindowBase::setupTray(win);
    // The hits were found in the file as the search read it; one changed since is searched anew.
    if (layer.isValid() && now.exists()) {
        // Compares the caller's file as the search saw it with the file on disk now. Passing now
        // on both sides would hide a change and mark stale positions.
        if (FileVersion::of(file) == FileVersion::now(now.absoluteFilePath()))
            win->set_file_result(FileResult {layer, now}, filter);
        else if (!filter.pattern.isEmpty())
            win->panAsc->search_file(filter, 0);
    }
    orv::XTools::centerOnScreen(win, QSize(800, 500));
    win->show();
    return win;
}

// Initialises the page only after it has its place in the tabs. Code that restores settings or
// connects to the preview has to follow this call.
void WinDetails::add_page(PanPreview *page, const QString &text, const QString &icon)
{
    const int index = tabWidget->indexOf(tabWidget->addPanel(text, page));
    // A page without an icon also leaves the window icon alone when its tab is chosen.
    if (!icon.isEmpty())
        tabWidget->setTabIcon(index, QIcon(icon_path(icon)));
    page->ini();
}

void WinDetails::setup(orv::XNode *nView, bool deleteOnClose)
{
    if (!nView)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nView == NULL"));
    // A second call would build the tabs and listeners twice, so an existing content panel is
    // treated as an error.
    if (contentPanel() != nullptr)
        boolExpressionHandling(__FILE__, __LINE__);
    setDeleteOnClose(deleteOnClose);
    setCloseOnKeyEscape();
    // on_close fetches this node again to save the settings.
    setNodeWin(nView);

    orv::XMainPanel *content = createContentPanel(true);
    content->setMargins(0, 0, 0, 0);
    content->setSpacing(0);
    tabWidget = content->add(new orv::XTabWidget(), true);
    if (!tabWidget)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("component == NULL"));

    // The order of these calls is the order of the tabs. set_file finds pages by type or pointer,
    // so it does not depend on their index.
    panAsc = new PanPreviewAsc();
    add_page(panAsc, QStringLiteral("Text"), QStringLiteral("text.svg"));
    // Reads the same PreviewAsc child that on_close writes, and only after add_page has
    // initialised the page.
    panAsc->restore_from_node(
        nView->getCreateNode(QStringLiteral("PreviewAsc"), QString(), nullptr));
    panXml = new PanPreviewXml();
    add_page(panXml, QStringLiteral("XML"), QStringLiteral("xml.svg"));
    panImg = new PanPreviewImg();
    add_page(panImg, QStringLiteral("Image"), QStringLiteral("picture.svg"));
    panHex = new PanPreviewHex();
    add_page(panHex, QStringLiteral("HEX"), QStringLiteral("bin.svg"));
    panStats = new PanStats();
    add_page(panStats, QStringLiteral("Stats"), QString());

    // Building the tabs needs no load: on_tab_changed ignores a switch while fileInfo is still
    // empty.
    tabWidget->listenerCurrentPanel += [this](orv::XPanel *page) {
        on_tab_changed(page);
    };
    tabWidget->listenerCurrentChanged += [this](int index) {
        const QIcon icon = tabWidget->tabIcon(index);
        // The statistics tab has no icon, so switching to it keeps the icon of the tab shown
        // before.
        if (!icon.isNull())
            setWindowIcon(icon);
    };
    // Loads that end on a worker tell their failure later.
    panImg->preview.listenerImageLoaded += [this](bool ok) {
        if (!ok)
            page_failed(panImg);
    };
    panXml->preview.listenerXmlLoaded += [this](bool ok) {
        if (!ok)
            page_failed(panXml);
    };

    // Follows the tabs because the toolbar uses both panAsc and tabWidget.
    build_tool_bar(content->createPanelHorizontal(false));

    addHotKeyMethod(Qt::Key_Return, [this] {
        if (PanPreview *page = current_page())
            page->on_enter();
    });
    // The page is looked up when the window first appears, so the action goes to the tab set_file
    // has chosen by then.
    listenerFirstShown += [this](unsigned long long) {
        if (PanPreview *page = current_page())
            page->get_preview()->post_first_time_visibilty_action();
    };
    panAsc->textView->listenerSelection += [this](const orv::find::XRam &range) {
        // A selection starts a mark search for its text only while the pattern selection mode is
        // on; otherwise selecting has no further effect here.
        if (panAsc->propPatternSelection)
            panAsc->on_direct_mark_search(panAsc->textView->textFromMarkRam(range));
    };
}

// Expects panAsc and tabWidget to exist.
void WinDetails::build_tool_bar(orv::XPanel *row)
{
    row->setMargins(0, 0, 0, 0);
    // Index 0 holds the text page's layer controls and index 1 an empty label, so the controls
    // vanish on the other tabs while the buttons beside them stay. The listener below relies on
    // this order.
    stackedToolbar = row->add(new orv::XPanelStacked(false));
    orv::XPanel *layerControls = stackedToolbar->createPanelHorizontal(false);
    layerControls->setMargins(0, 0, 0, 0);
    panAsc->set_panel_from_outside(layerControls);
    stackedToolbar->add(new orv::XLabel());
    tabWidget->listenerCurrentPanel += [this](orv::XPanel *page) {
        stackedToolbar->setCurrentIndex(page == panAsc ? 0 : 1);
    };
    row->createSpacer();

    buttonPattern =
        row->createButtonImageIcon(icon_path(QStringLiteral("pattern.svg")),
                                   orv::xt(QStringLiteral("Pattern Selection Mode")), buttonSize);
    // Ties the button to the property that the selection listener in setup reads.
    panAsc->propPatternSelection.registerButton(buttonPattern, true, false);

    *row->createButtonImageIcon(icon_path(QStringLiteral("fileManager1.svg")),
                                orv::xt(QStringLiteral("File Manager")), buttonSize) += [this] {
        on_fileManager();
    };
    *row->createButtonImageIcon(icon_path(QStringLiteral("minus.svg")),
                                orv::xt(QStringLiteral("Smaller Font")), buttonSize) += [this] {
        on_zoom(false);
    };
    *row->createButtonImageIcon(icon_path(QStringLiteral("plus.svg")),
                                orv::xt(QStringLiteral("Bigger Font")), buttonSize) += [this] {
        on_zoom(true);
    };
    *row->createButtonImageIcon(icon_path(QStringLiteral("window.svg")),
                                orv::xt(QStringLiteral("New Window")), buttonSize) += [this] {
        WinFinder::new_win(fileInfo.absoluteFilePath());
    };

    buttonFullScreen = row->createButtonImageIcon(
        icon_path(QStringLiteral("expand.svg")),
        QStringLiteral("Toggle Full Screen\nRight click close Window"), buttonSize);
    buttonFullScreen->setCheckable(true);
    *buttonFullScreen += [this] {
        toggle_full_screen();
        // A click flips a checkable button by itself; setting it from the window's real state
        // keeps the two in step.
        buttonFullScreen->setChecked(is_full_screen());
    };
    buttonFullScreen->listenerMousePress += [this](const orv::XMouseEvent &e) {
        if (e.isRightButton())
            close();
    };
    // Covers changes of the full screen state that do not come from this button.
    listenerFullScreen += [this](bool on) {
        buttonFullScreen->setChecked(on);
    };

    *row->createButtonImageIcon(icon_path(QStringLiteral("hide.svg")),
                                QStringLiteral("Hide to Tray Menu"), buttonSize) += [this] {
        hide_to_tray();
    };
}

void WinDetails::set_title(const QFileInfo &file)
{
    orv::Logger::logFormatted<orv::INFO>("WinDetails::set_title, fi:'$'", file);
    // A file known to OpenWith is titled with the file of its cache entry, any other with its own
    // absolute path.
    if (OpenWith::has_cache_entry(file))
        setTitle(OpenWith::get_cache_entry(file).file);
    else
        setTitle(file.absoluteFilePath());
}

// Null before setup has made the tabs, or when the current widget is not a preview page.
PanPreview *WinDetails::current_page() const
{
    return tabWidget ? dynamic_cast<PanPreview *>(tabWidget->currentWidget()) : nullptr;
}

// The first rule that matches picks the page: missing file, requested statistics, XML, image,
// binary content, then text. So a picture the image page accepts is shown there, although its
// first bytes would otherwise send it to the hex page.
void WinDetails::set_file(const QFileInfo &given, bool statistics)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinDetails::set_file");
    // The file as it is now, not as a listing or a search saw it.
    const QFileInfo file(given.absoluteFilePath());
    // Set before the page is activated, since on_tab_changed works from this member.
    fileInfo = file;
    std::vector<PanPreview *> pages;
    for (int i = 0; i < tabWidget->count(); ++i)
        if (auto *page = dynamic_cast<PanPreview *>(tabWidget->widget(i)))
            pages.push_back(page);

    // Gives null if no page reports the type, so each use either tests the result or lets a later
    // rule decide.
    auto first = [&pages](const QString &type) -> PanPreview * {
        for (PanPreview *page : pages)
            if (page->type_as_string() == type)
                return page;
        return nullptr;
    };
    PanPreview *chosen = nullptr;
    // A file that is not there: the text tab says so.
    if (!file.exists())
        chosen = panAsc;
    // The statistics tab wins: no other tab needs to look at the file then.
    if (!chosen && statistics) {
        orv::Logger::logFormatted<orv::DEBUG>("WinDetails::set_file - STATS");
        chosen = first(QStringLiteral("PanPreviewStats"));
    }
    PanPreview *xml = first(QStringLiteral("PanPreviewXml"));
    if (!chosen && xml && xml->get_preview()->can_handle_file(file))
        chosen = xml;
    // A picture on the image tab, other binary files as a dump: as text they are noise.
    PanPreview *image = first(QStringLiteral("PanPreviewImg"));
    if (!chosen && image && image->get_preview()->can_handle_file(file))
        chosen = image;
    // Reads from the disk, so it comes after the checks that may already have settled the choice.
    if (!chosen && looks_binary(file))
        chosen = panHex;
    if (!chosen)
        chosen = first(QStringLiteral("PanPreviewAsc"));
    // Reached only if no page reports the text type; fallback pages are passed over so that a more
    // specific one can claim the file.
    if (!chosen)
        for (PanPreview *page : pages)
            if (!page->is_fallback() && page->get_preview()->can_handle_file(file)) {
                chosen = page;
                break;
            }
    if (!chosen)
        chosen = panHex;
    // Opened before it is activated: the switch may call on_tab_changed, which leaves a page alone
    // that already shows this file as it is, so it is not read twice.
    chosen->open(file);
    tabWidget->activate_panel(chosen);
}

// Hands the hits to the text page without opening the file or changing the tab; set_file should
// have run before.
void WinDetails::set_file_result(const FileResult &result, const orv::find::XContentFilter &filter)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinView::set_file_result, fResult:$, filter:$",
                                          result.hits_as_string(), filter.toString(false));
    panAsc->update_search_results(result, filter, 0);
}

void WinDetails::set_file_result(const orv::find::XRamLayer &layer,
                                 const orv::find::XContentFilter &filter)
{
    // Ties the layer to the current fileInfo, so the layer must come from that same file.
    set_file_result(FileResult {layer, fileInfo}, filter);
}

void WinDetails::on_zoom(bool bigger)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinDetails::on_zoom");
    if (PanPreview *page = current_page())
        page->on_zoom(bigger);
}

void WinDetails::on_fileManager()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinDetails::on_fileManager, fi '$'", fileInfo);
    orv::XTools::showFolderInFileManager(fileInfo.absoluteFilePath());
}

// Loads a page when it is first needed. With a text file open, switching to HEX opens it there;
// going back to Text finds the path and content unchanged and returns early.
void WinDetails::on_tab_changed(orv::XPanel *page)
{
    auto *preview = dynamic_cast<PanPreview *>(page);
    // Nothing to load if the tab is no preview page or no file has been set yet.
    if (!preview || fileInfo.filePath().isEmpty())
        return;
    // Each page shows the file as it is now: one changed since the page read it is read again.
    const QString path = fileInfo.absoluteFilePath();
    // Both tests are needed: the path may match while the content has changed. A preview that
    // reports no file, as Stats does, is opened at each switch.
    if (preview->get_preview()->file_info().absoluteFilePath() == path
        && preview->shows_as_it_is(path))
        return;
    // A new QFileInfo drops cached size and time, so the page opens the file with current values.
    fileInfo = QFileInfo(path);
    // The text page says itself why it shows no text.
    if (!preview->open(fileInfo) && preview != panAsc)
        page_failed(preview);
}

// Reached directly when open fails, and from the image and XML listeners when a load fails later.
// It only logs and does not switch tabs.
void WinDetails::page_failed(PanPreview *page)
{
    // The page stays reachable: its preview says there which file it cannot show and why.
    orv::Logger::logFormatted<orv::ERROR>("WinDetails::on_tab_changed - CANNOT open file with:$",
                                          orv::XTools::toString(page));
}

void WinDetails::on_close()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinDetails::on_close");
    orv::XNode *nWin = getNodeWin();
    if (!nWin)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nWin == NULL"));
    // The text page's settings go into the node before the state is saved, so that they are part
    // of it.
    panAsc->save_to_node(nWin->getCreateNode(QStringLiteral("PreviewAsc"), QString(), nullptr));
    saveStateToXml();
}

} // namespace orvFinder
