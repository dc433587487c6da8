#pragma once

namespace orv {
class KernelGUI;
class XPanel;
class XTestWindow;
} // namespace orv

namespace testOrvFinder {

// Ends row with a spacer and "&end" (closes the window), sets the bounds 50, 50, width x height,
// shows the window and runs the main loop; its result.
int end_row_and_run(orv::KernelGUI &kernel, orv::XTestWindow &window, orv::XPanel *row, int width,
                    int height);

} // namespace testOrvFinder
