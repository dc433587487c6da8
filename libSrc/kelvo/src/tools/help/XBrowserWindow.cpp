/*
 * Shows HTML pages from Qt resources in a window with optional history buttons. showHelp works in
 * a fixed order: setupGui creates the browser, and only then can the start page be loaded into it.
 * Pages reported through the browser's surf listener are added to the history, while the back,
 * forward and home buttons move the position inside that history and load the page found there.
 * checkHistButtons then brings the enabled state of the buttons in line with the position. The
 * context menu and the mouse cursor are driven by two further browser listeners.
 */
#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/XAction.h>
#include <orv/XBrowser.h>
#include <orv/XBrowserWindow.h>
#include <orv/XButton.h>
#include <orv/XClipboard.h>
#include <orv/XMainPanel.h>
#include <orv/XMenu.h>
#include <orv/XMouseEvent.h>
#include <orv/XNode.h>
#include <orv/XSearchMachines.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QPointer>
#include <QTextDocument>
#include <QUrl>

namespace orv {

namespace {

// One flag for the whole process, not one per window: setClickOnAboutArea changes it for the
// windows that are already open too, since onMouseMove reads it at each call.
bool clickOnAboutArea = false;

// The web link schemes the menu offers to open or copy.
bool isWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The first https search template; the selection is percent-encoded into its query.
QUrl searchUrl(const QString &text)
{
    // Separators sit in the same list as the search machines and have to be skipped. With no https
    // template the result is an empty QUrl, which isWebLink rejects because it is not valid, so
    // the caller needs no separate check.
    for (const XSearchMachine &m : XSearchMachines::get_search_machines(false).machines) {
        if (!m.is_separator() && m.url.startsWith(QLatin1String("https://")))
            return m.createURL(text);
    }
    return QUrl();
}

QString iconPath(const char *name)
{
    // For "left.svg" this gives ":/res/icons/dark/left.svg" in the dark style and
    // ":/res/icons/left.svg" otherwise, so an icon needs a file under the same name in both
    // folders.
    return QStringLiteral(":/res/icons/")
        + (XTools::isOrvStyleDark() ? QStringLiteral("dark/") : QString()) + QLatin1String(name);
}

} // namespace

void XBrowserWindow::setClickOnAboutArea(bool on)
{
    clickOnAboutArea = on;
}

// Returns nullptr only when the page is not a resource path, that is, does not begin with ':'. A
// resource path that does not exist still yields a window, which then shows the not-found notice.
// With show set to false the window is built but left hidden. The constructor asks for deletion on
// close, so a caller must not rely on the pointer after that.
XBrowserWindow *XBrowserWindow::showHelp(QWidget *parent, const QString &page,
                                         const QString &homePage, const QString &title,
                                         BUTTONS_CONFIG buttons, bool show)
{
    if (!page.startsWith(QLatin1Char(':'))) {
        Logger::logFormatted<ERROR>(
            "XHelpWindow::showHelp, html - file mut be a Qt resource and start_global with ':', "
            "'$' does not exist as Qt Resource",
            page);
        return nullptr;
    }
    const bool exists = fileExists(page);
    if (!exists)
        Logger::logFormatted<ERROR>("XHelpWindow::showHelp, html '$' does not exist", page);
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XHelpWindow::showHelp, html '$' ", page);
    auto *window = new XBrowserWindow(parent, Qt::WindowFlags());
    // The home page is only stored for histHome; it is not loaded here. When it is empty, the home
    // button goes to the first page of the history instead.
    window->setHomeHTML(homePage);
    // Has to run before the start page is set: setStartHTML logs an error and returns while there
    // is no browser.
    window->setupGui(buttons);
    if (exists)
        window->setStartHTML(page);
    else if (window->browser)
        window->browser->showFileNotFound(page);
    // Comes after the page is loaded, because loadPage puts the document's title on the window.
    // The caller's title therefore wins, but only until the next page sets its own.
    if (!title.isEmpty())
        window->setTitle(title);
    XTools::centerOnScreen(window, QSize(960, 600));
    window->setVisible(show);
    return window;
}

XBrowserWindow::XBrowserWindow(QWidget *parent, Qt::WindowFlags flags)
    : XTestWindow(parent, flags)
{
    setDeleteOnClose(true);
    setCloseOnKeyEscape();
    set_icon(QStringLiteral(":/res/icons/help_button.svg"), QSize(64, 64));
    // The node is attached only when the kernel is a KernelGUI that has a node app. In a program
    // without one the cast or the test fails and the window works without a node.
    if (auto *kernel = dynamic_cast<KernelGUI *>(Kernel::_kernel); kernel && kernel->getNodeApp())
        setNodeWin(kernel->getCreateNodeTest(QString())->getCreateNode(QStringLiteral("HelpWindow"),
                                                                       QString(), nullptr));
}

XBrowserWindow::~XBrowserWindow()
{
    if (atomicFlagDebug.load())
        Logger::logFormatted<DEBUG>("XHelpWindow::~XHelpWindow");
}

QString XBrowserWindow::orvType()
{
    return QStringLiteral("XBrowserWindow");
}

// Fills the row from left to right with back, forward and home, then a spacer that pushes the
// optional close button to the far end. The buttons are kept in members because checkHistButtons
// enables and disables them later.
void XBrowserWindow::createHistButtons(XPanel *row, bool withClose)
{
    const QSize size(16, 16);
    buttonBack =
        row->createButtonImageIcon(iconPath("left.svg"), QStringLiteral("Go back one page"), size);
    buttonForward = row->createButtonImageIcon(iconPath("right.svg"),
                                               QStringLiteral("Go forward one page"), size);
    buttonHome = row->createButtonImageIcon(
        iconPath("home.svg"), QStringLiteral("Go Home Page and delete history*"), size);
    buttonBack->listenerClick.add([this] { histBack(); });
    buttonHome->listenerClick.add([this] { histHome(); });
    buttonForward->listenerClick.add([this] { histForward(); });
    row->createSpacer();
    if (withClose) {
        buttonClose = row->createButtonImageIcon(iconPath("x.svg"), QString(), size);
        buttonClose->listenerClick.add([this] { close(); });
    }
}

void XBrowserWindow::setupGui(BUTTONS_CONFIG buttons)
{
    // A second call would add another browser and another row of buttons to the window, so an
    // existing content panel ends the call with an error in the log.
    if (contentPanel()) {
        Logger::logFormatted<ERROR>("XHelpWindow::setupGui, CALLED ALREADY");
        return;
    }
    XMainPanel *content = createContentPanel(true);
    content->setMargins(0, 0, 0, 0);
    content->setSpacing(0);
    // The order of creation decides the place: this row is made before the browser and so lies
    // above it, whereas the rows for BUTTONS_OK and BUTTONS_HIST_BOTTOM are made after it and lie
    // below.
    if (buttons == BUTTONS_HIST_TOP)
        panelButtons = content->createPanelHorizontal(false);
    browser = content->add(new XBrowser, true);
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setDocMargin(0);

    if (buttons == BUTTONS_OK) {
        panelButtons = content->createPanelHorizontal(false);
        panelButtons->createSpacer();
        buttonOk = panelButtons->createButton(QStringLiteral("OK"), QString());
        buttonOk->listenerClick.add([this] { close(); });
        panelButtons->createSpacer();
        browser->setReplaceVar(&XBrowser::standardVariableReplacement);
        // The focus is set with a delay, and the window may be closed and its button deleted by
        // then. The QPointer turns null in that case, which the lambda tests before it touches the
        // button.
        QPointer<XButton> ok(buttonOk);
        XTools::run_in_gui_thread(
            [ok] {
                if (ok)
                    ok->setFocus(Qt::OtherFocusReason);
            },
            500);
        // The OK variant ends here: it gets no history buttons and none of the listeners below, so
        // followed links are not recorded and the window's own context menu is not installed.
        return;
    }
    if (buttons == BUTTONS_HIST_BOTTOM)
        panelButtons = content->createPanelHorizontal(false);
    // Still null when the configuration asks for no row. The listeners below are installed all the
    // same, and checkHistButtons copes with buttons that were never created.
    if (panelButtons) {
        createHistButtons(panelButtons, buttons == BUTTONS_HIST_BOTTOM);
        checkHistButtons();
    }

    // The entry goes into the history before the buttons are checked, since their state is worked
    // out from the new position. The title is read from the browser for the page now shown.
    browser->listenerSurf.add([this](XBrowser::SurfItem item) {
        if (atomicFlagDebug.load())
            Logger::logFormatted<DEBUG>("XHelpWindow::setupGui, add link!");
        history.addSurfLink(item.current);
        checkHistButtons();
        setTitle(currentHtmlTitle());
        if (atomicFlagDebug.load())
            history.show(8);
    });
    browser->listenerContextMenuEvent.set(
        [this](QContextMenuEvent *event) { context_menu(event); });
    browser->listenerMouseMove.add([this](const XMouseEvent &event) { onMouseMove(event.pos()); });
    browser->setReplaceVar(&XBrowser::standardVariableReplacement);
}

// Loads a page without adding it to the history, so that moving back and forward does not grow the
// list. Callers must have made sure that the browser exists. The title is read after loading
// because it comes from the new document.
void XBrowserWindow::loadPage(const QString &path)
{
    browser->setResourceHTML(path, true);
    setTitle(currentHtmlTitle());
}

// Unlike setResourceHTML, this also records the page in the history, which gives the back button a
// first page to return to.
void XBrowserWindow::setStartHTML(const QString &path)
{
    if (!browser) {
        Logger::logFormatted<ERROR>("XHelpWindow::setStartHTML, browser == nullptr");
        return;
    }
    Logger::logFormatted<INFO>("XHelpWindow::setStartHTML, strResHTML: '$'", path);
    loadPage(path);
    history.addSurfLink(path);
    checkHistButtons();
    if (atomicFlagDebug.load())
        history.show(0);
}

void XBrowserWindow::setResourceHTML(const QString &path)
{
    if (!browser) {
        Logger::logFormatted<ERROR>("XHelpWindow::setResourceHTML, browser == nullptr");
        return;
    }
    Logger::logFormatted<DEBUG>("XHelpWindow::setResourceHTML, strResHTML: '$'", path);
    loadPage(path);
}

void XBrowserWindow::setBase(const QString &path)
{
    if (browser)
        browser->setBase(path);
}

void XBrowserWindow::histBack()
{
    if (!browser)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("browser == NULL"));
    if (atomicFlagDebug.load())
        Logger::logFormatted<DEBUG>("XHelpWindow::histBack");
    // An empty result means that the position is already at the first page; the current page then
    // stays as it is.
    const QString page = history.moveBack();
    if (!page.isEmpty())
        loadPage(page);
    checkHistButtons();
    if (atomicFlagDebug.load())
        history.show(8);
}

