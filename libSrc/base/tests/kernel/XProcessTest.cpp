/*
 * Runs a helper program, whose path is compiled in as ORV_CHILD_HELPER, and checks what XProcess
 * reports about it: exit code, crash flag, both output channels, process id and duration, gathered
 * in the XProcessResult that sync_process_result returns. Besides these real runs it checks how a
 * command line is split, the texts for states and errors, and the forms of a result filled in by
 * hand. The runs are synchronous, so no test here sets up an event loop.
 */
#include "LogRecorder.h"

#include <orv/Replacer.h>
#include <orv/XProcess.h>

#include <QDir>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// QStringLiteral builds the string at compile time, so the build has to define the macro as a
// string literal.
const QString helper = QStringLiteral(ORV_CHILD_HELPER);

// The arguments go over as a list, so nothing in them is split or unquoted on the way to the
// helper.
orv::XProcessResult run(orv::XProcess &p, const QStringList &args)
{
    p.setProgram(helper);
    p.setArguments(args);
    return p.sync_process_result(0);
}

} // namespace

TEST(XProcess, ArgumentsFromOneLine)
{
    struct Row
    {
        const char *text;
        bool singleQuotes;
        QStringList expected;
        const char *why;
    };
    // With single quotes on, the text is cut at those first and double quotes come off a piece
    // afterwards: '"x y"' gives x y, and the unpaired '"z' gives z. The opening quote decides, so
    // a" stays as it is.
    const Row rows[] = {
        {"run \"my  file\" now", false, {"run", "my  file", "now"}, "double-quoted part is one"},
        {"  a\tb  c ", false, {"a", "b", "c"}, "blanks and tabs cut"},
        {"  run --k v  ", true, {"run --k v"}, "without quotes: the trimmed text"},
        {"run '\"x y\"' '\"z'", true, {"run", "x y", "z"}, "double quotes around a piece go"},
        {"'a\"' b", true, {"a\"", "b"}, "a piece that only ends with one keeps it"},
        {"", false, {}, "empty"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(orv::XProcess::getArgs(QString::fromUtf8(r.text), r.singleQuotes), r.expected);
    }
}

TEST(XProcess, SearchPathGetsTheFolderInFront)
{
    // PATH belongs to the whole test process, so its value is kept for the comparison and put back
    // at the end.
    const QByteArray saved = qgetenv("PATH");
    // An empty folder must add nothing, because an empty entry in PATH stands for the current
    // directory.
    orv::XProcess::addToPath(QString());
    EXPECT_EQ(qgetenv("PATH"), saved);
    orv::XProcess::addToPath("/opt/orv test/bin");
    EXPECT_EQ(qgetenv("PATH"), "/opt/orv test/bin:" + saved);
    qputenv("PATH", saved);
}

TEST(XProcess, EnvironmentOfTheLastCallOnly)
{
    orv::XProcess p;
    p.addEnv("--ORV_FIRST 1");
    // The text is read as --NAME value pairs. A quoted value keeps its blank, and a name without a
    // value gets the text NIX.
    p.addEnv("--ORV_SECOND \"two words\" --ORV_FLAG");
    const QProcessEnvironment env = p.processEnvironment();
    EXPECT_FALSE(env.contains("ORV_FIRST"));
    EXPECT_EQ(env.value("ORV_SECOND"), "two words");
    EXPECT_EQ(env.value("ORV_FLAG"), "NIX");
    EXPECT_TRUE(env.contains("PATH")) << "on top of the inherited environment";

    p.setProgram(helper);
    p.setArguments({"env", "ORV_FLAG"});
    // The helper prints the variable it sees, which proves that the environment reaches the child
    // and is not merely stored in the object.
    const orv::XProcessResult r = p.sync_process_result(0);
    EXPECT_EQ(r.output, "NIX");
}

TEST(XProcess, Texts)
{
    orv::XProcess p;
    // Before a start the process id and start time are 0, unlike the pid of a fresh
    // XProcessResult, which is -1.
    EXPECT_EQ(p.toString(), "[0], NOT RUNNING");
    EXPECT_TRUE(p.isNotRunning());
    EXPECT_EQ(p.processId_past(), 0);
    EXPECT_EQ(p.mcProcessTimeStart(), 0u);
    struct ErrorRow
    {
        int error;
        const char *text;
    };
    const ErrorRow errors[] = {{0, "FailedToStart"},  {1, "Crashed"},       {2, "Timedout"},
                               {3, "ReadError"},      {4, "FailedToStart"}, {5, "UnknownError"},
                               {9, "UNKNOWN ERROR:9"}};
    for (const ErrorRow &e : errors)
        EXPECT_EQ(orv::XProcess::processErrorToString(QProcess::ProcessError(e.error)), e.text);
    EXPECT_EQ(orv::XProcess::processStateToString(QProcess::Starting), "STARTING");
    EXPECT_EQ(orv::XProcess::processStateToString(QProcess::Running), "RUNNING");
    // 7 lies outside the enum, so the fallback text has to carry the number; the error table does
    // the same with 9.
    EXPECT_EQ(orv::XProcess::processStateToString(QProcess::ProcessState(7)),
              "UNKNOWN-PROCESS-STATE:7");
}

TEST(XProcessResult, OutputForms)
{
    orv::XProcessResult r;
    EXPECT_TRUE(r.is_valid());
    EXPECT_EQ(r.pid, -1);
    // One line end is taken off and no more: "\r\n" counts as one, while "a\n\n" keeps its first
    // "\n".
    r.output = "line\r\n";
    r.outputError = "a\n\n";
    EXPECT_EQ(r.get_out(), "line");
    EXPECT_EQ(r.get_err_out(), "a\n");
    r.output = "0123456789";
    EXPECT_EQ(r.get_out_elided(3, 2), "012...89");
    r.output = "01234";
    // Five characters are just 3 + 2, so there is nothing to leave out and no dots appear.
    EXPECT_EQ(r.get_out_elided(3, 2), "01234");
    r.mcDuration = 1500250;
    EXPECT_EQ(r.format_time(), "1,500.250");
    r.exitCode = 3;
    EXPECT_FALSE(static_cast<bool>(r));
}

TEST(XProcessResult, ShowOfAFailureLogsOnlyTheCode)
{
    orvtest::LogCapture log;
    ASSERT_TRUE(log.started);
    orv::XProcessResult r;
    r.exitCode = 3;
    r.output = "not shown";
    // The same output is shown with exit code 3 and then with 0. A count of one below means that
    // the failing call left it out.
    r.show(2, true);
    r.exitCode = 0;
    r.show(2, true);
    const auto lines = log.stop();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "XProcessResult, exit code:3"), lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "not shown"), 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "XProcessResult DONE"), lines.end());
}

