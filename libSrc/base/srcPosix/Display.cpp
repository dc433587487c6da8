// Whether a graphical program can reach a display, before Qt's platform plugin tries and aborts.
#include <orv/Platform.h>

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace orv {

namespace {

// The platform names that need a display server.
bool needsDisplay(const QString &platform)
{
    const QString name = platform.section(QLatin1Char(':'), 0, 0).trimmed();
    return name.isEmpty() || name == QLatin1String("xcb")
        || name.startsWith(QLatin1String("wayland"));
}

// The platform the application object will ask for: "-platform name" (also "--platform") on the
// command line wins over QT_QPA_PLATFORM, which may list fall-backs separated by ";".
QStringList platformChoice(int argc, char **argv)
{
    for (int i = 1; argv && i + 1 < argc; ++i) {
        if (argv[i]
            && (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0))
            return {QString::fromLocal8Bit(argv[i + 1])};
    }
    return QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM")).split(QLatin1Char(';'));
}

QByteArray &guardedLine()
{
    static QByteArray line;
    return line;
}

QtMessageHandler previousHandler = nullptr;

void platformStartHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (type == QtFatalMsg && msg.contains(QLatin1String("platform plugin"))) {
        const QByteArray &line = guardedLine();
        std::fflush(stdout);
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
        // The application object is half-built: nothing may run its destructors now.
        _exit(1);
    }
    if (previousHandler)
        previousHandler(type, context, msg);
}

} // namespace

bool isDisplayMissing(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    for (const QString &platform : platformChoice(argc, argv)) {
        if (!needsDisplay(platform))
            return false;
    }
    return true;
}

QString noDisplayLine(const QString &program)
{
    return program
        + QStringLiteral(": no display (DISPLAY/WAYLAND_DISPLAY unset); start it on a graphical "
                         "desktop or with QT_QPA_PLATFORM=offscreen");
}

PlatformStartGuard::PlatformStartGuard(const QString &program)
{
    guardedLine() = noDisplayLine(program).toLocal8Bit() + '\n';
    previousHandler = qInstallMessageHandler(platformStartHandler);
}

PlatformStartGuard::~PlatformStartGuard()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

} // namespace orv
