#pragma once

#include <orv/kelvo_export.h>

class QWidget;

namespace orv {

// 1 asks for the growable size policy (Expanding horizontally, MinimumExpanding vertically,
// stretch 1 both ways); 0 leaves the size policy alone.
using XGrowable = int;

// Gives the widget the growable size policy when growable is 1.
ORV_KELVO_EXPORT void applyGrowable(QWidget *widget, XGrowable growable);

} // namespace orv
