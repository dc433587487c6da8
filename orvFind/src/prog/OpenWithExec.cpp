/*
 * Runs a background application on one file and captures its output, either blocking or with a
 * callback, and reuses output kept in a cache file. Both ways prepare the record, look for the
 * cache file, and start the process if there is none or its content is not accepted. A run that
 * succeeds writes its output to that cache file; a failure leaves a report in the record or, for a
 * timeout, a text in sError. The state of an asynchronous run belongs to one shared object, and
 * the callbacks hold it weakly, so dropping it ends the run and makes late results fall away. A
 * second asynchronous start is refused while one is going on.
 */
#include "prog/OpenWithExec.h"

#include "prog/OpenWithCommand.h"
#include "prog/OpenWithProcess.h"
#include "prog/OutputCache.h"
#include "prog/XAppRunner.h"

#include <orv/BlockingCalls.h>
#include <orv/GuiThread.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XStringStream.h>
#include <orv/XThreadPool.h>

#include <QTimer>

#include <atomic>

using namespace orv;
using orvFinder::OpenWith;
using orvFinder::OpenWithCommand;
using orvFinder::OpenWithProcess;
using orvFinder::OutputCache;

namespace {

// One switch for all objects; atomic, so it can be read and set from different threads.
std::atomic<bool> verbose {false};

bool isVerbose()
{
    return verbose.load();
}

} // namespace

// The state of one asynchronous run. The executor owns it through run, and callbacks lock it for
// the length of a call, so its destructor is where an abandoned run is cleaned up.
struct OpenWithExec::Run
{
    std::function<void(int)> done;
    OpenWithProcess *process = nullptr;
    QTimer *timer = nullptr;
    unsigned timeout = 0;
    bool timedOut = false;

    ~Run()
    {
        if (timer)
            timer->deleteLater();
        if (process) {
            // Disconnected before the kill, so the end of the process cannot call handlers that
            // use an executor which may be going away. The deletion is deferred because this can
            // run inside a signal of the process itself.
            QObject::disconnect(process, nullptr, nullptr, nullptr);
            process->killGroup();
            process->deleteLater();
        }
    }
};

OpenWithExec::OpenWithExec(const QFileInfo &file, const OpenWith &record)
    : fi(file)
    , ow(record)
{ }

// Releases run, and through ~Run a process that is still going is killed.
OpenWithExec::~OpenWithExec() = default;

void OpenWithExec::set_debug(bool on)
{
    verbose.store(on);
}

bool OpenWithExec::is_running() const
{
    return run != nullptr;
}

void OpenWithExec::cancel()
{
    // The callback of the run is dropped with it and not called. Work already on the pool goes on
    // to its end, but its result finds the run gone.
    run.reset();
}

// Checks the record and brings it into the state a new run starts from. On false nothing has been
// changed.
bool OpenWithExec::prepare()
{
    if (!ow.is_pure_background()) {
        Logger::logFormatted<ERROR>("OpenWithExec::execute, ow is not a pure background process");
        return false;
    }
    // Has to come before file is set: it empties file, and also the cache name, which is then made
    // anew for this target.
    ow.clear_run_fields();
    ow.file = fi.absoluteFilePath();
    sError.clear();
    return true;
}

// Accepts the text of a cache file as the output of this run. On false, for a stored error report
// or an empty text, the record is marked as not cached and the caller starts the program after
// all.
bool OpenWithExec::take_cached(const QString &text)
{
    // The report of a failed run is no output to reuse: the run is tried again.
    if (XAppRunner::is_error_banner(text)) {
        Logger::logFormatted<INFO>("OpenWithExec::execute, cached failure, run again");
        ow.set_cached(false);
        return false;
    }
    if (!text.isEmpty()) {
        ow.sProcessOutput = text;
        if (isVerbose())
            Logger::logFormatted<DEBUG>("loaded & accepted, bytes:$, CACHE:$, ", text.size(),
                                        ow.cacheFile);
        return true;
    }
    Logger::logFormatted<ERROR>("OpenWithExec::execute, CACHE, ow.sProcessOutput.size() == 0");
    Logger::logFormatted<ERROR>("create once more");
    ow.set_cached(false);
    return false;
}

