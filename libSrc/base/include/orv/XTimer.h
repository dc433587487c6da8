#pragma once

#include <orv/XEventListener.h>
#include <orv/base_export.h>

#include <QTimer>

#include <functional>

namespace orv {

// A Qt timer whose timeouts call the callbacks of its list, in id order, under the list's lock,
// in the thread that owns the timer.
class ORV_BASE_EXPORT XTimer : public QTimer
{
public:
    explicit XTimer(QObject *parent = nullptr);
    ~XTimer() override;

    XEventListener<std::function<void()>> listener;
};

// A single-shot timer with one callback; its owner starts it (timer.start()).
class ORV_BASE_EXPORT XTimerOneTimeShot
{
public:
    XTimerOneTimeShot(int milliseconds, std::function<void()> callback);
    virtual ~XTimerOneTimeShot();

    XTimerOneTimeShot(const XTimerOneTimeShot &) = delete;
    XTimerOneTimeShot &operator=(const XTimerOneTimeShot &) = delete;

    XTimer timer;
};

} // namespace orv
