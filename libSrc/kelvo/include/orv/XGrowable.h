#pragma once

#include <orv/kelvo_export.h>

class QWidget;

namespace orv {

// Yes asks for the growable size policy (Expanding horizontally, MinimumExpanding vertically,
// stretch 1 both ways); No leaves the size policy alone.
enum XGrowable : int { XGrowableNo = 0, XGrowableYes = 1 };

// Gives the widget the growable size policy when growable is XGrowableYes.
ORV_KELVO_EXPORT void applyGrowable(QWidget *widget, XGrowable growable = XGrowableYes);

} // namespace orv
