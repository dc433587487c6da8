#pragma once

#include <QString>

namespace orv::detail {

// Hands Qt the configuration's scale factor for the application object still to come; the
// user's own value is remembered.
void exportScaleFactor(const QString &factor);
// Once the application object exists: the user's own value back (or none), so programs started
// later are not scaled by ours.
void restoreUserScaleFactor();

// The C runtime's locale: the UTF-8 locale of the system, which here may only be C.UTF-8.
void setUtf8Locale();

// With ORV_CLOSE_AFTER_MS naming a delay, the open windows of the event loop to come are closed
// as Escape closes them once the delay has passed (open modal dialogs rejected first), each
// logged with its title and size.
void armUnattendedClose();

// From here on SIGTERM, SIGHUP and SIGINT end the event loop as the program's quit does
// (KernelGUIConfig::quitOnSignal), so the settings are saved as after a user's quit. The quit ends
// every loop running then, those of boxes and dialogs too, whose callers go on as after a close.
void endOnQuitSignals();

// A start that cannot go on: the text on standard error and in a message box, then the end
// with exit code 1.
[[noreturn]] void endStart(const QString &text);
// Whether the user's folders are unknown: HOME and XDG_DATA_HOME both unset or empty, so the
// program has no place for its data folder.
bool homeMissing();
// The texts of those two ends; reason is the system's ("Not a directory").
QString dataFolderText(const QString &path, const QString &reason);
QString noHomeText();

} // namespace orv::detail
