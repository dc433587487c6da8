/*
 * Wraps a QWidget used as a top-level window and adds named actions with hot keys, help pages, and
 * position and full-screen state kept in an XNode. The constructor installs the actions; later
 * lookups find them by object name in the widget's own action list. getCreateNodeConfigWin has to
 * come before setBounds, showWindow and saveStateToXml if stored state is to count, since they
 * share the node it sets. The widget may be null: some methods then do nothing, others go through
 * requireWidget, which reports it. Placement is handed to FrameFit and the least size to
 * LeastSizeFit.
 */
#include <orv/AbstractWindow.h>

#include "FrameFit_p.h"
#include "LeastSizeFit_p.h"

#include <orv/ActionLog.h>
#include <orv/DiaAbout.h>
#include <orv/FailureChecks.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/QtToString.h>
#include <orv/StandardActions.h>
#include <orv/XBrowserWindow.h>
#include <orv/XDialog.h>
#include <orv/XMainPanel.h>
#include <orv/XMainWindow.h>
#include <orv/XNode.h>
#include <orv/XTools.h>

#include <QIcon>
#include <QKeySequence>
#include <QRegularExpression>
#include <QWidget>

#include <climits>
#include <map>

namespace orv {

namespace {

constexpr const char *sourcePath = "libSrc/kelvo/src/AbstractWindow";

// "x,y,w,h", commas or blanks between the numbers; a piece that is no number counts as 0. A
// rectangle without area, or one whose far edges leave the coordinate range, is no window
// rectangle: it is replaced like a text of the wrong length.
bool boundsFromText(const QString &text, QRect &out)
{
    // One or more commas and blanks count as a single separator, so "10, 20, 300,200" gives four
    // pieces. "10,abc,300,200" is accepted with y = 0, while "10,20,abc,200" fails below because
    // its width becomes 0.
    static const QRegularExpression separators(QStringLiteral("[, ]+"));
    const QStringList pieces = text.split(separators, Qt::SkipEmptyParts);
    if (pieces.size() != 4)
        return false;
    // Wider than int so that the sums below cannot overflow: x = 2147483000 with width 1000 gives
    // 2147484000, which is above INT_MAX and is refused. The caller's rectangle is written only on
    // success.
    long long v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = pieces[i].toInt();
    if (v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > INT_MAX || v[1] + v[3] > INT_MAX)
        return false;
    out = QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
    return true;
}

} // namespace

AbstractWindow::AbstractWindow(QWidget *window)
    : widgetWindow(window)
    , timeCreated(getMicroseconds())
{
    // The base set of actions goes in first; the named ones below follow. With a null widget this
    // adds nothing, and the constructor ends after the icon check.
    setStandardActions();
    set_icon(QStringLiteral(":/res/icons/oe_64x64.png"), QSize(64, 64));
    if (!widgetWindow)
        return;
    // Creates the watcher that keeps the window's least size within the screen. It is a child of
    // the widget and is found again by later calls, so there is one per window.
    LeastSizeFit::of(widgetWindow);
    // The id becomes the action's object name, which is the key actionByName, replaceActionKey and
    // remapActionKeys search for. Changing an id here breaks key settings stored under the old
    // one. A null id leaves the action's own name and shortcut as they are.
    auto install = [this](XAction *action, const char *id, const QKeySequence &key) {
        if (id) {
            action->setObjectName(QString::fromLatin1(id));
            action->setShortcut(key);
        }
        widgetWindow->addAction(action);
    };
    install(new ActionLog(widgetWindow), nullptr, {});
    install(new ActionLogClearMessages(widgetWindow), nullptr, {});
    install(new ActionAbout(widgetWindow), "orv.win.about", QKeySequence(Qt::ALT | Qt::Key_A));
    install(new ActionOrvEnv(widgetWindow), "orv.win.env",
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
    install(new ActionHelp(widgetWindow), "orv.win.help", QKeySequence(Qt::Key_F1));
    install(new ActionMenuOrvControl(widgetWindow), "orv.win.control",
            QKeySequence(Qt::CTRL | Qt::Key_F1));
    install(new ActionWindowDebug(widgetWindow), "orv.win.debug",
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
}

AbstractWindow::~AbstractWindow() = default;

QString AbstractWindow::orvType()
{
    return QStringLiteral("AbstractWindow");
}

QString AbstractWindow::typeAndName()
{
    // Gives for example "AbstractWindow@main" for a widget named "main", and just the type when
    // the name is empty. hasName needs a widget, so this does too.
    return hasName() ? orvType() + QLatin1Char('@') + getName() : orvType();
}

void AbstractWindow::setStandardActions()
{
    // Every call creates new actions, and the constructor has already made one, so a further call
    // would add a second set to the widget.
    if (!widgetWindow)
        return;
    QWidget *w = widgetWindow;
    for (XAction *action : std::initializer_list<XAction *> {
             new ActionLineDebug(w), new ActionLineInfo(w), new ActionShowStats(w),
             new ActionShowPanelDebugLines(w), new ActionAppenderConsole(w),
             new ActionPauseLogGuiAppender(w), new ActionQuitApplication(w),
             new ActionWindowClose(w), new ActionHardQuitApplication(w),
             new ActionFullScreen(w, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F))})
        w->addAction(action);
}

QWidget &AbstractWindow::requireWidget(const char *text, int line) const
{
    // The widget is dereferenced right after this, so nullPointerHandling must not return here.
    // The callers pass their own line so that the report points at them and not at this helper.
    if (!widgetWindow)
        nullPointerHandling(sourcePath, line, QString::fromLatin1(text));
    return *widgetWindow;
}

QString AbstractWindow::getName() const
{
    return requireWidget("mainWidget() == NULL", __LINE__).objectName();
}

void AbstractWindow::setName(const QString &name)
{
    requireWidget("mainWidget() == NULL", __LINE__).setObjectName(name);
}

bool AbstractWindow::hasName() const
{
    return !requireWidget("mainWidget() == NULL", __LINE__).objectName().isEmpty();
}

bool AbstractWindow::isName(const QString &name) const
{
    return requireWidget("mainWidget() == NULL", __LINE__).objectName() == name;
}

QString AbstractWindow::title() const
{
    // Unlike the name methods, the title methods accept a missing widget: reading gives an empty
    // text and setting does nothing.
    return widgetWindow ? widgetWindow->windowTitle() : QString();
}

void AbstractWindow::setTitle(const QString &text)
{
    if (widgetWindow)
        widgetWindow->setWindowTitle(text);
}

void AbstractWindow::setTitleStd(const QString &text)
{
    setTitle(text);
}

bool AbstractWindow::set_icon(const QString &path, const QSize &size)
{
    Q_UNUSED(size)
    const QIcon icon(path);
    if (icon.isNull()) {
        Logger::logFormatted<WARNING>("AbstractWindow::set_icon, icon.isNull(), path '$'", path);
        return false;
    }
    if (icon.actualSize(QSize(64, 64), QIcon::Normal, QIcon::Off).width() == -1) {
        Logger::logFormatted<WARNING>("AbstractWindow::set_icon, icon not valid, '$'", path);
        return false;
    }
    // Reached only by an icon that passed both checks, so a failure leaves the window's present
    // icon in place. Without a widget the path is still checked and true is returned.
    if (widgetWindow)
        widgetWindow->setWindowIcon(icon);
    return true;
}

void AbstractWindow::setHtmlHelpPage(const QString &page, const QString &home)
{
    str_html_help = page;
    // The home page falls back to the page itself: page "a.html" with an empty home makes both
    // "a.html".
    str_html_help_home = home.isEmpty() ? page : home;
    if (XTools::isDebug()) {
        Logger::logFormatted<TEST>("AbstractWindow::setHtmlHelpPage, str_html_help:$",
                                   str_html_help);
        Logger::logFormatted<TEST>("AbstractWindow::setHtmlHelpPage, str_html_help_home:$",
                                   str_html_help_home);
    }
}

void AbstractWindow::aboutProgram()
{
    DiaAbout::show(widgetWindow, QStringLiteral(":res/html/about.html"), QStringLiteral("About"),
                   QString());
}

void AbstractWindow::helpProgram()
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("AbstractWindow::helpProgram, '$'", str_html_help);
    // Without a page set through setHtmlHelpPage there is nothing to show, and the browser window
    // is not opened.
    if (str_html_help.isEmpty())
        return;
    XBrowserWindow::setClickOnAboutArea(true);
    XBrowserWindow::showHelp(widgetWindow, str_html_help, str_html_help_home, QString(),
                             XBrowserWindow::BUTTONS_HIST_BOTTOM, true);
}

void AbstractWindow::checkKillToolWindows() { }

bool AbstractWindow::isToolWindow()
{
    return false;
}

bool AbstractWindow::updateInGuiThread()
{
    listenerUpdateInGui.fire();
    return true;
}

// Empty by default. saveStateToXml calls it last with a node that is not null, after writing
// "fullScreen" and, outside full screen, "bounds", so an override adds to the same node.
void AbstractWindow::save_state(XNode *) { }

// An override must accept null: setBounds passes nodeWin on even when no node was set, whereas
// restoreStateFromXml checks it first.
void AbstractWindow::restore_state(XNode *) { }

XMainPanel &AbstractWindow::main_panel()
{
    if (!panContent)
        nullPointerHandling(sourcePath, __LINE__, QStringLiteral("panMain == NULL"));
    return *panContent;
}

XMainPanel *AbstractWindow::createContentPanel(bool vertical)
{
    return create_main_panel(vertical ? Qt::Vertical : Qt::Horizontal);
}

XMainPanel &AbstractWindow::create_main_panelRef(Qt::Orientation orientation)
{
    XMainPanel *panel = create_main_panel(orientation);
    if (!panel)
        nullPointerHandling(sourcePath, __LINE__, QStringLiteral("panMain == NULL"));
    return *panel;
}

QRect AbstractWindow::getBounds() const
{
    const QWidget &w = requireWidget("widgetWindow == NULL", __LINE__);
    // In Qt x() and y() give the corner of the frame, while width() and height() give the inside
    // without it. move() and resize() in setBounds take the same mix, so saved bounds can be
    // applied again without the window creeping by its frame.
    return QRect(w.x(), w.y(), w.width(), w.height());
}

void AbstractWindow::setBounds(const QRect &rect)
{
    // An empty rectangle ends the call here, so the stored bounds are not read and restore_state
    // is not called either.
    if (rect.width() == 0 || rect.height() == 0) {
        Logger::logFormatted<WARNING>("AbstractWindow::setBounds, :$", qt::toString(rect));
        return;
    }
    QRect bounds = rect;
    // Stored bounds win over the caller's rectangle, which is only the default. It is written to
    // the node when the entry is absent or unreadable, before being fitted to the screen.
    // boundsFromText has to be able to read what qt::toString writes.
    if (nodeWin) {
        QRect stored;
        const QString key = QStringLiteral("bounds");
        if (nodeWin->hasAttribute(key)
            && boundsFromText(nodeWin->getString(key, QString()), stored))
            bounds = stored;
        else
            nodeWin->setString(key, qt::toString(rect));
    }
    // With the frame the window manager puts around it, also when that is known only after the
    // show; a place off the free area is moved into it, not given up.
    bounds = FrameFit::into_area(bounds, FrameFit::frame_of(widgetWindow));
    // On a free area of 1920x1040 at 0,0, with a frame of 1 left, 30 top, 1 right and 1 bottom at
    // a whole-number scale, 400x300 at 1800,100 has an outer size of 402x331 and moves to
    // 1518,100. The watcher repeats the fit once the real frame is known.
    if (widgetWindow) {
        widgetWindow->move(bounds.topLeft());
        widgetWindow->resize(bounds.size());
        FrameFit::watch(widgetWindow, bounds.topLeft());
    }
    restore_state(nodeWin);
}

QSize AbstractWindow::room_on_screen() const
{
    // The free area of the screen less the window's frame: 1920x1040 with a frame of 1, 30, 1 and
    // 1 leaves 1918x1009. A room set through keep_least_size_within does not change this answer.
    return LeastSizeFit::room_for(&requireWidget("widgetWindow == NULL", __LINE__));
}

void AbstractWindow::keep_least_size_within(const QSize &room)
{
    // The given room replaces the screen's in later fits too, until an empty size is passed, which
    // brings the screen's room back.
    LeastSizeFit::of(&requireWidget("widgetWindow == NULL", __LINE__))->keep_within(room);
}

void AbstractWindow::setBounds(int x, int y, int w, int h)
{
    setBounds(QRect(x, y, w, h));
}

XNode *AbstractWindow::getCreateNodeConfigWin(XNode *parent, const QString &name,
                                              const QString &value)
{
    if (!parent)
        nullPointerHandling(sourcePath, __LINE__, QStringLiteral("nParent == NULL"));
    // The node is remembered as well as returned; a later call with another parent or name
    // redirects all loading and saving to the new node.
    nodeWin = parent->getCreateNode(name, value, nullptr);
    return nodeWin;
}

void AbstractWindow::saveStateToXml()
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("AbstractWindow::saveStateToXml");
    if (!nodeWin)
        return;
    // In full screen the "bounds" entry is left alone, since the current size is the screen's. A
    // window stored at 100,80 with 800x600 keeps those numbers for the next setBounds.
    if (is_full_screen()) {
        nodeWin->setBool(QStringLiteral("fullScreen"), true);
    } else {
        nodeWin->setBool(QStringLiteral("fullScreen"), false);
        nodeWin->setString(QStringLiteral("bounds"), qt::toString(getBounds()));
    }
    save_state(nodeWin);
}

