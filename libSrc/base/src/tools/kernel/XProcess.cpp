/*
 * Runs an external program on top of QProcess and reports its state changes, errors and exit to
 * listeners. The constructor connects the Qt signals once; each start() notes the time before it
 * hands over to QProcess, and durations count from there. sync_process_result() ties this
 * together: it hooks in temporary listeners, starts the program set beforehand, waits for its end
 * and returns exit code, output, error text and duration in one result. Other methods prepare
 * arguments and environment or write them to the log.
 */
#include <orv/XProcess.h>

#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/Replacer.h>
#include <orv/StringTools.h>
#include <orv/Tokenizer.h>
#include <orv/XArgs.h>

#include <QDir>
#include <QProcessEnvironment>

#include <algorithm>

namespace orv {

std::atomic<bool> XProcess::atomicFlagDebug {false};

namespace {

bool debugOn()
{
    return XProcess::atomicFlagDebug.load();
}

// Cuts one line end only: "a\r\n" gives "a", and "a\n\n" gives "a\n". The two-character form is
// tested first, since the second test alone would leave the \r behind.
QString withoutLineEnd(const QString &text)
{
    if (text.endsWith(QLatin1String("\r\n")))
        return text.left(text.size() - 2);
    if (text.endsWith(QLatin1Char('\n')))
        return text.left(text.size() - 1);
    return text;
}

} // namespace

// ---- result

QString XProcessResult::get_out() const
{
    return withoutLineEnd(output);
}

QString XProcessResult::get_err_out() const
{
    return withoutLineEnd(outputError);
}

QString XProcessResult::get_out_elided(unsigned head, unsigned tail) const
{
    return elidedString(get_out(), head, tail);
}

QString XProcessResult::format_time() const
{
    return formatMicrosecond_as_Sec(mcDuration);
}

// A non-zero exit code ends the report after one line, so the output of a failed run is not logged
// here. Otherwise the error text appears only if the normal output is empty.
void XProcessResult::show(unsigned indent, bool withOutput) const
{
    if (exitCode != 0) {
        Logger::logFormatted<ERROR>(indent, "XProcessResult, exit code:$", exitCode);
        return;
    }
    if (withOutput) {
        if (!output.isEmpty())
            Logger::logFormatted<DEBUG>("$", output);
        else if (!outputError.isEmpty())
            Logger::logFormatted<ERROR>("$", outputError);
    }
    Logger::logFormatted<DEBUG>(indent, "XProcessResult DONE");
}

// ---- process

XProcess::XProcess()
{
    if (debugOn())
        Logger::logFormatted<DEBUG>("XProcess::XProcess");
    QObject::connect(this, &QProcess::stateChanged, this, [this](QProcess::ProcessState s) {
        if (debugOn())
            Logger::logFormatted<DEBUG>("XProcess::XProcess, QProcess::stateChanged, state:$",
                                        processStateToString(s));
        listenerStateChanged.fire();
        // Kept because QProcess::processId() returns 0 once the process has ended, while the
        // result still needs the id.
        if (s == QProcess::Running)
            processIdPast = QProcess::processId();
    });
    QObject::connect(this, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (debugOn())
            Logger::logFormatted<WARNING>("XProcess::XProcess, QProcess::ProcessError, error:$",
                                          processErrorToString(e));
        listenerError.fire();
        listenerProcessError.fire(e);
    });
    QObject::connect(this, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                     [this](int, QProcess::ExitStatus status) {
                         const bool crash = status == QProcess::CrashExit;
                         if (debugOn())
                             Logger::logFormatted<WARNING>(
                                 "XProcess::XProcess, QProcess::ExitStatus:$",
                                 crash ? "CRASH" : "NORMAL");
                         listenerExit.fire(crash);
                     });
}

XProcess::~XProcess() = default;

// QProcess::start is not virtual, so mcStart is set only by calls made through XProcess itself. A
// start through a QProcess pointer would bypass these overloads and leave the old time in place.
void XProcess::start(const QString &program, const QStringList &arguments, QIODevice::OpenMode mode)
{
    mcStart = getMicroseconds();
    QProcess::start(program, arguments, mode);
}

