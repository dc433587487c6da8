#pragma once

#include <orv/XTouchLine.h>
#include <orv/kelvo_export.h>

#include <QPoint>

#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

namespace orv {

class XTouchEvent;

// The paths of every finger of one touch sequence, by touch point id in order of appearance.
struct ORV_KELVO_EXPORT XTouchPoints
{
    // Emptied by a begin event; an end event stamps msLast.
    void fromTouchEvent(const XTouchEvent &e);
    // Both times become now; msTimeout stays.
    void clear();
    unsigned int countPointArrays() const { return unsigned(fingerIds.size()); }
    // Empty, with a WARNING line, for an index out of range.
    std::vector<QPoint> pointsFromFinger(unsigned int index) const;
    // From the first to the last point of that finger; (0,0)-(0,0) without two points.
    XTouchLine touchLineFromFinger(unsigned int index) const;
    bool isTimedOut() const { return msLast - msStart > msTimeout; }

    std::uint64_t msLast = 0;
    std::uint64_t msStart = 0;
    std::uint64_t msTimeout = 1000;
    std::unordered_set<int> fingerIdSet;
    std::vector<int> fingerIds;
    std::map<int, std::vector<QPoint>> pointsByFinger;
};

} // namespace orv