void AbstractWindow::restoreStateFromXml()
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("AbstractWindow::restoreStateFromXml");
    if (nodeWin)
        restore_state(nodeWin);
}

void AbstractWindow::showWindow(bool fullScreen)
{
    // The stored "fullScreen" value takes precedence; the argument serves as its fallback and
    // decides alone when there is no node.
    if (nodeWin)
        fullScreen = nodeWin->isBool(QStringLiteral("fullScreen"), fullScreen);
    if (!widgetWindow)
        return;
    if (fullScreen)
        widgetWindow->showFullScreen();
    else
        widgetWindow->show();
}

bool AbstractWindow::is_full_screen() const
{
    return requireWidget("widget == NULL", __LINE__).isFullScreen();
}

void AbstractWindow::show_full_screen()
{
    requireWidget("widget == NULL", __LINE__).showFullScreen();
}

bool AbstractWindow::toggle_full_screen()
{
    QWidget &w = requireWidget("widget == NULL", __LINE__);
    if (w.isFullScreen()) {
        // showNormal also clears the maximized state, so a window that was maximized before full
        // screen comes back at its normal size. The listeners hear the new state, which is also
        // the return value; show_full_screen does not notify them.
        w.showNormal();
        listenerFullScreen.fire(false);
        return false;
    }
    w.showFullScreen();
    listenerFullScreen.fire(true);
    return true;
}