TEST(XProcess, SynchronousRuns)
{
    struct Row
    {
        QStringList args;
        // A negative value stands for any non-zero code, which is what the crash row needs.
        int exitCode;
        bool crashed;
        int outSize;
        const char *why;
    };
    // The print row fills stdout and stderr with a million bytes. A run that emptied one channel
    // first would hang, because the child blocks as soon as the other pipe is full.
    const Row rows[] = {
        {{"exit", "0"}, 0, false, 4, "success"},
        {{"exit", "3"}, 3, false, 4, "non-zero exit"},
        {{"print", "1000000"}, 0, false, 1000000, "more than a pipe buffer on both channels"},
        {{"crash"}, -1, true, 0, "a crash never reads as success"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        orv::XProcess p;
        const orv::XProcessResult res = run(p, r.args);
        if (r.exitCode >= 0) {
            EXPECT_EQ(res.exitCode, r.exitCode);
        } else {
            EXPECT_NE(res.exitCode, 0);
        }
        EXPECT_EQ(res.crashed, r.crashed);
        EXPECT_EQ(res.output.size(), r.outSize);
        if (r.args[0] == "print") {
            EXPECT_EQ(res.outputError.size(), r.outSize);
        }
        EXPECT_EQ(res.state, QProcess::NotRunning);
        EXPECT_GT(res.pid, 0) << "the run's process id";
        EXPECT_GT(res.mcDuration, 0u);
        EXPECT_EQ(p.listenerStateChanged.size(), 0u) << "listeners are gone after the run";
        EXPECT_EQ(p.listenerError.size(), 0u);
        EXPECT_EQ(p.listenerExit.size(), 0u);
    }
}

TEST(XProcess, ProgramThatDoesNotExist)
{
    orv::XProcess p;
    int errors = 0;
    p.listenerProcessError += [&errors](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            ++errors;
    };
    p.setProgram(QDir::tempPath() + "/orv-no-such-program");
    const orv::XProcessResult r = p.sync_process_result(0);
    // Without a start there is no exit code, so -1 takes its place and is_valid turns false.
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_FALSE(r.is_valid());
    EXPECT_EQ(r.error, QProcess::FailedToStart);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(p.listenerProcessError.size(), 1u) << "the caller's own listener stays";
}

TEST(XProcess, ArgumentsAndListenersOfAStartedProcess)
{
    orv::XProcess p;
    std::vector<bool> exits;
    p.listenerExit += [&exits](bool crashed) {
        exits.push_back(crashed);
    };
    p.setProgram(helper);
    // The first piece, args, is the helper's command. It prints the others one per line, so "a b"
    // on one line shows that it arrived as a single argument.
    p.setArgs("args \"a b\" c", false);
    const orv::XProcessResult r = p.sync_process_result(0);
    EXPECT_EQ(r.output, "a b\nc\n");
    EXPECT_EQ(exits, std::vector<bool> {false});
    // QProcess itself gives 0 as process id once the child has ended; this one keeps the value of
    // the past run.
    EXPECT_GT(p.processId_past(), 0);
    EXPECT_GT(p.mcProcessTimeStart(), 0u);
}
