/*
 * Carries callables to the GUI thread as custom Qt events. runInGui() called there runs the
 * callable at once or through a timer; from another thread it wraps it in an XLambda_GUI_Event
 * posted to the application object. filterOrvEvents() picks such events out by type and calls
 * runMethod(), which runs the callable.
 */
#include <orv/KernelEvents.h>

#include <orv/GuiThread.h>
#include <orv/Logger.h>

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>

namespace orv {

std::atomic<bool> KernelEvents::atomicFlagDebug {false};

KernelEvents::KernelEvents(int type)
    : QEvent(static_cast<QEvent::Type>(type))
{ }

KernelEvents::~KernelEvents() = default;

bool KernelEvents::is_kernel_event(const QEvent *event)
{
    return is_event_Orvane(event) || is_event_lambda(event);
}

bool KernelEvents::is_event_Orvane(const QEvent *event)
{
    return event && int(event->type()) == EV_TYPE_ORVANE;
}

bool KernelEvents::is_event_lambda(const QEvent *event)
{
    return event && int(event->type()) == EV_TYPE_LAMBDA;
}

QMutex &KernelEvents::runnerMutex()
{
    // A function-local static is built on first use and thread-safely, so posting works even
    // during static start-up.
    static QMutex mutexRunner;
    return mutexRunner;
}

// Takes ownership: Qt deletes a posted event after delivery, and without an application it is
// deleted here.
void KernelEvents::post(KernelEvents *event)
{
    QMutexLocker lock(&runnerMutex());
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        delete event;
        return;
    }
    QCoreApplication::postEvent(app, event, Qt::NormalEventPriority);
}

void KernelEvents::runInGui(std::function<void()> fu, unsigned long long msWait)
{
    if (!qt::is_Gui_Thread()) {
        QMutexLocker lock(&runnerMutex());
        QCoreApplication *app = QCoreApplication::instance();
        // With no application left there is nobody to deliver to, and the callable is dropped
        // without a message.
        if (app)
            QCoreApplication::postEvent(app, new XLambda_GUI_Event(std::move(fu)),
                                        Qt::NormalEventPriority);
        return;
    }
    // Only calls made in the GUI thread are checked here; an empty callable from another thread is
    // posted and caught in XLambda_GUI_Event::runMethod().
    if (!fu)
        return;
    if (msWait > 0) {
        QTimer::singleShot(static_cast<int>(msWait), std::move(fu));
        return;
    }
    // Runs before runInGui() returns, so a GUI-thread caller must be ready for the callable's
    // effects at this point.
    fu();
}

bool KernelEvents::filterOrvEvents(QObject *, QEvent *event)
{
    if (!event)
        return true;
    const int type = int(event->type());
    if (type != EV_TYPE_ORVANE && type != EV_TYPE_LAMBDA)
        return true;
    const bool debug = isDebug();
    if (debug)
        Logger::logFormatted<DEBUG>(0u, "Kernel::filterOrvEvents - XKernelEvent");
    // The type number alone does not prove the class, since any QEvent can be created with it.
    auto *kernelEvent = dynamic_cast<KernelEvents *>(event);
    if (!kernelEvent)
        return true;
    if (debug)
        Logger::logFormatted<DEBUG>(4u, "Kernel::filterOrvEvents - XKernelEvent");
    kernelEvent->runMethod();
    return true;
}

// ---------------------------------------------------------------------------------------------

XLambda_GUI_Event::XLambda_GUI_Event(std::function<void()> fu)
    : KernelEvents(EV_TYPE_LAMBDA)
    , functionGUI(std::move(fu))
    , msWait(0)
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XLamdaGUIEvent::XLambda_GUI_Event, msWait:$", msWait);
}

XLambda_GUI_Event::~XLambda_GUI_Event() = default;

void XLambda_GUI_Event::runMethod()
{
    if (!functionGUI) {
        Logger::logFormatted<ERROR>("XLamdaGUIEvent::runMethod functionGUI == null");
        return;
    }
    const bool debug = isDebug();
    if (debug)
        Logger::logFormatted<DEBUG>("XLamdaGUIEvent::runMethod, msWait:$", msWait);
    if (msWait > 0) {
        // Qt frees the event after dispatch, so the timer gets its own copy.
        QTimer::singleShot(static_cast<int>(msWait), functionGUI);
        return;
    }
    functionGUI();
    if (debug)
        Logger::logFormatted<DEBUG>("XLamdaGUIEvent::~runMethod");
}

} // namespace orv
