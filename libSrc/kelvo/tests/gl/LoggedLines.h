#pragma once

#include "LogRecorder.h"

#include <orv/LogMessage.h>

#include <string>
#include <vector>

namespace orvtest {

// Ends the capture and gives the texts logged at ERROR, WARNING or DEBUG, in order; the logger's
// own header lines (INFO) are left out.
inline std::vector<std::string> stopLogged(LogCapture &log)
{
    log.stop();
    std::vector<std::string> texts;
    for (const LogRecorder::Line &l : log.recorder->lines) {
        if (l.word & (orv::ERROR | orv::WARNING | orv::DEBUG))
            texts.push_back(l.text.toStdString());
    }
    return texts;
}

} // namespace orvtest
