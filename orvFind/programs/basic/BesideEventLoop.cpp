/*
 * Runs work on a pool thread while a local event loop holds the caller.
 */
#include "basic/BesideEventLoop.h"

#include <orv/GuiThread.h>
#include <orv/XThreadPool.h>

#include <QEventLoop>

namespace testOrvFinder {

void run_beside_event_loop(const std::function<void()> &work)
{
    QEventLoop loop;
    orv::XThreadPool::start_function_global([&work, &loop] {
        work();
        // The GUI thread gets to this only while serving events in exec(), so even very short work
        // cannot quit the loop too early.
        orv::qt::run_in_Gui_Thread([&loop] { loop.quit(); }, 0);
    });
    loop.exec();
}

} // namespace testOrvFinder
