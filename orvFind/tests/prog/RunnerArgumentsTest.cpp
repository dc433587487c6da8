#include "QtPrinters.h"
#include "RunnerSupport.h"
#include "TestDir.h"

#include "prog/OpenWithExec.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace runtest;
using orvFinder::OpenWith;

namespace {

// File names that would change a command built by filling the text first and splitting it after,
// or that a shell would read as code.
const QStringList hostileNames {
    "a b.txt",        "tab\there.txt", "quote\"d.txt",     "apos'd.txt", "dollar$x.txt",
    "$(HOME).txt",    ";touch c",      "$(touch c)",       "`touch c`",  "pipe|x.txt",
    "line\nfeed.txt", "-leading.txt",  "x --LD_PRELOAD y",
};

struct Template
{
    QString program; // empty: the helper itself
    QString arguments;
    std::function<QStringList(const QFileInfo &)> expected;
    const char *why;
};

std::vector<Template> templates()
{
    const QString h = helper();
    return {
        {"", "$(O_PATH)", [](const QFileInfo &f) { return QStringList {f.absoluteFilePath()}; },
         "bare"},
        {"", "\"$(O_PATH)\"", [](const QFileInfo &f) { return QStringList {f.absoluteFilePath()}; },
         "quoted"},
        {"", "--in=$(O_PATH)",
         [](const QFileInfo &f) { return QStringList {"--in=" + f.absoluteFilePath()}; },
         "inside an option"},
        {"", "$(O_DIR) $(O_FILE)",
         [](const QFileInfo &f) {
             return QStringList {f.absolutePath(), f.fileName()};
         },
         "folder and name"},
        {"sh", "-c '" + h + " $(O_PATH)'",
         [](const QFileInfo &f) { return QStringList {f.absoluteFilePath()}; }, "shell, bare"},
        {"/bin/sh", "-c '" + h + " \"$(O_DIR)\" $(O_FILE)'",
         [](const QFileInfo &f) {
             return QStringList {f.absolutePath(), f.fileName()};
         },
         "shell, in double quotes"},
    };
}

} // namespace

// Through both runners: every name arrives as one argument, byte for byte, and nothing a name
// spells out is ever run.
TEST(Runner, EveryNameArrivesAsOneArgument)
{
    orvtest::TestDir dir;
    Collector collector;
    std::size_t expectedRuns = 0;
    for (const QString &name : hostileNames) {
        const QString path = dir.createFile(name, "content");
        ASSERT_FALSE(path.isEmpty()) << name.toStdString();
        const QFileInfo file(path);
        for (const Template &t : templates()) {
            SCOPED_TRACE(name.toStdString() + " / " + t.why);
            const QStringList want = t.expected(file);

            OpenWith viaStart = helperApp("start", t.arguments, true);
            OpenWith viaExec = helperApp("exec", t.arguments, true);
            for (OpenWith *ow : {&viaStart, &viaExec}) {
                if (!t.program.isEmpty())
                    ow->program = t.program;
                ow->working_dir = dir.path();
            }

            XAppRunner::start_open_with(nullptr, viaStart, file);
            ASSERT_TRUE(collector.waitForRuns(++expectedRuns));
            const Report started = parse(collector.runs.back().sProcessOutput);
            EXPECT_EQ(started.args, want);
            EXPECT_EQ(started.cwd, dir.path());

            OpenWithExec exec(file, viaExec);
            ASSERT_EQ(exec.execute(10000), 0);
            EXPECT_EQ(parse(exec.ow.sProcessOutput).args, want);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(dir.file("c")));
    EXPECT_FALSE(QFileInfo::exists(QDir::home().filePath("c")));
}

TEST(Runner, EnvironmentValuesAreFilledKeysNever)
{
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("x --LD_PRELOAD y", "x"));
    OpenWith ow = helperApp("env", "", true);
    ow.env = "--ORVH_VARS ORV_NAME,LD_PRELOAD --ORV_NAME $(O_FILE)";
    ow.working_dir = dir.path();
    OpenWithExec exec(file, ow);
    ASSERT_EQ(exec.execute(10000), 0);
    const Report r = parse(exec.ow.sProcessOutput);
    EXPECT_EQ(r.vars.value("ORV_NAME"), "x --LD_PRELOAD y");
    EXPECT_EQ(r.vars.value("LD_PRELOAD"), qEnvironmentVariable("LD_PRELOAD"));
    EXPECT_EQ(r.unset.contains("LD_PRELOAD"), !qEnvironmentVariableIsSet("LD_PRELOAD"));
}

TEST(Runner, WorkingFolderWhenItExistsElseHome)
{
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("f.txt", "x"));
    struct Row
    {
        QString folder;
        QString expected;
        const char *why;
    };
    const Row rows[] = {
        {dir.path(), dir.path(), "an existing folder"},
        {dir.file("gone"), QDir::homePath(), "a missing one"},
        {file.absoluteFilePath(), QDir::homePath(), "a file"},
        {"", QDir::homePath(), "none"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        OpenWith ow = helperApp(QString("cwd-") + r.why, "", true);
        ow.working_dir = r.folder;
        OpenWithExec exec(file, ow);
        ASSERT_EQ(exec.execute(10000), 0);
        EXPECT_EQ(parse(exec.ow.sProcessOutput).cwd, r.expected);
    }
}