// Moves the result of a finished process into the record and returns 0 for usable output, else -1
// with a report in its place. A crash is looked at first, then an end with an error, then empty
// output. A crash exit of a process whose output was cut is not counted as a crash.
int OpenWithExec::take_output(OpenWithProcess &process)
{
    const bool crashed = process.exitStatus() == QProcess::CrashExit && !process.isOutputCut();
    const QString errorOutput = process.takeErrorOutput();
    if (crashed) {
        Logger::logFormatted<ERROR>("OpenWithExec::execute, process crashed");
        ow.sProcessOutput =
            XAppRunner::with_error_output(XAppRunner::error_banner(889, ow), errorOutput);
        return -1;
    }
    if (process.endedWithError()) {
        Logger::logFormatted<WARNING>("OpenWithExec::execute, '$' ended with exit code $",
                                      process.program(), process.exitCode());
        ow.sProcessOutput =
            XAppRunner::exit_report(ow, process.exitCode(), process.takeOutput(), errorOutput);
        return -1;
    }
    const QString output = process.takeOutput();
    ow.sProcessOutput = output;
    // No output counts as a failure, so it does not get cached, and an empty cache file can be
    // told apart as unusable.
    if (ow.sProcessOutput.isEmpty()) {
        ow.sProcessOutput = QStringLiteral("ERROR, OUTPUT EMPTY");
        return -1;
    }
    return 0;
}

void OpenWithExec::log_cache_written(const QString &cache, bool written)
{
    if (written && isVerbose()) {
        Logger::logFormatted<DEBUG>(4, "CREATED CACHE:$", cache);
        Logger::logFormatted<DEBUG>("OpenWithExec::~execute");
    }
}

int OpenWithExec::finish(OpenWithProcess &process)
{
    // Leaves before the write, so reports of failed runs do not reach the cache file.
    if (take_output(process) != 0)
        return -1;
    const QString cache = ow.get_cache_file_name();
    log_cache_written(cache, OutputCache::write(cache, ow.sProcessOutput));
    return 0;
}

// The reason goes to sError and the record's output stays as it is. The seconds are rounded down:
// 2500 ms reads as 2 seconds.
int OpenWithExec::time_out(unsigned timeout)
{
    sError = xprintF("Timeout $ seconds reached!\nProgram '$' couldn't be finished\n",
                     timeout / 1000, ow.name);
    return -1;
}

