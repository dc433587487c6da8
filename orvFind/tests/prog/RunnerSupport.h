#pragma once

// Shared pieces of the tests that run the argument helper.

#include "BlockingWatch.h"
#include "EventLoopWait.h"

#include "prog/OpenWith.h"
#include "prog/XAppRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <functional>
#include <vector>

namespace runtest {

inline QString helper()
{
    return QStringLiteral(ORV_ARGV_HELPER);
}

using orvtest::spin;
using orvtest::waitFor;

// What the helper reported: its arguments, folder, parent and variables.
struct Report
{
    QStringList args;
    QString cwd;
    long long ppid = 0;
    QMap<QString, QString> vars;
    QStringList unset;
    bool complete = false;
};

inline Report parse(const QString &text)
{
    Report r;
    for (const QString &line : text.split('\n')) {
        if (line.startsWith("arg="))
            r.args << QString::fromUtf8(QByteArray::fromHex(line.mid(4).toLatin1()));
        else if (line.startsWith("cwd="))
            r.cwd = QString::fromUtf8(QByteArray::fromHex(line.mid(4).toLatin1()));
        else if (line.startsWith("ppid="))
            r.ppid = line.mid(5).toLongLong();
        else if (line.startsWith("var:") && line.endsWith(" unset"))
            r.unset << line.mid(4, line.size() - 10);
        else if (line.startsWith("var:")) {
            const int eq = line.indexOf('=');
            r.vars[line.mid(4, eq - 4)] =
                QString::fromUtf8(QByteArray::fromHex(line.mid(eq + 1).toLatin1()));
        } else if (line == "end")
            r.complete = true;
    }
    return r;
}

inline QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

inline int countLines(const QString &path)
{
    return readText(path).count('\n');
}

// An application record that runs the helper.
inline orvFinder::OpenWith helperApp(const QString &name, const QString &arguments, bool output)
{
    orvFinder::OpenWith ow;
    ow.name = name;
    ow.program = helper();
    ow.arguments = arguments;
    ow.flagShowOutput = output;
    return ow;
}

// Collects what the runner hands back; the only listener while it lives.
class Collector
{
public:
    Collector()
    {
        XAppRunner::listenerOpenWith = [this](orvFinder::OpenWith ow) {
            runs.push_back(ow);
        };
    }
    ~Collector()
    {
        XAppRunner::listenerOpenWith = [](orvFinder::OpenWith) {
        };
    }
    bool waitForRuns(std::size_t n, int ms = 20000)
    {
        return waitFor([this, n] { return runs.size() >= n; }, ms);
    }

    std::vector<orvFinder::OpenWith> runs;
};

// No wait on a child process or a file on the GUI thread while it lives.
using orvtest::BlockingWatch;

} // namespace runtest
