/*
 * Ties each top-level window to an entry in the tray menu and guards the closing of the last one.
 * setupTray creates the entry, whose click toggles the window, and listeners on show and hide keep
 * its text and icon in step. closeEvent may ask first, then takes the entry out before the base
 * class closes the window. The pointer actionShow links the two sides and is null while the window
 * has no entry.
 */
#include "gui/win/WindowBase.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/win/WinTray.h"

#include <orv/GuiThread.h>
#include <orv/Logger.h>
#include <orv/StringTools.h>
#include <orv/XAction.h>
#include <orv/XBox.h>
#include <orv/XBrowserWindow.h>
#include <orv/XMenu.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <QCloseEvent>
#include <QSystemTrayIcon>

namespace orvFinder {

bool WindowBase::quitting = false;

QString icon_path(const QString &fileName)
{
    // For "close.svg" this gives ":/ov/icons/dark/close.svg" in the dark style and
    // ":/ov/icons/close.svg" otherwise.
    return QStringLiteral(":/ov/icons/") + (orv::XTools::isOrvStyleDark() ? "dark/" : "")
        + fileName;
}

WindowBase::WindowBase(QWidget *parent)
    : orv::XMainWindow(parent, Qt::WindowFlags())
{
    // A close that goes through also destroys the object, so pointers to a window must not be used
    // after it.
    setDeleteOnClose(true);
}

WindowBase::~WindowBase()
{
    orv::Logger::logFormatted<orv::DEBUG>("WindowBase::~WindowBase");
}

bool WindowBase::can_hide_to_tray()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void WindowBase::hide_to_tray()
{
    if (can_hide_to_tray()) {
        hide();
        return;
    }
    orv::Logger::logFormatted<orv::WARNING>("WindowBase::hide_to_tray, no system tray: $ kept",
                                            tray_prefix());
    orv::XBox::info(this, orv::xt(QStringLiteral("Hide to Tray Menu")),
                    orv::xt(QStringLiteral("No system tray: a hidden window could not be brought "
                                           "back, so it stays open.")));
}

void WindowBase::set_tray_text(orv::XAction *action, const QString &format, const QString &a,
                               const QString &b)
{
    // A window whose entry was already removed passes null here.
    if (!action)
        return;
    // With the format "$ $", "Find" and "/tmp/a" become "Find /tmp/a".
    action->setString(orv::xprintF(format, a, b));
}

void WindowBase::setupTray(WindowBase *window)
{
    orv::Logger::logFormatted<orv::DEBUG>("WindowBase::setupTray");
    if (window->actionShow) {
        orv::Logger::logFormatted<orv::ERROR>("WindowBase::setupTray, actionShow already exists");
        return;
    }
    WinTray *tray = WinTray::instance();
    // The entry starts without text; the first show or hide after this call fills it in.
    orv::XAction *action =
        tray->menu->createAction(tray->iconHide, QString(), false, false, true, 200);
    window->actionShow = action;
    action->fnAction = nullptr;
    // The listener holds a bare pointer to the window, so the entry has to leave the menu before
    // the window is destroyed; closeEvent sees to that.
    action->listeners = [window]() {
        window->setVisible(!window->isVisible());
    };
    // The icon stands for what a click would do next: hide while the window is visible, show while
    // it is hidden.
    window->listenerAfterShown += [window, tray]() {
        set_tray_text(window->actionShow, QStringLiteral("$ $"), window->tray_prefix(),
                      window->current_file().absoluteFilePath());
        if (window->actionShow)
            window->actionShow->setIcon(tray->iconHide);
    };
    // Qt hides a window after an accepted close event, when closeEvent has already cleared
    // actionShow. The null tests here and in set_tray_text cover that case.
    window->listenerHide += [window, tray]() {
        set_tray_text(window->actionShow, QStringLiteral("$ $"), window->tray_prefix(),
                      window->current_file().absoluteFilePath());
        if (window->actionShow)
            window->actionShow->setIcon(tray->iconShow);
    };
    tray->listenerTrigger = []() {
        orv::Logger::logFormatted<orv::DEBUG>("WindowBase::setupTray, trigger");
    };
    if (!tray->isVisible())
        tray->setVisible(true);
}

void WindowBase::closeEvent(QCloseEvent *event)
{
    const auto windows = orv::XTools::getAbstractWindows(false, true);
    // The closing window still counts, so a size of 1 means it is the last. With two windows open
    // the first closes without a question and the second asks.
    if (!quitting && windows.size() == 1 && winFinderConfig.flagConfirmQuit) {
        const auto answer = orv::XBox::ask_yes_no(
            this, QStringLiteral("Quit Orvane Vireve"),
            QStringLiteral("Do you want to quit Orvane Vireve Application ?"));
        if (answer != orv::XBox::YES) {
            orv::Logger::logFormatted<orv::DEBUG>("WinFinder::quit_application - CANCEL");
            // Returning here leaves the window open with its tray entry intact.
            event->ignore();
            return;
        }
    }
    // exists() is asked first, because instance() alone would create a new tray during shutdown.
    if (WinTray::exists() && actionShow) {
        WinTray::instance()->menu->removeAction(actionShow);
        // Deletion waits for the event loop, so a handler of this action that is still running can
        // finish.
        actionShow->deleteLater();
        actionShow = nullptr;
    }
    orv::XMainWindow::closeEvent(event);
}

QString WindowBase::help_page()
{
    return orv::xprintF(":/ov/html/index.$.html", orv::XTools::lang);
}

void WindowBase::aboutProgram()
{
    orv::XBrowserWindow::showHelp(this, help_page(), help_page(),
                                  QStringLiteral("About Orvane Vireve"),
                                  orv::XBrowserWindow::BUTTONS_NONE, true);
}

void WindowBase::helpProgram()
{
    orv::XBrowserWindow::showHelp(this, help_page(), QString(),
                                  QStringLiteral("About Orvane Vireve"),
                                  orv::XBrowserWindow::BUTTONS_OK, true);
}

} // namespace orvFinder
