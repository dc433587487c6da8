#pragma once

class QWidget;

namespace orvFinder {

// Writes the configuration record into the running configuration and saves its file now, so a
// change made with OK outlives an end that never reaches the save at quit. A failed save is told
// in one box over parent, naming the file and the error; false then.
bool save_settings_now(QWidget *parent);

} // namespace orvFinder
