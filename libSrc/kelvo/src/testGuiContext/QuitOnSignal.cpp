// Requests to end from the desktop or the terminal, and starts that cannot go on: both end the
// program the way a user sees.
#include "testGuiContext/StartFixes_p.h"

#include <orv/KernelGUIConfig.h>
#include <orv/Logger.h>
#include <orv/Platform.h>
#include <orv/XBox.h>
#include <orv/XStringStream.h>

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace orv::detail {

// Call this once the application object exists, as the notifier is its child and works through its
// event loop. The signal is therefore handled in ordinary code rather than inside a signal
// handler, where logging and saving would not be allowed.
void endOnQuitSignals()
{
    const int descriptor = quitSignalDescriptor();
    if (descriptor < 0) {
        Logger::logFormatted<WARNING>(
            "KelvoTesting::endOnQuitSignals, no pipe: a logout ends the program unsaved");
        return;
    }
    auto *notifier =
        new QSocketNotifier(descriptor, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        const int signal = takeQuitSignal();
        // Zero means there is no signal to act on. The flag lets the first signal through and
        // drops later ones while the program is already ending.
        if (signal == 0 || KernelGUIConfig::flagQuitBySignal)
            return;
        KernelGUIConfig::flagQuitBySignal = true;
        Logger::logFormatted<WARNING>("KelvoTesting::endOnQuitSignals, signal $: ending as on quit",
                                      signal);
        // Without a registered quit function the event loop is simply left with code 0.
        if (KernelGUIConfig::quitOnSignal)
            KernelGUIConfig::quitOnSignal();
        else
            QCoreApplication::exit(0);
    });
}

void endStart(const QString &text)
{
    // The text goes out and is flushed before any window is tried, so it is readable even if the
    // box cannot be shown.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    // Before the program's own application object: one just for the box.
    int argc = 1;
    // QApplication keeps references to argc and argv, so these are declared before app and outlive
    // it.
    char name[] = "orv";
    char *argv[] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance()) {
        PlatformStartGuard guard(QString::fromLatin1(name));
        app = std::make_unique<QApplication>(argc, argv);
    }
    // Armed before the box opens, so that an unattended run can close it. The timer needs the
    // application object made above.
    armUnattendedClose();
    XBox::warn(nullptr, QStringLiteral("Cannot start"), text);
    std::exit(1);
}

bool homeMissing()
{
    return qEnvironmentVariableIsEmpty("HOME") && qEnvironmentVariableIsEmpty("XDG_DATA_HOME");
}

QString dataFolderText(const QString &path, const QString &reason)
{
    return xprintF("The program's data folder cannot be made:\n$\n$\n\nIts settings have no "
                   "place, so the program ends.",
                   path, reason);
}

QString noHomeText()
{
    return QStringLiteral("No home folder: HOME and XDG_DATA_HOME are unset, so the program's "
                          "settings have no place and it ends.");
}

} // namespace orv::detail