void XBrowserWindow::histForward()
{
    if (!browser)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("browser == NULL"));
    if (atomicFlagDebug.load())
        Logger::logFormatted<DEBUG>("XHelpWindow::histForward");
    const QString page = history.moveForward();
    if (!page.isEmpty())
        loadPage(page);
    checkHistButtons();
    if (atomicFlagDebug.load())
        history.show(8);
}

void XBrowserWindow::histHome()
{
    if (!browser)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("browser == NULL"));
    // moveHome has already cut the history down to the one page when the file is tested here, so a
    // missing home page does not bring the earlier entries back.
    const QString page = history.moveHome(home);
    if (!page.isEmpty() && fileExists(page)) {
        browser->setResourceHTML(page, true);
        // A page without a title keeps the window title it had, where loadPage would set an empty
        // one.
        if (!currentHtmlTitle().isEmpty())
            setTitle(currentHtmlTitle());
        checkHistButtons();
    } else {
        browser->showFileNotFound(page);
    }
    if (atomicFlagDebug.load())
        history.show(8);
}

// With three pages and index 1 both buttons are enabled; at index 2 the test 2 < 2 fails and
// forward is disabled. A single page at index 0 disables both. Call it after each change of the
// history.
void XBrowserWindow::checkHistButtons()
{
    if (!browser)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("browser == NULL"));
    if (buttonBack)
        buttonBack->setEnabled(history.indexHist >= 1);
    // Forward only while there is a page ahead (an empty history has none).
    if (buttonForward)
        buttonForward->setEnabled(history.indexHist < history.stack.size() - 1);
}

