#pragma once

#include <orv/XBox.h>

#include <QString>

namespace orv::detail {

// How a box is answered this time.
enum class BoxRoad { Scripted, Printed, Shown };

// Decides the road of one box. Scripted: answer holds the next queued answer, and the box is
// recorded. Printed: title and text went to standard output. The kind names the box in the
// printed and logged lines ("ask_yes_no", "get_text", ...).
BoxRoad boxRoad(const char *kind, const QString &title, const QString &text, XBoxAnswer &answer);

} // namespace orv::detail
