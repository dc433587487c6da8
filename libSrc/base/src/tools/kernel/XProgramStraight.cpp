/*
 * Launches the configured command line as a child process and returns the XProcess that watches
 * it. startProgram resolves the program name, attaches listeners that log state, error and exit,
 * and then sets folder, arguments and environment, all before the start so that the child gets
 * them. reStartProgram goes another way and hands the same command line and environment record to
 * ArgsEnv.
 */
#include <orv/XProgramStraight.h>

#include <orv/ArgsEnv.h>
#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/Platform.h>
#include <orv/XProcess.h>

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace orv {

XProgramStraight::XProgramStraight() = default;
XProgramStraight::~XProgramStraight() = default;

bool XProgramStraight::hasValidWorkPath() const
{
    return !workPath.isEmpty() && dirExists(workPath);
}

namespace {

// As written when it names a folder, else the first executable file of that name along the
// search path, else as written.
QString resolveProgram(const QString &program)
{
    // A name with a slash or backslash, such as "./tool", skips the search and is used as written.
    if (program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\')))
        return program;
    const QString path = QString::fromUtf8(qgetenv("PATH"));
    // Empty entries are skipped; otherwise an empty folder plus "/tool" would look in the root
    // folder.
    for (const QString &folder : path.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        const QFileInfo candidate(folder + QLatin1Char('/') + program);
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.filePath();
    }
    return program;
}

} // namespace

XProcess *XProgramStraight::startProgram()
{
    Logger::logFormatted<DEBUG>("XProgramStraight::startProgram");
    const QString program = resolveProgram(cmd.getProgram());
    Logger::logFormatted<DEBUG>("XProgramStraight::startProgram, strPath '$'", program);

    // The exit listener below schedules the deletion, so callers must not keep the returned
    // pointer beyond the exit of the child.
    auto *process = new XProcess;
    process->listenerStateChanged += [process] {
        if (process->isRunning())
            Logger::logFormatted<DEBUG>("XProgramStraight::startProgram, running PID:$",
                                        process->processId());
    };
    process->listenerError += [process] {
        Logger::logFormatted<ERROR>("XProgramStraight::startProgram, da proc err:$",
                                    process->toString());
    };
    process->listenerExit += [process](bool crashed) {
        if (crashed)
            Logger::logFormatted<ERROR>(
                "XProgramStraight::startProgram, listenerExit, process [$] exit, flagCrashed:$",
                process->processId_past(), "true");
        else
            Logger::logFormatted<TEST>(
                "XProgramStraight::startProgram, listenerExit, process [$] exit",
                process->processId_past());
        // Deferred, because this listener is still being called by the object it frees.
        process->deleteLater();
    };
    cmd.showParsedArgs(8);

    // The child's folder only: the folder of this program stays as it is for all its threads.
    if (hasValidWorkPath())
        process->setWorkingDirectory(workPath);
    // Arguments as a list: values with blanks or quotes stay whole and add no arguments.
    QStringList args;
    if (cmd.hasCommand())
        args << cmd.getCommand();
    // A key "port" with value "80" gives the two arguments "--port" and "80"; an empty value gives
    // the key alone.
    for (const CommandLineItem &item : cmd.getItems()) {
        args << QStringLiteral("--") + item.key;
        if (!item.value.isEmpty())
            args << item.value;
    }
    // Starts from this program's own environment; entries of recEnv then replace variables of the
    // same name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : recEnv.getAttributes())
        env.insert(name, value);
    process->setProcessEnvironment(env);

    process->start(program, args, QIODevice::ReadWrite);
    // Blocks the caller for up to 30 seconds. A failed start is logged and the object is returned
    // all the same, so the result alone does not prove a running child.
    if (!process->waitForStarted(30000))
        Logger::logFormatted<ERROR>(
            "XProgramStraight::startProgram, processID cannot start_global:$",
            getLastErrorMessage());
    else
        Logger::logFormatted<INFO>("XProgramStraight::startProgram, processID:$ started",
                                   process->processId());
    return process;
}

bool XProgramStraight::reStartProgram()
{
    Logger::logFormatted<DEBUG>("XProgramStraight::reStartProgram");
    ArgsEnv argsEnv;
    argsEnv.fromCommandLine(cmd, false);
    argsEnv.fromRecord(recEnv);
    argsEnv.restartProgram();
    // Reached when restartProgram comes back; the result is false in that case too and carries no
    // information.
    return false;
}

void XProgramStraight::show(unsigned indent)
{
    Logger::logFormatted<DEBUG>(indent, "XProgramStraight");
    cmd.showParsedArgs(int(indent + 4));
    Logger::logFormatted<DEBUG>(indent + 4, "Environment");
    recEnv.showContents(indent + 8, DEBUG, AbstractXRecord::kvAsString);
}

} // namespace orv
