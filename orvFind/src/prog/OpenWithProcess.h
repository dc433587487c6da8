#pragma once

#include "prog/OpenWithCommand.h"

#include <orv/XProcess.h>

#include <QByteArray>

namespace orvFinder {

// The child of one application run. It leads a process group of its own, so a time-out or a
// cancel ends it together with what it started. Output runs read no standard input and keep at
// most outputLimit bytes of standard output; beyond that the run is ended and the output says
// where it was cut. The error output is kept apart, up to the same limit (the rest is dropped and
// the run goes on), for the report of a run that failed.
class OpenWithProcess : public orv::XProcess
{
public:
    explicit OpenWithProcess(const OpenWithCommand &cmd);

    // Starts with the output captured; the result comes by QProcess's signals.
    void startCaptured();
    // Starts a child that does not belong to this program: no pipes, nothing captured; it
    // outlives the program. False when it could not be started.
    bool startUnattached(qint64 *pid);

    // Ends the child's whole process group.
    void killGroup();
    // Everything captured so far, decoded as UTF-8; a cut output ends with a line that says so.
    QString takeOutput();
    bool isOutputCut() const { return cut; }
    // The error output captured so far, decoded as UTF-8, cut as takeOutput cuts.
    QString takeErrorOutput();
    // Whether the child ran to its end by itself and gave a code other than 0.
    bool endedWithError() const;

    static qint64 outputLimit;
    static constexpr qint64 defaultOutputLimit = 64LL * 1024 * 1024;

protected:
    void setupChildProcess() override;

private:
    void collect();
    void collectErrors();

    QByteArray output;
    bool cut = false;
    QByteArray errorOutput;
    bool errorCut = false;
};

} // namespace orvFinder