void XProcess::start(const QString &command, QIODevice::OpenMode mode)
{
    QStringList args = QProcess::splitCommand(command);
    // A blank command leaves an empty list, on which takeFirst() must not be called; QProcess then
    // gets an empty program name.
    const QString program = args.isEmpty() ? QString() : args.takeFirst();
    mcStart = getMicroseconds();
    QProcess::start(program, args, mode);
}

void XProcess::start(QIODevice::OpenMode mode)
{
    mcStart = getMicroseconds();
    QProcess::start(mode);
}

// Takes text in the form XArgs reads, such as "--LANG C --MODE fast". A key without a value is
// entered with the marker text of XArgs as its value.
void XProcess::addEnv(const QString &text)
{
    if (debugOn())
        Logger::logFormatted<DEBUG>("XProcess::addEnv, strEnv:$", text);
    XArgs vars;
    vars.fromString(text);
    // An environment set on a QProcess replaces the inherited one, so the variables of this
    // program are put in first.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : vars.getAttributes()) {
        if (debugOn())
            Logger::logFormatted<DEBUG>(4u, "XProcess::addEnv, key:$, val:$", name, value);
        env.insert(name, value);
    }
    setProcessEnvironment(env);
}

void XProcess::addToPath(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString pathOld = getEnv(QStringLiteral("PATH"));
    Logger::logFormatted<INFO>("pathOld:'$'", pathOld);
    // The folder goes in front, so programs in it are found before those of the same name further
    // back in PATH.
    const QString pathNew = folder + QDir::listSeparator() + pathOld;
    Logger::logFormatted<INFO>("pathNew:'$'", pathNew);
    setEnv(QStringLiteral("PATH"), pathNew);
}

// Without singleQuotes, double quotes hold an argument together: -o "my file" x gives the three
// arguments -o, my file and x. With singleQuotes, the text is split at single quotes, and an
// unquoted piece is not cut at blanks but taken whole.
QStringList XProcess::getArgs(const QString &text, bool singleQuotes)
{
    QStringList args;
    if (!singleQuotes) {
        for (const TokenString &piece : Tokenizer::get_token_strings(text, QStringLiteral("\""))) {
            if (piece.quoted) {
                args.append(piece.text);
                continue;
            }
            Tokenizer words(piece.text, QStringLiteral(" \t"), false);
            while (words.hasMoreToken())
                args.append(words.nextToken());
        }
        return args;
    }
    for (const TokenString &piece : Tokenizer::get_token_strings(text, QStringLiteral("'"))) {
        QString arg = piece.text;
        // Blanks between two quoted pieces are no argument.
        if (!piece.quoted && arg.isEmpty())
            continue;
        // A piece such as '"a b"' loses its inner double quotes as well.
        if (arg.startsWith(QLatin1Char('"'))) {
            arg.remove(0, 1);
            if (arg.endsWith(QLatin1Char('"')))
                arg.chop(1);
        }
        args.append(arg);
    }
    return args;
}

void XProcess::setArgs(const QString &text, bool singleQuotes)
{
    setArguments(getArgs(text, singleQuotes));
}

void XProcess::setWindowsConsoleWin()
{
    Logger::logFormatted<DEBUG>("XProcess::setWindowsConsoleWin");
}

// Measured up to the moment of the call, so the value goes on growing after the process has ended.
unsigned long long XProcess::mcProcessTimeConsumption() const
{
    return getMicroseconds() - mcStart;
}

QString XProcess::processErrorToString(QProcess::ProcessError error)
{
    switch (error) {
    case QProcess::FailedToStart:
        return QStringLiteral("FailedToStart");
    case QProcess::Crashed:
        return QStringLiteral("Crashed");
    case QProcess::Timedout:
        return QStringLiteral("Timedout");
    case QProcess::ReadError:
        return QStringLiteral("ReadError");
    case QProcess::WriteError:
        return QStringLiteral("FailedToStart");
    case QProcess::UnknownError:
        return QStringLiteral("UnknownError");
    }
    // Reached only by a value outside the enum, as the known ones return above.
    return xprintF("UNKNOWN ERROR:$", int(error));
}

