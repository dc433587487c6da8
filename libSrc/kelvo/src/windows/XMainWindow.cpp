/*
 * Joins QMainWindow with AbstractWindow: it creates the main panel, menu bar and status bar and
 * turns window events into listener calls. Events first pass propagateEvent() and reach Qt's
 * handlers when not taken there. A close may be refused by closeDialog; once granted,
 * listenerClose saves the state, and the last ordinary window also takes the log and statistics
 * windows down. Move and resize are reported on each event, the first show once.
 */
#include <orv/XMainWindow.h>

#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/QtToString.h>
#include <orv/StandardActions.h>
#include <orv/XLogWindow.h>
#include <orv/XMainPanel.h>
#include <orv/XMenu.h>
#include <orv/XStatsWindow.h>
#include <orv/XStatusBar.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>

namespace orv {

XMainWindow::XMainWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , AbstractWindow(this)
    , XEventPropagation<XMainWindow>(this)
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XMainWindow::XMainWindow");
    setObjectName(QStringLiteral("DefaultMain"));
    listenerMove += [this] {
        // Asked on each move, not once at construction, so switching debug mode while the window
        // is open takes effect.
        if (XTools::isDebug())
            Logger::logFormatted<DEBUG>("XMainWindow::XMainWindow, MOVE, bounds:$",
                                        qt::toString(getBounds()));
    };
    listenerResize += [this] {
        if (XTools::isDebug())
            Logger::logFormatted<DEBUG>("XMainWindow::XMainWindow, RESIZE, bounds:$",
                                        qt::toString(getBounds()));
    };
    // Saving hangs on listenerClose, so it happens after closeDialog has agreed and not on a
    // refused close.
    listenerClose += [this] {
        saveStateToXml();
    };
}

XMainWindow::~XMainWindow()
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XMainWindow::~XMainWindow");
}

QString XMainWindow::toString()
{
    return typeAndName();
}

QString XMainWindow::toString() const
{
    return const_cast<XMainWindow *>(this)->toString();
}

QString XMainWindow::orvType()
{
    return QStringLiteral("XMainWindow");
}

XMainPanel *XMainWindow::create_main_panel(Qt::Orientation orientation)
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XMainWindow::create_main_panel");
    // setCentralWidget() takes ownership and deletes a previous central widget, so pointers to an
    // earlier panel become invalid when this is called again.
    panContent = new XMainPanel(orientation == Qt::Vertical);
    setCentralWidget(panContent);
    return panContent;
}

// Asks menuWidget(), because menuBar() would create a plain QMenuBar when there is none. A bar of
// another type is replaced, and Qt deletes it.
XMenuBar *XMainWindow::getCreateMenuBar()
{
    if (auto *bar = qobject_cast<XMenuBar *>(menuWidget()))
        return bar;
    auto *bar = new XMenuBar;
    setMenuBar(bar);
    return bar;
}

XStatusBar *XMainWindow::get_status_bar()
{
    // Without asking statusBar(), which would make a plain bar first.
    if (auto *bar = findChild<XStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
        return bar;
    auto *bar = new XStatusBar;
    setStatusBar(bar);
    return bar;
}

// Call it once per window: Qt treats two enabled actions with the same key as ambiguous and
// triggers neither.
void XMainWindow::setCloseOnKeyEscape()
{
    addAction(new ActionEscapeClose(this));
}

// Hidden windows are skipped, as are top-level widgets such as menus that are no AbstractWindow.
void XMainWindow::refreshAllWindows()
{
    Logger::logFormatted<TEST>("XMainWindow::refreshAllWindows");
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        if (auto *window = dynamic_cast<AbstractWindow *>(widget))
            window->refreshGUI();
    }
}

// The panel comes first, so that the window adjusts to the size hint of the new layout.
void XMainWindow::re_Layout()
{
    if (panContent)
        panContent->re_Layout(true);
    updateGeometry();
    adjustSize();
}

