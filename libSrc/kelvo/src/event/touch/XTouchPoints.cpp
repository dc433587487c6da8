/*
 * Collects the path of each finger during one touch gesture. A begin event resets everything,
 * later events append points under the finger's id, and an end event stamps the finish time.
 * Readers ask by index, which is the order in which fingers first appeared, not the id.
 */
#include <orv/XTouchPoints.h>

#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/XTouchEvent.h>

namespace orv {

void XTouchPoints::clear()
{
    msStart = getMilliseconds();
    // Until an end event arrives, msLast equals msStart.
    msLast = msStart;
    pointsByFinger.clear();
    fingerIds.clear();
    fingerIdSet.clear();
}

void XTouchPoints::fromTouchEvent(const XTouchEvent &e)
{
    if (e.is_Begin())
        clear();
    for (const QTouchEvent::TouchPoint &p : e.touchPoints()) {
        // The set keeps each id once in fingerIds: ids 7, 3, 7 give index 0 for 7 and index 1 for
        // 3.
        if (fingerIdSet.insert(p.id()).second)
            fingerIds.push_back(p.id());
        pointsByFinger[p.id()].push_back(QPoint(int(p.pos().x()), int(p.pos().y())));
    }
    if (e.is_End())
        msLast = getMilliseconds();
}

std::vector<QPoint> XTouchPoints::pointsFromFinger(unsigned int index) const
{
    if (index >= countPointArrays()) {
        Logger::logFormatted<WARNING>("XTouchPoints::pointsFromFinger - index '$' >= fingers:$",
                                      index, countPointArrays());
        return {};
    }
    const auto at = pointsByFinger.find(fingerIds[index]);
    return at == pointsByFinger.end() ? std::vector<QPoint>() : at->second;
}

XTouchLine XTouchPoints::touchLineFromFinger(unsigned int index) const
{
    if (index >= countPointArrays())
        return XTouchLine();
    const auto at = pointsByFinger.find(fingerIds[index]);
    // A line needs two points; the ones between first and last are ignored.
    if (at == pointsByFinger.end() || at->second.size() < 2)
        return XTouchLine();
    return XTouchLine(at->second.front(), at->second.back());
}

} // namespace orv
