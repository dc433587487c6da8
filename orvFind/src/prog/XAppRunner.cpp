#include "prog/XAppRunner.h"

#include "prog/OpenWithCommand.h"
#include "prog/OpenWithProcess.h"
#include "prog/OutputCache.h"

#include <QFile>

#include <orv/GuiThread.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/Platform.h>
#include <orv/XStringStream.h>
#include <orv/XThreadPool.h>

#include <memory>

using namespace orv;
using orvFinder::OpenWith;
using orvFinder::OpenWithCommand;
using orvFinder::OpenWithProcess;
using orvFinder::OutputCache;

XEventListener<std::function<void(OpenWith)>> XAppRunner::listenerOpenWith;

namespace {

// Hands the finished run to the listeners on the GUI thread, ms later.
void report(const OpenWith &ow, unsigned ms, bool intoCacheMap)
{
    qt::run_in_Gui_Thread(
        [record = ow, intoCacheMap]() mutable {
            if (intoCacheMap)
                OpenWith::cache_add_OpenWith(record);
            XAppRunner::listenerOpenWith.fire(OpenWith(record));
        },
        ms);
}

// Starts a run nobody waits for; a failure is reported like one of a captured run. In a terminal
// the program that did not start is the terminal, which the reason names.
bool startUnattached(const OpenWith &ow, const OpenWithCommand &cmd, bool inTerminal)
{
    OpenWithProcess process(cmd);
    qint64 pid = 0;
    if (process.startUnattached(&pid)) {
        Logger::logFormatted<INFO>("XAppRunner::start_open_with, '$', processID:$ started",
                                   cmd.program, pid);
        return true;
    }
    // A detached start does not say why; the system does.
    QString why = programRefusal(cmd.program, cmd.workingDir);
    if (why.isEmpty())
        why = process.errorString();
    Logger::logFormatted<ERROR>("XAppRunner::start_open_with, cannot openWith, err:$", why);
    if (inTerminal)
        why = QStringLiteral("The terminal %1: %2").arg(cmd.program, terminalProblem(why));
    OpenWith failed = ow;
    failed.sProcessOutput = XAppRunner::error_banner(0, failed, why);
    report(failed, 100, false);
    return false;
}

void startCaptured(const OpenWith &record, const OpenWithCommand &cmd)
{
    auto *process = new OpenWithProcess(cmd);
    auto ow = std::make_shared<OpenWith>(record);
    const QString program = cmd.program;

    QObject::connect(process, &QProcess::started, process, [process, ow, program] {
        ow->processID = process->processId();
        Logger::logFormatted<INFO>("XAppRunner::start_open_with, '$', processID:$ started", program,
                                   ow->processID);
    });
    QObject::connect(
        process, &QProcess::errorOccurred, process, [process, ow](QProcess::ProcessError error) {
            Logger::logFormatted<ERROR>("XAppRunner::start_open_with, process error:$ => '$'",
                                        int(error), XProcess::processErrorToString(error));
            // A crash is reported once, by the end of the run.
            if (error != QProcess::FailedToStart)
                return;
            Logger::logFormatted<ERROR>("XAppRunner::start_open_with, cannot openWith, err:$",
                                        process->errorString());
            OpenWith failed = *ow;
            failed.sProcessOutput = XAppRunner::error_banner(0, failed, process->errorString());
            report(failed, 100, false);
            process->deleteLater();
        });
    QObject::connect(
        process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
        [process, ow](int, QProcess::ExitStatus status) {
            ow->processID = process->processId_past();
            const QString seconds = formatMicrosecond_as_Sec(process->mcProcessTimeConsumption());
            // A run ended because its output reached the limit is no crash.
            const bool crashed = status == QProcess::CrashExit && !process->isOutputCut();
            const QString errorOutput = process->takeErrorOutput();
            if (crashed) {
                Logger::logFormatted<ERROR>(
                    "XAppRunner::start_open_with, '$', processID:$, finished within:$ sec - but "
                    "CRASHED!",
                    ow->program, ow->processID, seconds);
                Logger::logFormatted<ERROR>("XAppRunner::start_open_with, process crashed");
                ow->sProcessOutput = XAppRunner::with_error_output(
                    XAppRunner::error_banner(889, *ow), errorOutput);
            } else if (process->endedWithError()) {
                ow->sProcessOutput = XAppRunner::exit_report(*ow, process->exitCode(),
                                                             process->takeOutput(), errorOutput);
                Logger::logFormatted<WARNING>(
                    "XAppRunner::start_open_with, '$', processID:$, finished within:$ sec with "
                    "exit code $, will send $ bytes to GUI",
                    ow->program, ow->processID, seconds, process->exitCode(),
                    format1000(ow->sProcessOutput.size()));
            } else {
                ow->sProcessOutput = process->takeOutput();
                if (ow->sProcessOutput.isEmpty())
                    ow->sProcessOutput = XAppRunner::with_error_output(
                        XAppRunner::error_banner(888, *ow), errorOutput);
                Logger::logFormatted<INFO>(
                    "XAppRunner::start_open_with, '$', processID:$, finished within:$ sec, will "
                    "send $ bytes to GUI",
                    ow->program, ow->processID, seconds, format1000(ow->sProcessOutput.size()));
            }
            report(*ow, 50, true);
            process->deleteLater();
        });
    process->startCaptured();
}

} // namespace

