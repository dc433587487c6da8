/*
 * Tells whether the caller is on the application's thread and passes callables on to KernelEvents
 * to be run there.
 */
#include <orv/GuiThread.h>

#include <orv/FailureChecks.h>
#include <orv/KernelEvents.h>

#include <QCoreApplication>
#include <QThread>

namespace orv::qt {

bool is_Gui_Thread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Without an application object every thread counts as the GUI thread, so runInGui() runs work
    // directly instead of posting it.
    if (!app)
        return true;
    const QThread *thMain = app->thread();
    if (!thMain)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("thMain == NULL"));
    const QThread *thCurrent = QThread::currentThread();
    if (!thCurrent)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("thCurrent == NULL"));
    return thMain == thCurrent;
}

void run_in_Gui_Thread(std::function<void()> fn, unsigned int ms)
{
    KernelEvents::runInGui(std::move(fn), ms);
}

} // namespace orv::qt
