#pragma once

#include "ProgramUser.h"
#include "TestDir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace orvtest {

// One start of the test program, as a user starts it.
struct ProgramRun
{
    int code = -1;
    QString out;
    QString err;
};

// The test program with its user folders in a temporary home and the offscreen platform;
// change env before run() for other starts.
class StartupProgram
{
public:
    StartupProgram()
        : env(programUserEnvironment(home))
    {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    ProgramRun run(const QStringList &args,
                   const QString &program = QStringLiteral(ORV_STARTUP_PROGRAM)) const
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        ProgramRun r;
        if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished(5000);
            r.err = QStringLiteral("did not start or end: ") + p.errorString();
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    // The configuration file of a program named name.
    QString configFile(const QString &name = QStringLiteral("kelvo_startup_program")) const
    {
        return home.file(QStringLiteral("data/orvaneEngine/") + name + QLatin1Char('/') + name
                         + QStringLiteral("-config.xml"));
    }

    TestDir home;
    QProcessEnvironment env;
};

} // namespace orvtest