// Blocks the calling thread until the output is there, the program fails or the timeout in
// milliseconds has passed. Returns 0 with the output in the record, or -1. Waiting for the start
// has a limit of its own and is not part of the timeout.
int OpenWithExec::execute(unsigned timeout)
{
    BlockingCalls::note();
    if (!prepare())
        return -1;
    if (isVerbose())
        Logger::logFormatted<DEBUG>("OpenWithExec::execute, timeout: $ ms", format1000(timeout));
    // This call also fixes ow.cacheFile, which the read below uses. An empty path means the run is
    // not cached.
    const QFileInfo cache = ow.get_cache_file_info();
    if (!cache.filePath().isEmpty() && cache.isFile()) {
        ow.set_cached(true);
        if (isVerbose()) {
            Logger::logFormatted<DEBUG>(4, "CACHE ***");
            Logger::logFormatted<DEBUG>(4, "file:$, sz:$ bytes", ow.cacheFile,
                                        format1000(cache.size()));
        }
        if (take_cached(OutputCache::read(ow.cacheFile)))
            return 0;
    }
    if (isVerbose())
        Logger::logFormatted<DEBUG>(4, "OpenWithExec::execute - cache '$' needs to be created !",
                                    ow.file);

    const OpenWithCommand cmd = OpenWithCommand::build(ow, fi);
    OpenWithProcess process(cmd);
    // Attached before the start, so that a failure to start is logged too.
    process.listenerProcessError += [](QProcess::ProcessError error) {
        Logger::logFormatted<ERROR>("OpenWithExec::execute, process error:$ => '$'", int(error),
                                    XProcess::processErrorToString(error));
    };
    Logger::logFormatted<DEBUG>(4, "sArgs: $", cmd.arguments.join(QLatin1Char(' ')));
    process.show_before_running(8, false);
    process.startCaptured();
    if (isVerbose())
        Logger::logFormatted<DEBUG>(4, "OpenWithExec::execute, '$', timout:$ ms", cmd.program,
                                    timeout);
    if (!process.waitForStarted(5000)) {
        Logger::logFormatted<ERROR>("OpenWithExec::execute, cannot openWith, err:$",
                                    process.errorString());
        ow.sProcessOutput = XAppRunner::error_banner(0, ow, process.errorString());
        return -1;
    }
    ow.processID = process.processId();
    if (isVerbose())
        Logger::logFormatted<DEBUG>(4, "OpenWithExec::execute, '$', processID:$ started",
                                    cmd.program, ow.processID);

    // waitForFinished also returns false for a process that has already ended, so a quick program
    // would look like a timeout without the test of the state.
    if (!process.waitForFinished(static_cast<int>(timeout))
        && process.state() != QProcess::NotRunning) {
        Logger::logFormatted<ERROR>(
            "OpenWithExec::execute, something went wrong, timeout <$> reached",
            format1000(timeout));
        // Kills the group, so children started by the program go as well, then gives the process
        // up to 30 seconds to end before the local object is destroyed.
        process.killGroup();
        if (!process.waitForFinished(30000))
            Logger::logFormatted<ERROR>("OpenWithExec::execute, WHAT ? ");
        Logger::logFormatted<ERROR>("OpenWithExec::execute, return -1 ");
        return time_out(timeout);
    }
    return finish(process);
}

