#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace orvtest {

// The longest pause of a 10 ms timer on the calling (GUI) thread while the object lives: a wait
// on a worker, a file or a child process shows as a pause of its length.
class GuiPulse
{
public:
    GuiPulse()
    {
        clock.start();
        QObject::connect(&timer, &QTimer::timeout,
                         [this] { longest = std::max(longest, clock.restart()); });
        timer.start(10);
    }
    void stop() { timer.stop(); }

    qint64 longest = 0;

    // The longest pause a free GUI thread shows.
#ifdef ORV_SANITIZED_BUILD
    static constexpr qint64 limitMs = 500;
#else
    static constexpr qint64 limitMs = 50;
#endif

private:
    QTimer timer;
    QElapsedTimer clock;
};

} // namespace orvtest