QString XProcess::processStateToString(QProcess::ProcessState state)
{
    switch (state) {
    case QProcess::NotRunning:
        return QStringLiteral("NOT RUNNING");
    case QProcess::Starting:
        return QStringLiteral("STARTING");
    case QProcess::Running:
        return QStringLiteral("RUNNING");
    }
    return xprintF("UNKNOWN-PROCESS-STATE:$", int(state));
}

// Takes what has arrived so far out of the buffer; a later call returns only newer bytes.
QString XProcess::read_utf8_answer()
{
    return QString::fromUtf8(readAll());
}

QString XProcess::read_utf8_error()
{
    return QString::fromUtf8(readAllStandardError());
}

// Blocks the calling thread, up to 30 seconds for the start and 10 minutes for the end. Program
// and arguments must be set before the call. A failed wait yields exit code -1. The Qt signals
// fire inside the wait calls, so the listeners fill result before finish() returns it. The int
// argument has no effect.
XProcessResult XProcess::sync_process_result(int)
{
    XProcessResult result;
    const unsigned idState = listenerStateChanged += [this, &result] {
        result.state = state();
    };
    const unsigned idError = listenerError += [this, &result] {
        result.error = QProcess::error();
    };
    const unsigned idExit = listenerExit += [this, &result](bool) {
        result.exitCode = exitCode();
        Logger::logFormatted<DEBUG>("pr.exitCode:$", result.exitCode);
    };
    // The listeners write into this frame: they must be gone before it is.
    auto finish = [&](int failureCode) {
        listenerStateChanged -= idState;
        listenerError -= idError;
        listenerExit -= idExit;
        // Zero means no override: the exit code stored by the exit listener stays.
        if (failureCode != 0)
            result.exitCode = failureCode;
        result.pid = processIdPast;
        result.mcDuration = mcProcessTimeConsumption();
        return result;
    };

    start(QIODevice::ReadWrite);
    if (!waitForStarted(30000)) {
        Logger::logFormatted<ERROR>("XProcess::sync_process_result, waitForStarted PROBLEMS");
        return finish(-1);
    }
    if (!waitForFinished(600000)) {
        Logger::logFormatted<ERROR>("XProcess::sync_process_result, waitForFinished PROBLEMS");
        return finish(-1);
    }
    // Decides the final code below: a crash reported with code 0 ends as -1, while one reported
    // with 139 keeps 139.
    result.crashed = exitStatus() == QProcess::CrashExit;
    result.output = QString::fromUtf8(readAllStandardOutput());
    result.outputError = QString::fromUtf8(readAllStandardError());
    Logger::logFormatted<DEBUG>("process id:$", processIdPast);
    // A crash never counts as success, whatever code the system reports for it.
    return finish(result.crashed && result.exitCode == 0 ? -1 : 0);
}

QString XProcess::toString() const
{
    return xprintF("[$], $", processId(), processStateAsString());
}

void XProcess::showArgs(unsigned indent, const QStringList &arguments)
{
    Logger::logFormatted<DEBUG>(indent, "Args:$", arguments.size());
    for (const QString &a : arguments)
        Logger::logFormatted<DEBUG>(indent + 4, a);
}

void XProcess::showEnv(unsigned indent) const
{
    // Empty if no environment was set on this object, although the child then inherits that of
    // this program.
    QStringList vars = processEnvironment().toStringList();
    std::sort(vars.begin(), vars.end());
    Logger::logFormatted<DEBUG>(indent, "environment variables:$", vars.size());
    for (const QString &v : vars)
        Logger::logFormatted<DEBUG>(indent + 4, v);
}

void XProcess::show_before_running(unsigned indent, bool withEnvironment) const
{
    Logger::logFormatted<DEBUG>(indent, "XProcess, program: <$>", program());
    const QStringList args = arguments();
    Logger::logFormatted<DEBUG>(indent + 4, "arguments:$", args.size());
    for (const QString &a : args)
        Logger::logFormatted<DEBUG>(indent + 8, "<$>", a);
    const QStringList env = environment();
    if (withEnvironment && !env.isEmpty()) {
        Logger::logFormatted<DEBUG>(indent + 4, "environment:$", env.size());
        for (const QString &e : env)
            Logger::logFormatted<DEBUG>(indent + 8, "<$>", e);
    }
}

} // namespace orv
