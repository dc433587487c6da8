#include "gui/services/Terminal.h"

#include <orv/Logger.h>
#include <orv/Platform.h>
#include <orv/XProcess.h>
#include <orv/XStartNotices.h>

using orv::Logger;

namespace {

// The text at DEBUG when the scope begins and again when it ends.
struct DebugScope
{
    explicit DebugScope(const char *t)
        : text(t)
    {
        Logger::logFormatted<orv::DEBUG>(text);
    }
    ~DebugScope() { Logger::logFormatted<orv::DEBUG>(text); }
    const char *text;
};

// Nothing else shows that the terminal did not come.
void say_not_started(const QString &program, const QString &folder, const QString &error)
{
    orv::XStartNotices::notStarted(QStringLiteral("The terminal %1 in %2").arg(program, folder),
                                   orv::terminalProblem(error));
}

} // namespace

void Terminal::open_here(const QFileInfo &file)
{
    const DebugScope scope("Terminal::open_here");
    const QString path = file.isDir() ? file.absoluteFilePath() : file.absolutePath();
    Logger::logFormatted<orv::DEBUG>("Terminal::open_here '$'", path);
    open_terminal_windows(path);
}

void open_terminal_windows(const QString &path)
{
    Logger::logFormatted<orv::DEBUG>("open_terminal_windows,*, sPath '$'", path);
    // Lives until the terminal has ended (or could not start).
    auto *process = new orv::XProcess;
    process->setProgram(orv::terminalProgram());
    process->setArguments({});
    process->setWorkingDirectory(path);
    // The window talks to the user, not to this program: nothing to read or to fill a pipe.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->listenerStateChanged += [process]() {
        if (!process->isRunning())
            return;
        Logger::logFormatted<orv::TEST>("open_terminal_windows, running PID:$",
                                        process->processId());
        Logger::logFormatted<orv::INFO>("open_terminal_windows, processID:$ started",
                                        process->processId());
    };
    process->listenerProcessError += [process, path](QProcess::ProcessError error) {
        Logger::logFormatted<orv::ERROR>("open_terminal_windows, da proc err:$",
                                         process->toString());
        // A process that never started sends no end.
        if (error == QProcess::FailedToStart) {
            Logger::logFormatted<orv::ERROR>(
                "open_terminal_windows, processID cannot start_global:$", process->errorString());
            say_not_started(process->program(), path, process->errorString());
            process->deleteLater();
        }
    };
    process->listenerExit += [process](bool crashed) {
        if (crashed)
            Logger::logFormatted<orv::TEST>(
                "open_terminal_windows, listenerExit, process [$] exit, flagCrashed:$",
                process->processId_past(), QStringLiteral("true"));
        else
            Logger::logFormatted<orv::TEST>("open_terminal_windows, listenerExit, process [$] exit",
                                            process->processId_past());
        process->deleteLater();
    };
    process->start(QIODevice::ReadWrite);
    Logger::logFormatted<orv::DEBUG>("~open_terminal_windows");
}
