#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>

namespace orvtest {

// A key no other test process uses: tests run in parallel and named system objects are global.
inline QString uniqueIpcKey(const char *what)
{
    return QStringLiteral("orvtest-%1-%2-%3")
        .arg(QLatin1String(what))
        .arg(QCoreApplication::applicationPid())
        .arg(QUuid::createUuid().toString(QUuid::Id128));
}

// The peer program built beside the tests, driven line by line.
class IpcPeer
{
public:
    explicit IpcPeer(const QStringList &args)
    {
        process.setProgram(QStringLiteral(ORV_IPC_PEER));
        process.setArguments(args);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
    }
    ~IpcPeer()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(30000);
        }
    }

    bool started() { return process.waitForStarted(30000); }

    // The next line the peer prints, without its line feed; empty when it ended first.
    QByteArray nextLine()
    {
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(30000))
                break;
        }
        return process.readLine().trimmed();
    }

    // Lets a waiting peer go on and returns its exit code (-1 when it did not end normally).
    int finish()
    {
        process.write("go\n");
        process.closeWriteChannel();
        return exitCode();
    }

    int exitCode()
    {
        if (!process.waitForFinished(30000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

private:
    QProcess process;
};

} // namespace orvtest
