#pragma once

#include <functional>

class QOpenGLFunctions_2_1;
class QString;

namespace orv::gl {

// True when an OpenGL context is current on this thread; otherwise one ERROR line
// "<where>, no current OpenGL context", and the caller leaves OpenGL alone.
bool hasCurrentContext(const char *where);

// True when, besides, functions was initialised for the current context; otherwise one ERROR
// line. Calls through a table that is not set up would jump to null.
bool isUsable(const QOpenGLFunctions_2_1 &functions, const char *where);

// Logs every error nextError reports until it gives 0, one ERROR line each named by errorName,
// with the context text when one is given. A lost context may report an error on every call:
// draining stops after 32.
void logPendingErrors(const std::function<unsigned int()> &nextError,
                      QString (*errorName)(unsigned int), const QString *context);

} // namespace orv::gl