void AbstractWindow::setDeleteOnClose(bool on)
{
    if (widgetWindow)
        widgetWindow->setAttribute(Qt::WA_DeleteOnClose, on);
}

bool AbstractWindow::isDeleteOnClose() const
{
    return widgetWindow && widgetWindow->testAttribute(Qt::WA_DeleteOnClose);
}

void AbstractWindow::closeAbstractWindow()
{
    // Only a request: the widget's close event may refuse it. When it is accepted and
    // setDeleteOnClose is on, Qt deletes the widget.
    if (widgetWindow)
        widgetWindow->close();
}

bool AbstractWindow::isDialog() const
{
    // Goes by the object's actual type, so during this class's own constructor both this and
    // isWindow give false, as the derived part does not exist yet.
    return dynamic_cast<const XDialog *>(this) != nullptr;
}

bool AbstractWindow::isWindow() const
{
    return dynamic_cast<const XMainWindow *>(this) != nullptr;
}

bool AbstractWindow::isAbstractWin(QWidget *widget) const
{
    // Null never matches, not even when this window has no widget itself.
    return widget && widget == widgetWindow;
}

void AbstractWindow::update()
{
    requireWidget("mainWidget() == NULL", __LINE__).update();
}

void AbstractWindow::updateAll()
{
    for (AbstractWindow *window : XTools::getAbstractWindows(true, false))
        window->update();
}

