// The desktop: its file manager through its D-Bus interface (org.freedesktop.FileManager1), its
// terminal.
#include <orv/Platform.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace orv {

namespace {

const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString fileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

// Running, or started by the bus on the first call.
bool fileManagerReachable(const QDBusConnection &bus)
{
    QDBusConnectionInterface *daemon = bus.interface();
    if (!daemon)
        return false;
    const QDBusReply<bool> running = daemon->isServiceRegistered(fileManagerService);
    if (running.isValid() && running.value())
        return true;
    const QDBusReply<QStringList> startable = daemon->activatableServiceNames();
    return startable.isValid() && startable.value().contains(fileManagerService);
}

} // namespace

bool showInFileManager(const QString &path, std::function<void()> onRefused)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !fileManagerReachable(bus))
        return false;
    const QFileInfo item(path);
    QDBusMessage call = QDBusMessage::createMethodCall(
        fileManagerService, fileManagerPath, fileManagerService,
        item.isDir() ? QStringLiteral("ShowFolders") : QStringLiteral("ShowItems"));
    // A URL, so no part of the path can read as an option of the file manager.
    call << QStringList {fileUrl(item.absoluteFilePath()).toString(QUrl::FullyEncoded)}
         << QString();
    // Asynchronous: starting a file manager may take seconds, and the caller is the GUI thread.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [refused = std::move(onRefused)](QDBusPendingCallWatcher *w) {
                         if (w->isError() && refused)
                             refused();
                         w->deleteLater();
                     });
    return true;
}

QString terminalProgram()
{
    const QString chosen = qEnvironmentVariable("TERMINAL").trimmed();
    return chosen.isEmpty() ? QStringLiteral("x-terminal-emulator") : chosen;
}

QString terminalProblem(const QString &reason)
{
    if (!qEnvironmentVariable("TERMINAL").trimmed().isEmpty())
        return reason;
    return reason + QStringLiteral("; TERMINAL names the terminal program to use");
}

QString desktopOpenerProblem(bool webAddress)
{
    // Qt hands files and web addresses to xdg-open first; the programs it tries after that are
    // seldom there when xdg-open is not.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        return QStringLiteral("the desktop's opener %1 could not be started").arg(opener);
    if (webAddress)
        return QStringLiteral("no web browser was found: xdg-open is not on the PATH and BROWSER "
                              "names no program");
    return QStringLiteral("no program to open it was found: xdg-open is not on the PATH");
}

} // namespace orv
