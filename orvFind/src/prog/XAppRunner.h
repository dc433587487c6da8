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
    static void start_open_with(orvFinder::WinFinder *window, const orvFinder::OpenWith &ow,
                                const QFileInfo &file);
    static void start_open_with_terminal(orvFinder::WinFinder *window,
                                         const orvFinder::OpenWith &ow, const QFileInfo &file);

    // The text shown instead of output when a run gave none: 0 failed to start, 888 no output,
    // 889 crashed, any other code a process error.
    static QString error_banner(int code, const orvFinder::OpenWith &ow);
    // True for output that is one of error_banner's texts.
    static bool is_error_banner(const QString &output);

    static orv::XEventListener<std::function<void(orvFinder::OpenWith)>> listenerOpenWith;
};