XAction *AbstractWindow::actionByName(const QString &id) const
{
    // An empty id would otherwise match the first XAction without a name. Plain QActions are
    // skipped, and of several actions with the same name the first one added is found.
    if (id.isEmpty() || !widgetWindow)
        return nullptr;
    for (QAction *action : widgetWindow->actions()) {
        auto *x = qobject_cast<XAction *>(action);
        if (x && x->objectName() == id)
            return x;
    }
    return nullptr;
}

QList<QString> AbstractWindow::listActionNames() const
{
    QList<QString> names;
    if (!widgetWindow)
        return names;
    for (QAction *action : widgetWindow->actions()) {
        auto *x = qobject_cast<XAction *>(action);
        if (x && !x->objectName().isEmpty())
            names.append(x->objectName());
    }
    return names;
}

void AbstractWindow::showActions(unsigned space) const
{
    // Sorted by name for the log. Actions sharing a name count once, with the last one kept, so
    // the total can be lower than the length of listActionNames.
    std::map<QString, const XAction *> byName;
    if (widgetWindow) {
        for (QAction *action : widgetWindow->actions()) {
            auto *x = qobject_cast<XAction *>(action);
            if (x && !x->objectName().isEmpty())
                byName[x->objectName()] = x;
        }
    }
    Logger::logFormatted<DEBUG>(space, "AbstractWindow, XActions-total:$", unsigned(byName.size()));
    for (const auto &entry : byName)
        Logger::logFormatted<DEBUG>(space, entry.second->toString(true));
}