// Returns without waiting for the program and reports 0 or -1 through done, which may be empty. If
// a run is going on, done gets -1 before this returns and that run is not touched.
void OpenWithExec::execute_async(unsigned timeout, std::function<void(int)> done)
{
    if (run) {
        Logger::logFormatted<ERROR>("OpenWithExec::execute_async, a run is going on already");
        if (done)
            done(-1);
        return;
    }
    run = std::make_shared<Run>();
    run->done = std::move(done);
    run->timeout = timeout;
    // The handlers below keep this weak reference. A strong one would keep the run alive after
    // cancel, and ~Run would not kill the process.
    const std::weak_ptr<Run> guard = run;

    // Ends the run once: the callback goes last, so it may start the next run or drop this one.
    auto deliver = [this, guard](int result) {
        // Passes for the current run alone: a late call after cancel, or one that belongs to an
        // earlier run, ends here.
        const std::shared_ptr<Run> live = guard.lock();
        if (!live || live != run)
            return;
        // Taken out of the run first, since the run is released before the callback is called.
        std::function<void(int)> callback = std::move(live->done);
        if (live->process) {
            // The process is detached and forgotten, so ~Run does not kill its group. It is
            // deleted later because this may be called from one of its own signals.
            QObject::disconnect(live->process, nullptr, nullptr, nullptr);
            live->process->deleteLater();
            live->process = nullptr;
        }
        // From here is_running is false, which lets the callback call execute_async again.
        run.reset();
        if (callback)
            callback(result);
    };

    // Starts the program for the current run. Called at once when there is no cache file, or later
    // when the cached text was refused.
    auto startProcess = [this, guard, deliver] {
        const std::shared_ptr<Run> live = guard.lock();
        if (!live)
            return;
        const OpenWithCommand cmd = OpenWithCommand::build(ow, fi);
        auto *process = new OpenWithProcess(cmd);
        live->process = process;
        Logger::logFormatted<DEBUG>(4, "sArgs: $", cmd.arguments.join(QLatin1Char(' ')));
        process->show_before_running(8, false);
        // The id exists once the process has started, so it is taken from the signal and not after
        // the start call.
        QObject::connect(process, &QProcess::started, process,
                         [this, process] { ow.processID = process->processId(); });
        QObject::connect(
            process, &QProcess::errorOccurred, process,
            [this, process, deliver](QProcess::ProcessError error) {
                Logger::logFormatted<ERROR>("OpenWithExec::execute, process error:$ => '$'",
                                            int(error), XProcess::processErrorToString(error));
                // Other errors, a crash for example, are followed by finished, which reports the
                // result. A failed start has no finished signal, so the run must end here.
                if (error != QProcess::FailedToStart)
                    return;
                Logger::logFormatted<ERROR>("OpenWithExec::execute, cannot openWith, err:$",
                                            process->errorString());
                ow.sProcessOutput = XAppRunner::error_banner(0, ow, process->errorString());
                deliver(-1);
            });
        QObject::connect(
            process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
            [this, process, guard, deliver](int, QProcess::ExitStatus) {
                const std::shared_ptr<Run> current = guard.lock();
                if (!current)
                    return;
                // Asked before the output is looked at: the kill after a timeout ends the process
                // abnormally, and take_output would report a crash instead of the timeout.
                if (current->timedOut) {
                    Logger::logFormatted<ERROR>("OpenWithExec::execute, return -1 ");
                    deliver(time_out(current->timeout));
                    return;
                }
                // The program is done, so the timeout must not strike while the output is still
                // being written to the cache file.
                if (current->timer)
                    current->timer->stop();
                if (take_output(*process) != 0) {
                    deliver(-1);
                    return;
                }
                // Up to 64 MiB go to the cache file on the pool; the run ends once it is there,
                // so the next run of the same file finds it.
                const QString cache = ow.get_cache_file_name();
                // The pool gets copies of path and text and does not touch the record, which the
                // GUI thread may change or destroy meanwhile.
                const QString text = ow.sProcessOutput;
                XThreadPool::start_function_global([this, guard, cache, text, deliver] {
                    const bool written = OutputCache::write(cache, text);
                    // Back to the GUI thread, where the run is checked and ended. A failed write
                    // affects the log alone: the output is in the record, and the run still
                    // delivers 0.
                    qt::run_in_Gui_Thread(
                        [this, guard, cache, written, deliver] {
                            if (!guard.lock())
                                return;
                            log_cache_written(cache, written);
                            deliver(0);
                        },
                        0);
                });
            });
        // The time counts from here, so reading a cache file beforehand does not use up any of it.
        live->timer = new QTimer;
        live->timer->setSingleShot(true);
        QObject::connect(live->timer, &QTimer::timeout, live->timer, [guard] {
            const std::shared_ptr<Run> current = guard.lock();
            // The process is null once the result has been delivered; a timeout that comes after
            // that has nothing to end.
            if (!current || !current->process)
                return;
            Logger::logFormatted<ERROR>(
                "OpenWithExec::execute, something went wrong, timeout <$> reached",
                format1000(current->timeout));
            // Marks the run and kills the group without delivering anything. The finished handler
            // sees the mark and reports the timeout once the process has really ended.
            current->timedOut = true;
            current->process->killGroup();
        });
        live->timer->start(static_cast<int>(live->timeout));
        // Comes after the connections and the timer, so that a signal sent during the start finds
        // its handlers and the run complete.
        process->startCaptured();
    };

    if (!prepare()) {
        // Delivered from the event loop, so the caller gets control back before done is called.
        QTimer::singleShot(0, [deliver] { deliver(-1); });
        return;
    }
    const QFileInfo cache = ow.get_cache_file_info();
    if (cache.filePath().isEmpty() || !cache.isFile()) {
        startProcess();
        return;
    }
    // The cached output is read away from the GUI thread.
    ow.set_cached(true);
    // A copy, as the read on the pool thread must not use the record.
    const QString path = ow.cacheFile;
    XThreadPool::start_function_global([this, guard, path, deliver, startProcess] {
        const QString text = OutputCache::read(path);
        qt::run_in_Gui_Thread(
            [this, guard, text, deliver, startProcess] {
                // The run may have been cancelled, or the executor destroyed, during the read; the
                // members may be used just when the run is still there.
                if (!guard.lock())
                    return;
                // Refused text continues with the same run: the program starts now and its output
                // replaces the cache file.
                if (take_cached(text))
                    deliver(0);
                else
                    startProcess();
            },
            0);
    });
}
