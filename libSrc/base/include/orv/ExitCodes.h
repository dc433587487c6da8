#pragma once

#include <orv/base_export.h>

#include <QString>

namespace orv {

// The fixed description of a program exit code.
ORV_BASE_EXPORT QString exitOrvErrorCodeToString(int code);
// Logs the message, counts the seconds down, stops the logger and ends the process with 1.
[[noreturn]] ORV_BASE_EXPORT void exitApp(const QString &message, unsigned seconds);

} // namespace orv
