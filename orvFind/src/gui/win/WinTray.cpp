/*
 * Keeps the tray icon as a single object, made on the first call of instance() and freed by
 * destroy_instance(). Its constructor fills the fixed part of the menu, and each window adds its
 * own entry behind that through WindowBase::setupTray. A repeating timer looks at the open
 * windows: it quits when none is left, closes the applications editor when that stands alone, and
 * otherwise lets each WindowBase check itself.
 */
#include "gui/win/WinTray.h"

#include "gui/apps/WinTreeEditorApps.h"
#include "gui/win/WinFinder.h"

#include <orv/AbstractWindow.h>
#include <orv/Kernel.h>
#include <orv/Logger.h>
#include <orv/OrvaneEngine.h>
#include <orv/XAction.h>
#include <orv/XBox.h>
#include <orv/XMenu.h>
#include <orv/XTools.h>

#include <QCoreApplication>

namespace orvFinder {

namespace {
// Null while no tray exists, which lets exists() answer without creating one.
WinTray *trayInstance = nullptr;
}

WinTray *WinTray::instance()
{
    if (!trayInstance)
        trayInstance = new WinTray();
    return trayInstance;
}

bool WinTray::exists()
{
    return trayInstance != nullptr;
}

void WinTray::destroy_instance()
{
    // Deleting null does nothing, so a call without a tray is harmless. The reset to null lets
    // instance() build a new tray afterwards.
    delete trayInstance;
    trayInstance = nullptr;
}

WinTray::WinTray()
    : orv::XTray(nullptr)
{
    menu = new orv::XMenu();
    setContextMenu(menu);
    setIcon(QIcon(QStringLiteral(":/ov/icons/find3.svg")));
    // The style is read once here, so the two icons stay as chosen if it changes later.
    const bool dark = orv::XTools::isOrvStyleDark();
    iconShow = QIcon(dark ? QStringLiteral(":/ov/icons/dark/show.svg")
                          : QStringLiteral(":/ov/icons/show.svg"));
    iconHide = QIcon(dark ? QStringLiteral(":/ov/icons/dark/hide.svg")
                          : QStringLiteral(":/ov/icons/hide.svg"));

    menu->createAction(QIcon(icon_path(QStringLiteral("close.svg"))), QStringLiteral("Quit"), false,
                       false, true, 200)
        ->listeners = [] {
        WinFinder::quit_application();
    };
    menu->addSeparator();
    menu->createAction(QIcon(dark ? QStringLiteral(":/ov/icons/dark/find.svg")
                                  : QStringLiteral(":/ov/icons/find.svg")),
                       QStringLiteral("New Window"), false, false, true, 200)
        ->listeners = [] {
        WinFinder::new_win(QString());
    };
    menu->addSeparator();
    menu->createAction(QIcon(QStringLiteral(":/ov/icons/reset.svg")),
                       QStringLiteral("Reset Configuration"), false, false, true, 200)
        ->listeners = [] {
        on_reset_configuration();
    };
    menu->addSeparator();

    timer.setInterval(500);
    timer.listener = [] {
        on_timer();
    };
    // The tray may be destroyed before the queued call runs, so the pointer is tested again
    // instead of capturing this.
    orv::XTools::run_in_gui_thread(
        [] {
            if (trayInstance)
                trayInstance->timer.start();
        },
        1000);
}

WinTray::~WinTray()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTray::~WinTray");
    timer.stop();
    // The menu is detached before it is deleted, so the tray does not keep a pointer to freed
    // memory.
    setContextMenu(nullptr);
    delete menu;
}

void WinTray::on_timer()
{
    const std::vector<orv::AbstractWindow *> windows = orv::XTools::getAbstractWindows(false, true);
    if (windows.empty()) {
        WinFinder::quit_the_app();
        return;
    }
    // The applications editor does not keep the program alone.
    if (windows.size() == 1 && WinTreeEditorApps::is_open()) {
        // With a main window and the editor open the count is 2 and nothing closes. Once the main
        // window goes, the count is 1 and the editor is closed; a later tick that finds no window
        // quits.
        WinTreeEditorApps::close_instance();
        return;
    }
    for (orv::AbstractWindow *w : windows) {
        // A window without a main widget gives null, which qobject_cast passes on, so it is
        // skipped like one that is no WindowBase.
        QWidget *top = w->mainWidget() ? w->mainWidget()->window() : nullptr;
        if (auto *base = qobject_cast<WindowBase *>(top))
            base->on_timer_check_gui();
    }
}

void WinTray::on_reset_configuration()
{
    const auto answer = orv::XBox::ask_yes_no(
        nullptr, QStringLiteral("Reset Config"),
        QStringLiteral("Reset Orvane Vireve Configuration\nConfirm to bring Orvane Vireve\nto "
                       "initial state and restart openWith"));
    if (answer != orv::XBox::YES)
        return;
    orv::XTools::run_in_gui_thread(
        [] {
            // QCoreApplication::exit only tells the event loop to return, so the configuration is
            // reset and the restart requested before it.
            orv::OrvaneEngine::set_config_to_initial_state();
            orv::Kernel::setRebootProgram(true);
            QCoreApplication::exit(0);
        },
        1000);
}

} // namespace orvFinder
