/*
 * Implements the ready-made window commands: closing, full screen, quitting, log marker lines,
 * debug switches and help. The constructors hand XAction an empty function, so that a trigger goes
 * through XAction::_doAction() into the doAction() override here. Most commands then reach their
 * window through the action's owner widget, which has to be an AbstractWindow for about, help,
 * control and debug; otherwise these do nothing. Debug flags and line counters are shared by the
 * whole process, not kept per window.
 */
#include <orv/StandardActions.h>

#include <orv/AbstractWindow.h>
#include <orv/DiaOrvEnv.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/XDiaOrvControl.h>
#include <orv/XMainWindow.h>
#include <orv/XPanel.h>
#include <orv/XStatsWindow.h>
#include <orv/XTools.h>

#include <QWidget>

#include <atomic>
#include <cstdlib>

namespace orv {

namespace {

// Null when the action has no owner widget or the owner is no AbstractWindow, because dynamic_cast
// passes null through. Callers have to test the result.
AbstractWindow *ownerWindow(const XAction &action)
{
    return dynamic_cast<AbstractWindow *>(action.getActionWidgetOwner());
}

// QWidget::close() sends a close event, so an XMainWindow can still refuse through its
// closeDialog.
void closeOwner(const XAction &action)
{
    if (QWidget *owner = action.getActionWidgetOwner())
        owner->close();
}

} // namespace

ActionEscapeClose::ActionEscapeClose(QWidget *owner)
    : XAction(owner, QString(), {})
{
    setObjectName(QStringLiteral("orv.win.close"));
    setShortcut(QKeySequence(Qt::Key_Escape));
}

void ActionEscapeClose::doAction()
{
    closeOwner(*this);
}

ActionWindowClose::ActionWindowClose(QWidget *owner)
    : XAction(owner, QString(), {})
{
    setObjectName(QStringLiteral("orv.win.close2"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
}

void ActionWindowClose::doAction()
{
    closeOwner(*this);
}

// The owner is also kept as target, the widget that is switched when its window is no
// AbstractWindow.
ActionFullScreen::ActionFullScreen(QWidget *owner, const QKeySequence &key)
    : XAction(owner, QString(), {})
    , target(owner)
{
    setObjectName(QStringLiteral("orv.win.fullScreen.toggle"));
    setShortcut(key);
}

void ActionFullScreen::doAction()
{
    if (!target)
        return;
    // An AbstractWindow switches itself, so its own full-screen handling is not bypassed. The code
    // below serves plain Qt widgets and takes the current state from the target: full screen goes
    // to normal, anything else to full screen.
    if (auto *window = dynamic_cast<AbstractWindow *>(target->window())) {
        window->toggle_full_screen();
        return;
    }
    if (target->isFullScreen()) {
        target->showNormal();
        Logger::logFormatted<INFO>("ActionFullScreen::doAction - to NORMAL");
    } else {
        target->showFullScreen();
        Logger::logFormatted<INFO>("ActionFullScreen::doAction - to FULLSCREEN");
    }
}

ActionHardQuitApplication::ActionHardQuitApplication(QWidget *owner)
    : XAction(owner, QString(), {})
{
    setObjectName(QStringLiteral("orv.hardQuit"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Q));
}

// Ends the process without closing a window: std::abort() runs no destructors and sends no close
// events, so state that XMainWindow saves on listenerClose is not written. The loop prints 3, 2
// and 1 with a pause after each, and the calling thread is blocked meanwhile.
void ActionHardQuitApplication::doAction()
{
    Logger::printToCout("Hard quit application");
    Logger::printToCout("Without saving config");
    for (int n = 3; n > 0; --n) {
        Logger::printToCout(
            QStringLiteral("    ActionHardQuitApplication::doAction, waiting %1 sec now...")
                .arg(n));
        xSleep(1000);
    }
    std::abort();
}

ActionQuitApplication::ActionQuitApplication(QWidget *owner)
    : XAction(owner, QString(), {})
{ }

// Asks each listed window to close instead of ending the process. The close events run the usual
// saving, and a main window whose closeDialog says no stays open.
void ActionQuitApplication::doAction()
{
    for (AbstractWindow *window : XTools::getAbstractWindows(true, false))
        window->mainWidget()->close();
}

ActionLineDebug::ActionLineDebug(QWidget *owner)
    : XAction(owner, QString(), {})
{
    setObjectName(QStringLiteral("orv.tools.log.line.debug"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
}

void ActionLineDebug::doAction()
{
    // Static, so the numbering runs on across triggers and across several instances of this
    // action. It is raised before it is logged: the first line shows 1.
    static std::atomic<unsigned> counter {0};
    Logger::logFormatted<COMMAND>(
        "-------------------------[ command 'debug line' $ ]---------------------------------",
        ++counter);
}

ActionLineInfo::ActionLineInfo(QWidget *owner)
    : XAction(owner, QString(), {})
{
    setObjectName(QStringLiteral("orv.tools.log.line.info"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
}

void ActionLineInfo::doAction()
{
    // Counts apart from the counter of ActionLineDebug, so the two kinds of line are numbered
    // independently.
    static std::atomic<unsigned> counter {0};
    Logger::logFormatted<INFO>(
        "-------------------------[info line $]---------------------------------", ++counter);
}

ActionShowPanelDebugLines::ActionShowPanelDebugLines(QWidget *owner)
    : XAction(owner, QString(), {})
{
    setObjectName(QStringLiteral("orv.win.panel.drawLines"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
}

void ActionShowPanelDebugLines::doAction()
{
    // Actions run on the GUI thread, the only one that flips the flag.
    const bool on = !XPanel::atomicFlagDrawDebugRect.load();
    XPanel::atomicFlagDrawDebugRect.store(on);
    Logger::logFormatted<TEST>(
        "ActionShowPanelDebugLines::doAction, XPanel::atomicFlagDrawDebugRect:$", on ? 1 : 0);
    // The frame colour is chosen anew on each toggle, to contrast with the style in use at that
    // moment. Flag and colour have to be set before the refresh, which makes the visible windows
    // show them.
    XPanel::colFrameDebug = KernelGUI::isOrvStyleDark() ? QColor(Qt::white) : QColor(Qt::black);
    XMainWindow::refreshAllWindows();
}

ActionShowStats::ActionShowStats(QWidget *owner)
    : XAction(owner, QString(), {})
{
    setObjectName(QStringLiteral("orv.tools.stats"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
}

void ActionShowStats::doAction()
{
    Logger::logFormatted<DEBUG>("Profile - Time - Statistics");
    XStatsWindow::toggle_show_stats();
}

ActionAbout::ActionAbout(QWidget *owner)
    : XAction(owner, QString(), {})
{ }

void ActionAbout::doAction()
{
    if (AbstractWindow *window = ownerWindow(*this))
        window->aboutProgram();
}

ActionOrvEnv::ActionOrvEnv(QWidget *owner)
    : XAction(owner, QString(), {})
{ }

// Passes the owner on as it is, which may be null for an action without a widget as parent.
void ActionOrvEnv::doAction()
{
    DiaOrvEnv::show(getActionWidgetOwner());
}

ActionHelp::ActionHelp(QWidget *owner)
    : XAction(owner, QString(), {})
{ }

void ActionHelp::doAction()
{
    if (AbstractWindow *window = ownerWindow(*this))
        window->helpProgram();
}

ActionMenuOrvControl::ActionMenuOrvControl(QWidget *owner)
    : XAction(owner, QString(), {})
{ }

void ActionMenuOrvControl::doAction()
{
    AbstractWindow *window = ownerWindow(*this);
    if (!window)
        return;
    OrvControl::showControl(window->mainWidget());
}

ActionWindowDebug::ActionWindowDebug(QWidget *owner)
    : XAction(owner, QString(), {})
{ }

// The owner serves as a condition only: the flag flipped is the one of XTools, which XMainWindow
// asks before its DEBUG lines, so the switch affects other windows too.
void ActionWindowDebug::doAction()
{
    if (!ownerWindow(*this))
        return;
    XTools::setDebug(!XTools::isDebug());
}

} // namespace orv
