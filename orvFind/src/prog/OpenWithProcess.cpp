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

namespace {

// Adds chunk to kept up to the output limit; true when this chunk reached it. Once cut, nothing
// more is kept.
bool keepWithinLimit(QByteArray &kept, const QByteArray &chunk, bool &cut)
{
    if (cut)
        return false;
    const qint64 room = OpenWithProcess::outputLimit - kept.size();
    if (chunk.size() <= room) {
        kept += chunk;
        return false;
    }
    kept += chunk.left(static_cast<int>(room));
    cut = true;
    return true;
}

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

void OpenWithProcess::collect()
{
    if (keepWithinLimit(output, readAllStandardOutput(), cut))
        killGroup();
}

void OpenWithProcess::collectErrors()
{
    keepWithinLimit(errorOutput, readAllStandardError(), errorCut);
}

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