XAction *AbstractWindow::addHotKeyMethod(int key, std::function<void()> fn)
{
    return XTools::addHotKey(widgetWindow, key, std::move(fn));
}

bool AbstractWindow::replaceActionKey(const QString &id, const QString &key)
{
    XAction *action = actionByName(id);
    if (!action)
        return false;
    action->setHotKey(key);
    return true;
}

bool AbstractWindow::replaceActionKey(const QString &id, int key)
{
    XAction *action = actionByName(id);
    if (!action)
        return false;
    action->setHotKey(key);
    return true;
}

void AbstractWindow::remapActionKeys()
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("AbstractWindow::remapActionKeys");
    XNode *nApp = KernelGUI::kernelGui().getNodeApp();
    if (!nApp) {
        Logger::logFormatted<WARNING>("AbstractWindow::remapActionKeys, nApp == nullptr");
        return;
    }
    XNode *nActions = nApp->query(QStringLiteral("ActionsGlobal"));
    if (!nActions) {
        Logger::logFormatted<WARNING>("AbstractWindow::remapActionKeys, nActions == nullptr");
        return;
    }
    // Each child's name is an action id: a child "orv.win.help" with keySequence "F2" replaces the
    // F1 set in the constructor. Names this window does not have are passed over, so one list can
    // serve windows with different actions. A child without keySequence is not skipped; an empty
    // text is its fallback.
    for (XNode *child : nActions->children()) {
        if (XAction *action = actionByName(child->getName()))
            action->setHotKey(child->getString(QStringLiteral("keySequence"), QString()));
    }
}

} // namespace orv
