/*
 * A system tray icon that fires a separate listener for each kind of activation it knows. SVG
 * files are painted here at the wanted size, and other files are left to QIcon. atomicFlagDebug is
 * shared by all trays and switches the logging of activations.
 */
#include <orv/XTray.h>

#include <orv/FileTools.h>
#include <orv/Logger.h>

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace orv {

XAtomic<bool> XTray::atomicFlagDebug {false};

XTray::XTray(QObject *parent)
    : QSystemTrayIcon(parent)
{
    connect(this, &QSystemTrayIcon::activated, this, &XTray::iconActivated);
}

XTray::~XTray()
{
    Logger::logFormatted<DEBUG>("XTray::~XTray");
}

void XTray::set_icon(const QString &file, const QSize &size)
{
    // An empty size gives no pixmap to paint on, so an SVG file without a size goes to QIcon too.
    if (getFileExtension(file, true) != QLatin1String("svg") || size.isEmpty()) {
        setIcon(QIcon(file));
        return;
    }
    QSvgRenderer renderer(file);
    QPixmap pixmap(size);
    // A new QPixmap has undefined content, which would show wherever the drawing is transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // The painter must let go of the pixmap before the icon takes it.
    painter.end();
    setIcon(QIcon(pixmap));
}

void XTray::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    const bool debug = atomicFlagDebug;
    switch (reason) {
    case QSystemTrayIcon::Context:
        if (debug)
            Logger::logFormatted<DEBUG>("XTray::iconActivated, Context");
        listenerContext.fire();
        break;
    case QSystemTrayIcon::DoubleClick:
        if (debug)
            Logger::logFormatted<DEBUG>("XTray::iconActivated, DoubleClick");
        listenerDoubleClick.fire();
        break;
    case QSystemTrayIcon::Trigger:
        if (debug)
            Logger::logFormatted<DEBUG>("XTray::iconActivated, Trigger");
        listenerTrigger.fire();
        break;
    case QSystemTrayIcon::MiddleClick:
        if (debug)
            Logger::logFormatted<DEBUG>("XTray::iconActivated, MiddleClick");
        listenerMiddleClick.fire();
        break;
    // Any other reason fires no listener.
    default:
        if (debug)
            Logger::logFormatted<TEST>("XTray::iconActivated, Default");
        break;
    }
}

} // namespace orv
