#include "gui/properties/ThreadCalc.h"

namespace orvFinder {

ThreadCalc::ThreadCalc()
{
    // The window owns its workers; the pool must not delete them.
    setAutoDelete(false);
}

ThreadCalc::~ThreadCalc() = default;

void ThreadCalc::runCustom()
{
    checkSum.calc(flagRun, percent);
}

} // namespace orvFinder
