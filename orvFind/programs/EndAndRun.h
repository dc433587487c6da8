#pragma once

namespace orv {
class KernelGUI;
class XPanel;
class XTestWindow;
} // namespace orv

namespace orvPrograms {

// Ends the row with a spacer and "&end" (closes the window), sets the bounds at 50, 50, shows the
// window and runs the kernel's event loop: its result.
int endRowAndRun(orv::KernelGUI &kernel, orv::XTestWindow &window, orv::XPanel *row, int width,
                 int height);

} // namespace orvPrograms
