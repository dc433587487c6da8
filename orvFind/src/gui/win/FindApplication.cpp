#include "gui/win/FindApplication.h"

#include "gui/config/Bookmarks.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/services/ChinaChars.h"
#include "gui/start/DiaFirstMessage.h"
#include "gui/win/WinFinder.h"
#include "gui/win/WinTray.h"
#include "main/ProgramEntry.h"
#include "prog/MapOpenWith.h"

#include <orv/KernelGUI.h>
#include <orv/KernelGUIConfig.h>
#include <orv/Logger.h>
#include <orv/Replacer.h>
#include <orv/XBox.h>
#include <orv/XFileNotices.h>
#include <orv/XNode.h>
#include <orv/XRunGuard.h>
#include <orv/XThreadPool.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QGuiApplication>
#include <QStandardPaths>

// One search program per data folder, where every file it keeps lives: the key names that folder,
// so another user's program (or a run with a data folder of its own) never counts as this one.
static QString instanceKey()
{
    return QStringLiteral("orvFind@")
        + QStandardPaths::writableLocation(QStandardPaths::DataLocation);
}

namespace {

// Called through the single-instance channel by a second start: a shown main window comes
// forward, else one hidden in the tray is shown again, which no key of its own can do.
void raise_main_window()
{
    orvFinder::WinFinder *hidden = nullptr;
    orvFinder::WinFinder *shown = nullptr;
    for (orv::AbstractWindow *w : orv::XTools::getAbstractWindows(false, false)) {
        auto *win = dynamic_cast<orvFinder::WinFinder *>(w);
        if (win && win->isVisible() && !shown)
            shown = win;
        // A closed window, on its way out, has left the tray.
        else if (win && !win->isVisible() && win->actionShow && !hidden)
            hidden = win;
    }
    orvFinder::WinFinder *win = shown ? shown : hidden;
    if (!win)
        return;
    orv::Logger::logFormatted<orv::INFO>(
        "FindApplication::orvFind, a second start brings the window forward");
    if (win->isMinimized() || !win->isVisible())
        win->showNormal();
    win->raise();
    win->activateWindow();
}

// A second start writes nothing: it hands over to the running one, or says that one runs.
void answer_second_start(orv::XRunGuard &guard)
{
    orv::KernelGUIConfig::flagSaveAtEnd = false;
    if (guard.call_running_instance(3000)) {
        orv::Logger::logFormatted<orv::INFO>(
            "FindApplication::orvFind, the running program shows its window");
        return;
    }
    orv::XBox::info(nullptr, QStringLiteral("Orvane Vireve"),
                    QStringLiteral("Orvane Vireve is already running for this user; its window "
                                   "could not be brought forward."));
}

} // namespace

int FindApplication::orvFind(orv::KernelGUI &kernel)
{
    using orvFinder::WinFinder;
    orv::Logger::setLogLevelSimple(orv::SIMPLE_LOG_3);
    QGuiApplication::setQuitOnLastWindowClosed(false);

    orv::XRunGuard guard(instanceKey());
    if (!guard.run_instance_of_program()) {
        orv::Logger::logFormatted<orv::ERROR>("ONE-INSTANCE-ONLY!");
        answer_second_start(guard);
        return 0;
    }
    // A later start of the same user brings this window forward.
    if (!guard.open_channel(raise_main_window))
        orv::Logger::logFormatted<orv::WARNING>(
            "FindApplication::orvFind, no channel: a second start cannot reach this one");
    orv::KernelGUIConfig::quitOnSignal = [] { WinFinder::quit_the_app(); };
    orv::XNode *app = kernel.getCreateNodeApplication();
    orvFinder::DiaFirstMessage::show_at_start(app->root());
    orv::XNode *config = app->getCreateNode(QStringLiteral("Config"), QString(), nullptr);
    winFinderConfig.fromNode(config);
    MapOpenWith::load();
    ChinaChars::ini();

    kernel.addOptionalKeys(QStringLiteral("file"));
    if (!kernel.checkKeys()) {
        orv::Logger::logFormatted<orv::ERROR>("Keys !");
        return 1;
    }
    QString sFile = kernel.getString(QStringLiteral("file"), QString());
    orv::Logger::logFormatted<orv::DEBUG>("FindApplication::orvFind <<<$>>>", sFile);
    if (sFile.isEmpty() && winFinderConfig.flagUseStartFolder)
        sFile = winFinderConfig.startFolder;
    orv::setEnv(QStringLiteral("NOCONSOLE"), QStringLiteral("X"));
    orv::XNode *node = app->getCreateNode(QStringLiteral("GUI"), QString(), nullptr)
                           ->getCreateNode(QStringLiteral("Window"), QString(), nullptr);

    Bookmarks::load_instance();
    WinFinder::ini();
    // A request to end while the first-start page was open ends the run there: no window opens,
    // and the loop below ends at once with what a quit saves.
    WinFinder *win =
        orv::KernelGUIConfig::flagQuitBySignal ? nullptr : WinFinder::create_window(node, sFile);

    kernel.listenerKeysPressed += [] {
        if (!orv::XTools::is_modifier(winFinderConfig.HotkeyCyclePreviews))
            return;
        QWidget *focus = QApplication::focusWidget();
        for (QWidget *w = focus; w; w = w->parentWidget()) {
            if (auto *finder = qobject_cast<WinFinder *>(w)) {
                finder->key_cycle_previews(focus);
                return;
            }
        }
    };
    kernel.listenerKeysPressed += [] {
        if (orv::XTools::is_modifier_shift()) {
            orvFinder::shift_pressed = true;
            orv::Logger::logFormatted<orv::DEBUG>("SHIFT PRESSED");
        }
        if (orv::XTools::is_modifier_control()) {
            orvFinder::control_pressed = true;
            orv::Logger::logFormatted<orv::DEBUG>("CONTROL PRESSED");
        }
    };
    kernel.listenerKeysReleased += [] {
        orvFinder::shift_pressed = false;
        orvFinder::control_pressed = false;
    };
    kernel.listenerAboutToQuit += [config] {
        winFinderConfig.toNode(config);
        // A failed write is told after the loop.
        if (!Bookmarks::save(Bookmarks::instance()) && !Bookmarks::last_write_error().isEmpty())
            orv::XFileNotices::saveFailed(Bookmarks::file_path(), Bookmarks::last_write_error());
        if (orvFinder::WinTray::exists())
            orvFinder::WinTray::destroy_instance();
    };

    if (win)
        win->show();
    const int result = kernel.execute();
    // The loop has ended and every worker was told to stop: a quit has waited for them a while
    // already, any still running is waited for here.
    orv::XThreadPool::wait_for_all(-1);
    return result;
}
