/*
 * Reports scrolling to listeners, at once while the timer is stopped, or gathered into at most one
 * call per timer tick once setBetweenEvents is given a positive interval; 0 returns to immediate
 * reports.
 */
#include <orv/XScrollArea.h>

#include <orv/Logger.h>

namespace orv {

XScrollArea::XScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    listenerScrolled.enable(true);
}

XScrollArea::~XScrollArea()
{
    // The timer's callback uses this object, so it must not tick during destruction.
    timer.stop();
}

void XScrollArea::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    pending = true;
    if (!timer.isActive()) {
        Logger::logFormatted<DEBUG>("XScrollArea::scrollContentsBy");
        listenerScrolled.fire();
    }
}

void XScrollArea::setBetweenEvents(unsigned milliseconds)
{
    interval = milliseconds;
    timer.setInterval(int(milliseconds));
    timer.listener = [this] {
        if (pending) {
            listenerScrolled.fire();
            pending = false;
        }
    };
    if (milliseconds > 0)
        timer.start();
    else
        timer.stop();
}

} // namespace orv
