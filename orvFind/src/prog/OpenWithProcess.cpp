#include "prog/OpenWithProcess.h"

#include <orv/NumberFormat.h>
#include <orv/ProcessGroup.h>
#include <orv/XStringStream.h>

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
}

void OpenWithProcess::setupChildProcess()
{
    makeOwnProcessGroup();
}

void OpenWithProcess::startCaptured()
{
    setStandardErrorFile(QProcess::nullDevice());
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

QString OpenWithProcess::takeOutput()
{
    collect();
    QString text = QString::fromUtf8(output);
    output.clear();
    if (cut)
        text += xprintF("\n*** output cut after $ bytes ***\n", format1000(outputLimit));
    return text;
}

} // namespace orvFinder