QString XBrowserWindow::currentHtmlTitle() const
{
    return browser ? browser->currentHtmlTitle() : QString();
}

void XBrowserWindow::context_menu(const QContextMenuEvent *event)
{
    if (!browser)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("browser == NULL"));
    QTextDocument *doc = browser->document();
    if (!doc)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("doc == NULL"));
    if (atomicFlagDebug.load()) {
        Logger::logFormatted<DEBUG>("XHelpWindow::context_menu");
        Logger::logFormatted<DEBUG>("XHelpWindow::context_menu, title: '$'",
                                    doc->metaInformation(QTextDocument::DocumentTitle));
    }
    // Read once and captured by value in both actions, so they work on the text as it was when the
    // menu was built. Without a selection the two entries are still listed but disabled.
    const QString selected = browser->textCursor().selectedText();
    XMenu menu(this);
    XAction *copy = menu.createAction(QStringLiteral("Copy Selected Text"), false, false,
                                      !selected.isEmpty(), 200);
    XAction *search = menu.createAction(QStringLiteral("Search Selected Text"), false, false,
                                        !selected.isEmpty(), 200);
    *copy += [selected] {
        if (QClipboard *clip = QApplication::clipboard())
            clip->setText(selected);
    };
    *search += [selected] {
        const QUrl url = searchUrl(selected);
        if (!isWebLink(url)) {
            Logger::logFormatted<ERROR>("XHelpWindow::context_menu, no https search template");
            return;
        }
        QDesktopServices::openUrl(url);
    };
    // The link lookup takes the position relative to the widget, while the menu below is placed
    // with the global one.
    const QUrl link = browser->get_url_roll_over(event->pos());
    if (atomicFlagDebug.load())
        Logger::logFormatted<DEBUG>("XHelpWindow::context_menu, strURL:'$'", link.toString());
    // A link to a resource page or with another scheme such as mailto does not get these two
    // entries, so only http and https addresses are handed to the desktop from here.
    if (isWebLink(link)) {
        XAction *open = menu.createAction(QStringLiteral("Open URL"), false, false, true, 200);
        XAction *copyUrl = menu.createAction(QStringLiteral("Copy URL"), false, false, true, 200);
        *open += [link] {
            if (atomicFlagDebug.load())
                Logger::logFormatted<DEBUG>("XHelpWindow::context_menu, open url:'$'",
                                            link.toString());
            QDesktopServices::openUrl(link);
        };
        *copyUrl += [link] {
            if (atomicFlagDebug.load())
                Logger::logFormatted<DEBUG>("XHelpWindow::context_menu, copy url:'$'",
                                            link.toString());
            XClipboard::setText(link.toString());
        };
    }
    menu.exec(event->globalPos());
}

void XBrowserWindow::onMouseMove(const QPoint &pos)
{
    if (!clickOnAboutArea || !browser)
        return;
    // The area is the top 64 pixels of the view: y 63 is inside, y 64 is not. The cursor is set
    // only on crossing that border, which overAboutArea remembers between the calls.
    const bool over = pos.y() < 64;
    if (over == overAboutArea)
        return;
    overAboutArea = over;
    browser->viewport()->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace orv
