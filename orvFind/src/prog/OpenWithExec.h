#pragma once

#include "prog/OpenWith.h"

#include <QFileInfo>
#include <QString>

#include <functional>
#include <memory>

namespace orvFinder {
class OpenWithProcess;
}

// One run of a background application with shown output, its output kept in the output cache.
// execute() waits for the end and belongs to console and test programs; execute_async() returns
// at once and is the form for the GUI thread.
class OpenWithExec
{
public:
    OpenWithExec(const QFileInfo &file, const orvFinder::OpenWith &record);
    // A running asynchronous run is ended with its process group; its callback never comes.
    ~OpenWithExec();
    OpenWithExec(const OpenWithExec &) = delete;
    OpenWithExec &operator=(const OpenWithExec &) = delete;

    // 0 when the output is in ow.sProcessOutput (and in the cache file); -1 on any failure, with
    // the report of a run that failed (its exit code, output and error output; a failed start
    // with its reason) in ow.sProcessOutput and a time-out in sError.
    int execute(unsigned timeout);
    // The same without waiting: done gets the result later, on the calling (GUI) thread. A
    // second start while one runs is refused with -1 at once.
    void execute_async(unsigned timeout, std::function<void(int result)> done);
    // Ends a running asynchronous run; its callback never comes.
    void cancel();
    bool is_running() const;

    static void set_debug(bool on);

    QFileInfo fi;
    orvFinder::OpenWith ow;
    QString sError;

private:
    struct Run;

    bool prepare();
    bool take_cached(const QString &text);
    // Keeps the output of a finished process, or the report of its failure (a crash, an exit
    // code other than 0, no output): 0 or -1.
    int take_output(orvFinder::OpenWithProcess &process);
    void log_cache_written(const QString &cache, bool written);
    int finish(orvFinder::OpenWithProcess &process);
    int time_out(unsigned timeout);

    std::shared_ptr<Run> run;
};
