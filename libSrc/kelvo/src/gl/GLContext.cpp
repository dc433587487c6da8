/*
 * Guards to run before OpenGL calls, and a loop that drains the error queue. hasCurrentContext is
 * enough for global entry points; isUsable builds on it for function tables, and a failed check
 * logs a single line under the caller's where text.
 */
#include "GLContext_p.h"

#include <orv/Logger.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>

namespace orv::gl {

namespace {

// Reads the table's protected state through a pointer to member named by a derived class.
struct FunctionsProbe : QOpenGLFunctions_2_1
{
    static bool initialised(const QOpenGLFunctions_2_1 &f)
    {
        // Access is checked where the member is named, not on the object it is applied to, so this
        // works on any table without a cast.
        return (f.*(&FunctionsProbe::isInitialized))();
    }
    static QOpenGLContext *owner(const QOpenGLFunctions_2_1 &f)
    {
        return (f.*(&FunctionsProbe::owningContext))();
    }
};

} // namespace

bool hasCurrentContext(const char *where)
{
    if (QOpenGLContext::currentContext())
        return true;
    Logger::logFormatted<ERROR>("$, no current OpenGL context", where);
    return false;
}

bool isUsable(const QOpenGLFunctions_2_1 &functions, const char *where)
{
    if (!hasCurrentContext(where))
        return false;
    // Being initialised is not enough: a table set up for one context is refused while another is
    // current.
    if (FunctionsProbe::initialised(functions)
        && FunctionsProbe::owner(functions) == QOpenGLContext::currentContext())
        return true;
    Logger::logFormatted<ERROR>("$, OpenGL functions not initialised for the current context",
                                where);
    return false;
}

void logPendingErrors(const std::function<unsigned int()> &nextError,
                      QString (*errorName)(unsigned int), const QString *context)
{
    for (int i = 0; i < 32; ++i) {
        const unsigned int code = nextError();
        if (code == 0)
            break;
        if (context)
            Logger::logFormatted<ERROR>("openGL Error:$, context:$", errorName(code), *context);
        else
            Logger::logFormatted<ERROR>("openGL Error:$", errorName(code));
    }
}

} // namespace orv::gl
