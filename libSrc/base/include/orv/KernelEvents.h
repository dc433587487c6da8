#pragma once

#include <orv/base_export.h>

#include <QEvent>

#include <atomic>
#include <functional>

class QMutex;
class QObject;

namespace orv {

// Work carried into the GUI thread as a Qt event to the application object. The application's
// notify hands every event to filterOrvEvents first, which runs these.
struct ORV_BASE_EXPORT KernelEvents : public QEvent
{
    // Raw event types, never registered with Qt.
    static constexpr int EV_TYPE_ORVANE = 9000; // data and its consumer
    static constexpr int EV_TYPE_LAMBDA = 9100; // a callable

    static std::atomic<bool> atomicFlagDebug;

    explicit KernelEvents(int type);
    ~KernelEvents() override;

    virtual void runMethod() = 0;

    static bool is_kernel_event(const QEvent *event);
    static bool is_event_Orvane(const QEvent *event);
    static bool is_event_lambda(const QEvent *event);
    static bool isDebug() { return atomicFlagDebug.load(); }
    static void setDebug(bool on) { atomicFlagDebug.store(on); }

    // Serialises building and posting kernel events from threads other than the GUI thread.
    static QMutex &runnerMutex();
    // Posts an event to the application object with normal priority, under the runner mutex; the
    // event belongs to Qt's queue from here on (freed at once when there is no application).
    static void post(KernelEvents *event);
    // Runs fu in the GUI thread: queued from other threads (the wait is not applied there), at
    // once in the GUI thread with wait 0, else from a single-shot timer.
    static void runInGui(std::function<void()> fu, unsigned long long msWait);
    // The hook for the application's notify: runs kernel events, ignores everything else (the
    // type is tested first, the hook runs for every event). Always true.
    static bool filterOrvEvents(QObject *receiver, QEvent *event);
};

// Carries a callable (type 9100).
struct ORV_BASE_EXPORT XLambda_GUI_Event : public KernelEvents
{
    explicit XLambda_GUI_Event(std::function<void()> fu);
    ~XLambda_GUI_Event() override;

    void runMethod() override;

    std::function<void()> functionGUI;
    unsigned long long msWait;
};

// Carries an object that is moved, never copied, into its consumer in the GUI thread (type 9000).
template<typename T>
class OrvKernelEvent : public KernelEvents
{
public:
    OrvKernelEvent(T &&object, std::function<void(T &&)> fu);
    ~OrvKernelEvent() override;

    void runMethod() override;

    T data;
    std::function<void(T &&)> fuData;
};

} // namespace orv

#include <orv/inline/OrvKernelEvent_inline.h>
