#pragma once

#include <orv/XTimer.h>
#include <orv/XTray.h>

#include <QIcon>

namespace orv {
class XMenu;
}

namespace orvFinder {

// The application's one tray icon: quit, a new main window, a reset of the configuration, and one
// entry per window to show or hide it. Its check ends the application once no window is left.
class WinTray : public orv::XTray
{
    Q_OBJECT

public:
    static WinTray *instance();
    static bool exists();
    static void destroy_instance();

    static void on_reset_configuration();
    static void on_timer();

    ~WinTray() override;

    orv::XTimer timer;
    orv::XMenu *menu = nullptr;
    QIcon iconShow;
    QIcon iconHide;

private:
    WinTray();
};

} // namespace orvFinder
