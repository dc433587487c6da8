/*
 * Turns QTimer timeouts into calls of a listener that callbacks join with +=; the one-shot wrapper
 * sets interval and single-shot mode before adding its callback.
 */
#include <orv/XTimer.h>

#include <orv/Logger.h>

namespace orv {

XTimer::XTimer(QObject *parent)
    : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, [this] { listener.fire(); });
}

XTimer::~XTimer() = default;

XTimerOneTimeShot::XTimerOneTimeShot(int milliseconds, std::function<void()> callback)
{
    timer.setInterval(milliseconds);
    timer.setSingleShot(true);
    timer.listener += std::move(callback);
}

XTimerOneTimeShot::~XTimerOneTimeShot()
{
    Logger::logFormatted<TEST>("XTimerOneTimeShot::~XTimerOneTimeShot()");
}

} // namespace orv
