// External programs run on a file the way the application's open-with entries run them.

#include "misc/WindowText.h"
#include "prog/OpenWith.h"
#include "prog/OpenWithExec.h"
#include "prog/XAppRunner.h"

#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/TestGuiContext.h>

#include <QFileInfo>

using namespace orv;
using orvFinder::OpenWith;

namespace {

constexpr unsigned runTimeoutMs = 30000;
const QString exampleSharedLibrary = QStringLiteral("--file /usr/lib/x86_64-linux-gnu/libz.so.1");
const QString exampleGzip = QStringLiteral("--file /var/log/alternatives.log.4.gz");

struct Captured
{
    const char *name;
    const char *program;
    // "$(O_PATH)" is filled by the runner. A shell script gets the path as a positional
    // parameter, never as part of its text.
    const char *arguments;
    bool logDone;
    const QString &example;
};

// Runs the record's program on "--file" with captured output and shows the output.
int runCaptured(KernelGUI &kernel, const Captured &what)
{
    kernel.addMustHaveKeys(QStringLiteral("file"));
    if (!kernel.checkKeys())
        return kernel.showExample(what.example, QString());
    const QFileInfo file = kernel.getFile(QStringLiteral("file"), QFileInfo());
    OpenWithExec::set_debug(true);
    OpenWith ow;
    ow.name = QString::fromUtf8(what.name);
    ow.program = QString::fromUtf8(what.program);
    ow.arguments = QString::fromUtf8(what.arguments).trimmed();
    ow.flagShowOutput = true;
    OpenWithExec exec(file, ow);
    if (exec.execute(runTimeoutMs) < 0) {
        Logger::logFormatted<ERROR>("ow execution failed");
        return 1;
    }
    if (what.logDone)
        Logger::logFormatted<DEBUG>("OK - Done");
    return testKelvo::show_text_window(kernel, exec.ow.sProcessOutput);
}

int bashNm(KernelGUI &kernel)
{
    return runCaptured(
        kernel,
        {"showTypes004", "bash", "-c 'nm -D -C \"$(O_PATH)\"'", true, exampleSharedLibrary});
}

int directNm(KernelGUI &kernel)
{
    return runCaptured(kernel,
                       {"directNM", "nm", "-D -C \"$(O_PATH)\"", true, exampleSharedLibrary});
}

int zcat(KernelGUI &kernel)
{
    return runCaptured(kernel, {"zcat", "zcat", "\"$(O_PATH)\"", false, exampleGzip});
}

// Starts the given file itself as a detached program and ends at once: 0 once it runs, 1 when it
// could not start (the runner's log line says why).
int qtExample(KernelGUI &kernel)
{
    kernel.addMustHaveKeys(QStringLiteral("file"));
    if (!kernel.checkKeys())
        return kernel.showExample(exampleGzip, QString());
    const QFileInfo file = kernel.getFile(QStringLiteral("file"), QFileInfo());
    OpenWith ow;
    ow.name = QStringLiteral("qtExample");
    ow.program = file.absoluteFilePath();
    ow.flagShowOutput = false;
    if (!XAppRunner::start_open_with(nullptr, ow, QFileInfo())) {
        Logger::logFormatted<ERROR>("ow execution failed");
        return 1;
    }
    return 0;
}

ModuleTests openWithPrograms {
    TestGuiContextAdder(bashNm, QStringLiteral("ow.bash.nm"), QString()),
    TestGuiContextAdder(directNm, QStringLiteral("ow.nm"), QString()),
    TestGuiContextAdder(qtExample, QStringLiteral("ow.qt.example"), QString()),
    TestGuiContextAdder(zcat, QStringLiteral("ow.zcat"), QString()),
};

} // namespace
