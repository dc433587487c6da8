#pragma once

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QSize>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>

namespace orv {

// The system-tray icon: its activations sorted into four listener lists.
class ORV_KELVO_EXPORT XTray : public QSystemTrayIcon
{
    Q_OBJECT

public:
    explicit XTray(QObject *parent = nullptr);
    ~XTray() override;

    // The icon from a file; an SVG file is drawn at the size given.
    void set_icon(const QString &file, const QSize &size);

    XEventListener<std::function<void()>> listenerTrigger;
    XEventListener<std::function<void()>> listenerDoubleClick;
    XEventListener<std::function<void()>> listenerMiddleClick;
    XEventListener<std::function<void()>> listenerContext;

    static XAtomic<bool> atomicFlagDebug;

private slots:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);

    friend struct XTrayAccess;
};

} // namespace orv
