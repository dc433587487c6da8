/*
 * Starts real processes to check that file names, template words, environment values and the
 * working folder reach the program unchanged. A helper program reports the arguments, variables
 * and folder it received, and the tests parse that report from the captured output.
 * XAppRunner::start_open_with delivers its result later through the Collector, while
 * OpenWithExec::execute waits and leaves the output in its own ow. Names that contain touch c
 * would leave a file named c behind if a shell ran them, so its absence is checked at the end.
 */
#include "QtPrinters.h"
#include "RunnerSupport.h"
#include "TestDir.h"

#include "prog/OpenWithExec.h"

#include <orv/Platform.h>

#include <QDir>
#include <QFile>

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

// The expected arguments are computed from the file, because its folder is known only once the
// test has created it.
struct Template
{
    QString program; // empty: the helper itself
    QString arguments;
    std::function<QStringList(const QFileInfo &)> expected;
    const char *why;
};

// In the two shell rows the helper's path stands unquoted inside the script, so it must not
// contain blanks or other characters that a shell treats specially.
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
    // The collector keeps the runs of the whole test, so the number to wait for grows with each
    // start: 13 names times 6 templates end at 78.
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
                // A command hidden in a name would run in this folder, so the checks for c look
                // here, and in the home folder, which is used when a working folder is missing.
                ow->working_dir = dir.path();
            }

            XAppRunner::start_open_with(nullptr, viaStart, file);
            // ASSERT rather than EXPECT, because without a finished run the next line would read
            // the previous report or the end of an empty list.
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

// The arguments the helper reported, as the bytes it got.
QList<QByteArray> rawArgs(const QString &report)
{
    QList<QByteArray> args;
    // Arguments are reported in hex, so a line break in a name cannot split the report and bytes
    // that are not valid UTF-8 survive. The four characters skipped are the arg= prefix.
    for (const QString &line : report.split('\n')) {
        if (line.startsWith("arg="))
            args << QByteArray::fromHex(line.mid(4).toLatin1());
    }
    return args;
}

// A template is split into words as a POSIX shell splits it, without expanding anything, and each
// reference is filled within its own word: quotes, escapes and empty words mean what they mean to
// a shell, a script in either kind of quotes runs as written with its own parameters, and a name
// still reaches the program as one argument, byte for byte, never read as code.
TEST(Runner, TemplatesAreSplitAsAShellSplitsThem)
{
    orvtest::TestDir dir;
    const QString h = helper();
    struct Row
    {
        QString program; // empty: the helper itself
        QString arguments;
        std::function<QStringList(const QFileInfo &)> expected;
        const char *why;
    };
    // In the first row the word sh after the script becomes $0, so the path is $1 and the name $2.
    // In the second the split removes the backslashes inside the double quotes, so the shell sees
    // "$0" and prints zero for it. The last row runs without a shell, so $HOME and * arrive as
    // written.
    const Row rows[] = {
        {"sh", "-c '" + h + " \"$1\" \"$2\"' sh $(O_PATH) $(O_FILE)",
         [](const QFileInfo &f) {
             return QStringList {f.absoluteFilePath(), f.fileName()};
         },
         "a single-quoted script and the words after it as its parameters"},
        {"/bin/sh", "-c \"" + h + " \\\"$(O_PATH)\\\" \\\"\\$0\\\"\" zero",
         [](const QFileInfo &f) {
             return QStringList {f.absoluteFilePath(), "zero"};
         },
         "a double-quoted script with its escapes"},
        {"", "'a b' \"c d\" e\\ f $(O_FILE) ''",
         [](const QFileInfo &f) {
             return QStringList {"a b", "c d", "e f", f.fileName(), ""};
         },
         "quotes, a backslash and an empty word"},
        {"", "--in='$(O_PATH)' x\"$(O_DIR)\"y $HOME *",
         [](const QFileInfo &f) {
             return QStringList {"--in=" + f.absoluteFilePath(), "x" + f.absolutePath() + "y",
                                 "$HOME", "*"};
         },
         "a reference stays inside its word, nothing else is expanded"},
    };
    QStringList names {"a b.txt", "quote\"d 'x'.txt", "$(touch c) `touch c`;x", "back\\slash"};
    // The bytes ff and fe do not occur in valid UTF-8, so this name is tried only where QString
    // can carry such raw file names.
    if (orv::isCarryingRawFileNames())
        names << QFile::decodeName("inv\xff\xfe name.txt");
    for (const QString &name : names) {
        const QString path = dir.createFile(name, "content");
        ASSERT_FALSE(path.isEmpty()) << name.toStdString();
        const QFileInfo file(path);
        for (const Row &r : rows) {
            // The name is shown in hex because it may not be printable text.
            SCOPED_TRACE(QFile::encodeName(name).toHex().toStdString() + " / " + r.why);
            OpenWith ow = helperApp("split", r.arguments, true);
            if (!r.program.isEmpty())
                ow.program = r.program;
            ow.working_dir = dir.path();
            OpenWithExec exec(file, ow);
            ASSERT_EQ(exec.execute(10000), 0);
            // Compared as bytes, since converting an undecodable name to text could hide a
            // difference.
            QList<QByteArray> want;
            for (const QString &arg : r.expected(file))
                want << QFile::encodeName(arg);
            EXPECT_EQ(rawArgs(exec.ow.sProcessOutput), want)
                << exec.ow.sProcessOutput.toStdString();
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
    // LD_PRELOAD appears here as a value to report and inside the file name, but not as a key of
    // the template, so it must not be set by this run.
    ow.env = "--ORVH_VARS ORV_NAME,LD_PRELOAD --ORV_NAME $(O_FILE)";
    ow.working_dir = dir.path();
    OpenWithExec exec(file, ow);
    ASSERT_EQ(exec.execute(10000), 0);
    const Report r = parse(exec.ow.sProcessOutput);
    EXPECT_EQ(r.vars.value("ORV_NAME"), "x --LD_PRELOAD y");
    // The variable may already be set where the tests run, so the expectation is the inherited
    // state rather than an empty value; the next check does the same for being unset.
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
    // The file row shows that existing is not enough: a path that is no folder falls back to the
    // home folder like a missing or empty one.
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
