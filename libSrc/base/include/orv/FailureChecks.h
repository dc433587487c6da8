#pragma once

#include <orv/base_export.h>

#include <QString>

// Process-ending checks for states that must never occur: they stop the logger, print where the
// failure happened to standard output, wait five seconds and end the process with exit code 1.

[[noreturn]] ORV_BASE_EXPORT void nullPointerHandling(const char *file, int line,
                                                      const QString &text);

[[noreturn]] ORV_BASE_EXPORT void boolExpressionHandling(const char *file, int line);