void XMainWindow::refreshGUI()
{
    Logger::logFormatted<TEST>(4u, "XMainWindow::refreshGUI");
    if (panContent)
        panContent->refreshGUI();
    else
        Logger::logFormatted<TEST>(8u, "XMainWindow::refreshGUI , panContent == nullptr");
}

// An event taken by propagateEvent() does not reach QMainWindow, and so none of the handlers
// below, closeEvent() included.
bool XMainWindow::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QMainWindow::event(event);
}

void XMainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XMainWindow::moveEvent, posMemory:$",
                                    qt::toString(event->pos()));
    listenerMove.fire();
}

void XMainWindow::resizeEvent(QResizeEvent *event)
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XMainWindow::resizeEvent, size:$",
                                    qt::toString(event->size()));
    // listenerResize fires on every resize. A listener of listenerResizeEvent can consume the
    // event, which keeps QMainWindow::resizeEvent() from running.
    listenerResize.fire();
    const XResizeEvent resize(this, event);
    listenerResizeEvent.fire(resize);
    if (resize.isConsumed())
        return;
    QMainWindow::resizeEvent(event);
}

void XMainWindow::closeEvent(QCloseEvent *event)
{
    // Without a closeDialog the window closes unasked. A false from it ignores the event: the
    // window stays open and nothing is saved or cleaned up.
    if (closeDialog && !closeDialog(this)) {
        event->ignore();
        return;
    }
    cleanupBeforeFinalClose();
    event->accept();
}

void XMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    afterShownEvent();
}

void XMainWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    listenerHide.fire();
}

void XMainWindow::afterShownEvent()
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XMainWindow::afterShownEvent");
    listenerAfterShown.fire();
    // The flag is set before the listeners run, so showing the window again from one of them does
    // not report a second first show. The value passed is in microseconds since creation.
    if (!flagShownOnce) {
        flagShownOnce = true;
        const unsigned long long elapsed = getMicroseconds() - timeCreated;
        listenerFirstShown.fire(elapsed);
    }
    if (widgetFirstFocus)
        widgetFirstFocus->setFocus(Qt::OtherFocusReason);
}

// The order matters: state is saved first, while the tool windows are untouched, and
// goingToBeDeleted has to be true before checkKillToolWindows(), which otherwise returns without
// doing anything.
void XMainWindow::cleanupBeforeFinalClose()
{
    listenerClose.fire();
    goingToBeDeleted = true;
    checkKillToolWindows();
}

// Closes the log and statistics windows along with the last ordinary window, as they would
// otherwise stay open alone.
void XMainWindow::checkKillToolWindows()
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XMainWindow::checkKillToolWindows");
    if (!dynamic_cast<KernelGUI *>(Kernel::_kernel)) {
        Logger::logFormatted<ERROR>("XMainWindow::checkKillToolWindows - no KernelGUI!");
        return;
    }
    int ordinary = 0;
    bool logVisible = false;
    bool statsVisible = false;
    // Tool windows do not count as ordinary, whereas any other AbstractWindow does, dialogs
    // included.
    for (AbstractWindow *window : XTools::getAbstractWindows(true, false)) {
        if (!window->isToolWindow())
            ++ordinary;
        else if (dynamic_cast<XLogWindow *>(window))
            logVisible = true;
        else if (dynamic_cast<XStatsWindow *>(window))
            statsVisible = true;
    }
    // The closing window is expected to be in the count itself, so 1 means it is the last. With
    // two ordinary windows listed the count is 2 and the tool windows stay.
    if (ordinary != 1 || !goingToBeDeleted)
        return;
    // Visibility was noted before hiding, so the log's state is saved with true although the
    // window has just been hidden.
    if (logVisible) {
        XLogWindow::showLog(false, false);
        XLogWindow::saveStateToXML(true);
    } else {
        XLogWindow::saveStateToXML(false);
    }
    if (statsVisible)
        XStatsWindow::hideWin();
    else
        XStatsWindow::setNodeVisibleFalse();
}

} // namespace orv
