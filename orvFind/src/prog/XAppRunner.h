#pragma once

#include "prog/OpenWith.h"

#include <orv/XEventListener.h>

#include <QFileInfo>
#include <QString>

#include <functional>

namespace orvFinder {
class WinFinder;
}

// Starts applications for files. Every call returns at once; a run with shown output (or one
// that fails) comes back as one record on listenerOpenWith, on the GUI thread. GUI thread only.
class XAppRunner
{
public:
    // False when the program could not be started at once (a run without shown output, or in a
    // terminal); a captured run that fails to start is reported on listenerOpenWith only.
    static bool start_open_with(orvFinder::WinFinder *window, const orvFinder::OpenWith &ow,
                                const QFileInfo &file);
    static bool start_open_with_terminal(orvFinder::WinFinder *window,
                                         const orvFinder::OpenWith &ow, const QFileInfo &file);

    // The text shown instead of output when a run gave none: 0 failed to start, 888 no output,
    // 889 crashed, any other code a process error; a reason, when known, ends it in a line of
    // its own.
    static QString error_banner(int code, const orvFinder::OpenWith &ow,
                                const QString &reason = QString());
    // The text shown for a run that ended with an exit code other than 0: a banner with the
    // code, then the output and the error output, each under its heading (left out when empty).
    static QString exit_report(const orvFinder::OpenWith &ow, int exitCode, const QString &output,
                               const QString &errorOutput);
    // The banner followed by the error output under its heading, when there is any.
    static QString with_error_output(const QString &banner, const QString &errorOutput);
    // True for output that is one of the texts above: a failed run, never reused from the cache.
    static bool is_error_banner(const QString &output);

    static orv::XEventListener<std::function<void(orvFinder::OpenWith)>> listenerOpenWith;
};
