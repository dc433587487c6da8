#pragma once

#include <orv/kelvo_export.h>

#include <QString>

#include <cstdint>

namespace orv {

class XNode;

// The tuning values of gesture recognition, kept as attributes of a configuration node.
struct ORV_KELVO_EXPORT XTouchParameter
{
    // Missing or unreadable attributes get their default written into the node.
    void fromNode(XNode *n);
    void toNode(XNode *n) const;
    QString toString() const;

    std::uint64_t timeout = 500; // milliseconds
    std::uint32_t minLenLine = 100; // pixels
    std::uint32_t degreeTolerance = 10; // degrees
};

} // namespace orv