bool XAppRunner::start_open_with(orvFinder::WinFinder *window, const OpenWith &record,
                                 const QFileInfo &file)
{
    Logger::logFormatted<DEBUG>("XAppRunner::start_open_with, ow:$", record.toString());
    OpenWith ow = record;
    ow.clear_run_fields();
    ow.file = file.absoluteFilePath();
    ow.window = window;
    if (ow.flagTerminal) {
        Logger::logFormatted<DEBUG>("XAppRunner::start_open_with_terminal ......");
        return start_open_with_terminal(window, ow, file);
    }
    // Only runs that show output have output to reuse.
    if (ow.flagShowOutput) {
        const QFileInfo cache = ow.get_cache_file_info();
        ow.cached = !cache.filePath().isEmpty() && cache.isFile();
    }
    if (ow.cached) {
        OpenWith::cache_add_OpenWith(ow);
        XThreadPool::start_function_global([ow]() mutable {
            ow.set_cached(true);
            Logger::logFormatted<INFO>("CACHE:$, sz:$ bytes", ow.cacheFile,
                                       format1000(QFileInfo(ow.cacheFile).size()));
            ow.sProcessOutput = OutputCache::read(ow.cacheFile);
            if (!is_error_banner(ow.sProcessOutput)) {
                report(ow, 50, false);
                return;
            }
            // The output of a failed run is no result to reuse: the run is tried again.
            Logger::logFormatted<INFO>("XAppRunner::start_open_with, cached failure, run again");
            QFile::remove(ow.cacheFile);
            ow.set_cached(false);
            ow.sProcessOutput.clear();
            qt::run_in_Gui_Thread(
                [ow] { startCaptured(ow, OpenWithCommand::build(ow, QFileInfo(ow.file))); }, 0);
        });
        return true;
    }
    const OpenWithCommand cmd = OpenWithCommand::build(ow, file);
    if (!ow.flagShowOutput)
        return startUnattached(ow, cmd, false);
    startCaptured(ow, cmd);
    return true;
}

bool XAppRunner::start_open_with_terminal(orvFinder::WinFinder *window, const OpenWith &record,
                                          const QFileInfo &file)
{
    OpenWith ow = record;
    ow.file = file.absoluteFilePath();
    ow.window = window;
    return startUnattached(
        ow, OpenWithCommand::build(ow, file).in_terminal(ow.flagKeepTerminalOpen), true);
}

bool XAppRunner::is_error_banner(const QString &output)
{
    static const QString head = QString(67, QLatin1Char('*')) + QLatin1String("\n*** ERROR: ");
    return output.startsWith(head);
}

namespace {

// The banner around "*** ERROR: " and what went wrong, then the record as stored.
QString banner(const QString &what, const OpenWith &ow, const QString &reason)
{
    const QString stars(67, QLatin1Char('*'));
    QString text = stars + QLatin1String("\n*** ERROR: ") + what + QLatin1Char('\n') + stars
        + QLatin1String("\n\n");
    text += xprintF("       Name: <$>\n", ow.name);
    text += xprintF("    Program: <$>\n", ow.program);
    if (!ow.arguments.isEmpty())
        text += xprintF("  Arguments: <$>\n", ow.arguments);
    if (!ow.env.isEmpty())
        text += xprintF("Environment: <$>\n", ow.env);
    if (!reason.isEmpty())
        text += xprintF("     Reason: <$>\n", reason);
    return text;
}

// A heading and the text under it, ended by a line feed; nothing for an empty text.
QString section(const char *heading, const QString &text)
{
    if (text.isEmpty())
        return QString();
    return QLatin1String("\n*** ") + QLatin1String(heading) + QLatin1String(":\n") + text
        + (text.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n"));
}

} // namespace

QString XAppRunner::error_banner(int code, const OpenWith &ow, const QString &reason)
{
    switch (code) {
    case 0:
        return banner(QStringLiteral("Failed to Start (file not found, resource error, ...)"), ow,
                      reason);
    case 888:
        return banner(QStringLiteral("No Process output"), ow, reason);
    case 889:
        return banner(QStringLiteral("Process crashed"), ow, reason);
    default:
        return banner(XProcess::processErrorToString(static_cast<QProcess::ProcessError>(code)),
                      ow, reason);
    }
}

QString XAppRunner::exit_report(const OpenWith &ow, int exitCode, const QString &output,
                                const QString &errorOutput)
{
    return banner(xprintF("exit code $", exitCode), ow, QString()) + section("Output", output)
        + section("Error output", errorOutput);
}

QString XAppRunner::with_error_output(const QString &banner, const QString &errorOutput)
{
    return banner + section("Error output", errorOutput);
}
