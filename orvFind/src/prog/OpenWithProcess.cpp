#include "prog/OpenWithProcess.h"

#include <orv/NumberFormat.h>
#include <orv/ProcessGroup.h>
#include <orv/XStringStream.h>

#include <algorithm>

using namespace orv;

namespace orvFinder {

qint64 OpenWithProcess::outputLimit = OpenWithProcess::defaultOutputLimit;

OpenWithProcess::OpenWithProcess(const OpenWithCommand &cmd)
{
    setProgram(cmd.program);
    setArguments(cmd.arguments);
    setProcessEnvironment(cmd.processEnvironment());
    setWorkingDirectory(cmd.workingDir);
    setStandardInputFile(QProcess::nullDevice());
    QObject::connect(this, &QProcess::readyReadStandardOutput, this, [this] { collect(); });
    QObject::connect(this, &QProcess::readyReadStandardError, this, [this] { collectErrors(); });
}

void OpenWithProcess::setupChildProcess()
{
    makeOwnProcessGroup();
}

void OpenWithProcess::startCaptured()
{
    XProcess::start(QIODevice::ReadOnly);
}

bool OpenWithProcess::startUnattached(qint64 *pid)
{
    setStandardOutputFile(QProcess::nullDevice());
    setStandardErrorFile(QProcess::nullDevice());
    return startDetached(pid);
}

void OpenWithProcess::killGroup()
{
    if (state() == QProcess::NotRunning)
        return;
    if (!killProcessGroup(processId()))
        kill();
}

void OpenWithProcess::collect()
{
    const QByteArray chunk = readAllStandardOutput();
    if (cut)
        return;
    const qint64 room = outputLimit - output.size();
    if (chunk.size() <= room) {
        output += chunk;
        return;
    }
    output += chunk.left(static_cast<int>(room));
    cut = true;
    killGroup();
}

void OpenWithProcess::collectErrors()
{
    const QByteArray chunk = readAllStandardError();
    if (errorCut)
        return;
    const qint64 room = outputLimit - errorOutput.size();
    errorCut = chunk.size() > room;
    errorOutput += chunk.left(static_cast<int>(std::min<qint64>(room, chunk.size())));
}

namespace {

QString takeText(QByteArray &bytes, bool cut)
{
    QString text = QString::fromUtf8(bytes);
    bytes.clear();
    if (cut)
        text += xprintF("\n*** output cut after $ bytes ***\n",
                        format1000(OpenWithProcess::outputLimit));
    return text;
}

} // namespace

QString OpenWithProcess::takeOutput()
{
    collect();
    return takeText(output, cut);
}

QString OpenWithProcess::takeErrorOutput()
{
    collectErrors();
    return takeText(errorOutput, errorCut);
}

bool OpenWithProcess::endedWithError() const
{
    return exitStatus() == QProcess::NormalExit && exitCode() != 0;
}

} // namespace orvFinder
