/*
 * Runs a helper program and small shell scripts as applications on a file and checks what comes
 * back. A record goes through XAppRunner::start_open_with, whose results arrive at the Collector,
 * through OpenWithExec::execute, which waits and returns a code, or through execute_async, which
 * calls back; one test drives OpenWithProcess directly. The tests share process-wide state: the
 * output limit, the runner's listener, the variables PATH and TERMINAL, and the cache folder.
 * Whoever changes one of these has to put it back for the tests that follow. Event loop waits let
 * results arrive, while BlockingWatch counts waits made on the GUI thread.
 */
#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "RunnerSupport.h"
#include "TestDir.h"

#include "prog/OpenWithCommand.h"
#include "prog/OpenWithExec.h"
#include "prog/OpenWithProcess.h"
#include "prog/OutputCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace runtest;
using orvFinder::OpenWith;
using orvFinder::OpenWithProcess;
using orvFinder::OutputCache;

namespace {

// Exists for its initialiser, which makes the call while the program starts, ahead of the tests.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// The helper's sole argument is the file's path; what it should do travels in env as pairs such as
// "--ORVH_MODE crash". Shown output decides between a captured and a detached run.
OpenWith app(const QString &name, const QString &env, bool output, const QString &folder)
{
    OpenWith ow = helperApp(name, "$(O_PATH)", output);
    ow.env = env;
    ow.working_dir = folder;
    return ow;
}

// Signal 0 delivers nothing and just asks whether the process exists. A failure with EPERM would
// mean that it does, so ESRCH alone counts as gone. A killed process exists until its parent
// collects it, hence callers poll this with waitFor.
bool processGone(long long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

// A shell script as the application with shown output, run on the file; body follows its first
// line.
OpenWith scriptApp(const orvtest::TestDir &dir, const QString &name, const QByteArray &body)
{
    const QString script = dir.createFile(name + ".sh", "#!/bin/sh\n" + body);
    // The record names the script itself as the program, so the system must be allowed to execute
    // it. AFailedStartSaysWhy leaves this step out to get "Permission denied".
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    OpenWith ow;
    ow.name = name;
    ow.program = script;
    ow.arguments = "$(O_PATH)";
    ow.flagShowOutput = true;
    return ow;
}

// Converted to std::string, so that a failed expectation prints the text and rfind can test how a
// line starts.
std::vector<std::string> texts(const std::vector<orvtest::LogRecorder::Line> &lines)
{
    std::vector<std::string> out;
    for (const auto &line : lines)
        out.push_back(line.text.toStdString());
    return out;
}

// The output limit for one test.
struct OutputLimit
{
    explicit OutputLimit(qint64 bytes) { OpenWithProcess::outputLimit = bytes; }
    // Goes back to the default, not to the value found before, so two limits must not be nested.
    // As a destructor it also runs when an ASSERT leaves the test early.
    ~OutputLimit() { OpenWithProcess::outputLimit = OpenWithProcess::defaultOutputLimit; }
};

} // namespace

// A run that reaches the limit is ended and still counts as a success, with a note behind the part
// that was kept. This must hold for a waited run and for a menu run.
TEST(Runner, OutputIsCappedWithALastLine)
{
    EXPECT_EQ(OpenWithProcess::defaultOutputLimit, 64LL * 1024 * 1024);
    OutputLimit limit(1 << 20);
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("f.txt", "x"));

    OpenWithExec exec(file, app("endless", "--ORVH_MODE endless", true, dir.path()));
    ASSERT_EQ(exec.execute(20000), 0);
    EXPECT_TRUE(exec.ow.sProcessOutput.endsWith("\n*** output cut after 1.048.576 bytes ***\n"));
    // The note comes on top of the limit: 1,048,576 bytes of output and 42 bytes of note make
    // 1,048,618. The text is measured as UTF-8 because the limit counts bytes, not characters.
    EXPECT_EQ(exec.ow.sProcessOutput.toUtf8().size(),
              (1 << 20) + QByteArray("\n*** output cut after 1.048.576 bytes ***\n").size());

    Collector collector;
    // Made after execute(), which waits on this very thread and would be counted.
    BlockingWatch gui;
    // The same record on the same file could be answered from the cache, so this run has a name of
    // its own.
    XAppRunner::start_open_with(nullptr, app("endless2", "--ORVH_MODE endless", true, dir.path()),
                                file);
    ASSERT_TRUE(collector.waitForRuns(1));
    EXPECT_TRUE(collector.runs[0].sProcessOutput.endsWith("bytes ***\n"));
    EXPECT_EQ(gui.here(), 0u) << "the GUI thread waited";
}

// Error output beyond the limit is dropped as it comes, while the run goes on: a program that
// floods it holds no more than the limit in memory.
TEST(Runner, ErrorOutputIsCappedAsItComes)
{
    OutputLimit limit(1 << 20);
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("f.txt", "x"));
    const QString flooded = dir.file("flooded");
    // Writes 8,388,608 bytes, eight times the limit, to the error output, then creates the marker
    // file and turns into a sleep. A pipe holds far less than that, so the marker can appear only
    // if reading went on beyond the limit.
    const OpenWith ow = scriptApp(dir, "floods",
                                  "head -c 8388608 /dev/zero | tr '\\0' e >&2\n: > \""
                                      + flooded.toUtf8() + "\"\nexec sleep 60\n");
    OpenWithProcess process(orvFinder::OpenWithCommand::build(ow, file));
    process.startCaptured();
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(flooded); }, 20000));
    // The writer ended once nearly all of it was read: what was read is not held.
    process.setReadChannel(QProcess::StandardError);
    // bytesAvailable() counts the current read channel, which is why the error output was selected
    // first. A reader that left the flood in QProcess's buffer would show up here with several
    // times the limit.
    EXPECT_LT(process.bytesAvailable(), 1 << 20);
    EXPECT_EQ(process.state(), QProcess::Running) << "the run goes on";
    // Taken while the program still runs, so the kept part and its note do not depend on the end
    // of the run.
    const QByteArray kept = process.takeErrorOutput().toUtf8();
    const QByteArray note("\n*** output cut after 1.048.576 bytes ***\n");
    EXPECT_TRUE(kept.endsWith(note));
    EXPECT_EQ(kept.size(), (1 << 20) + note.size());
    EXPECT_EQ(kept.left(1 << 20), QByteArray(1 << 20, 'e'));
    // The sleep would last longer than the 10 seconds allowed below, so the process group is ended
    // first.
    process.killGroup();
    EXPECT_TRUE(process.waitForFinished(10000));
}

// A program that reads its standard input has to meet the end of it instead of waiting for a user.
// If the input stayed open, both runs would use up their 10 seconds.
TEST(Runner, StandardInputIsClosed)
{
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("f.txt", "x"));
    Collector collector;
    XAppRunner::start_open_with(nullptr, app("stdin", "--ORVH_MODE stdin", true, dir.path()), file);
    ASSERT_TRUE(collector.waitForRuns(1, 10000));
    // The report's closing "end" line sets complete, so a report cut short fails here even if it
    // holds some lines.
    EXPECT_TRUE(parse(collector.runs[0].sProcessOutput).complete);
    OpenWithExec exec(file, app("stdin2", "--ORVH_MODE stdin", true, dir.path()));
    EXPECT_EQ(exec.execute(10000), 0);
}

// Covers a crash, a run without output and a program that is missing. A menu run tells of each
// with a single banner handed to the listener, while execute() tells of it with -1.
TEST(Runner, OneReportPerFailedRun)
{
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("f.txt", "x"));
    Collector collector;
    BlockingWatch gui;

    XAppRunner::start_open_with(nullptr, app("crash", "--ORVH_MODE crash", true, dir.path()), file);
    ASSERT_TRUE(collector.waitForRuns(1));
    // waitForRuns returns as soon as the first report is in. The extra 300 ms give a second report
    // for the same crash the time to show up.
    spin(300);
    ASSERT_EQ(collector.runs.size(), 1u);
    EXPECT_TRUE(collector.runs[0].sProcessOutput.contains("*** ERROR: Process crashed\n"));

    XAppRunner::start_open_with(nullptr, app("silent", "--ORVH_MODE silent", true, dir.path()),
                                file);
    ASSERT_TRUE(collector.waitForRuns(2));
    EXPECT_TRUE(collector.runs[1].sProcessOutput.contains("*** ERROR: No Process output\n"));

    // A missing program: one banner (100 ms after the failed start), with output shown or not.
    for (bool output : {true, false}) {
        SCOPED_TRACE(output);
        OpenWith missing = app("missing", "", output, dir.path());
        missing.program = "/nonexistent/orv-program";
        // The collector keeps the earlier reports, so the new one is judged against the count
        // before the start: with 2 reports there, exactly 3 must follow.
        const std::size_t before = collector.runs.size();
        XAppRunner::start_open_with(nullptr, missing, file);
        EXPECT_TRUE(collector.waitForRuns(before + 1, 5000));
        spin(300);
        ASSERT_EQ(collector.runs.size(), before + 1);
        EXPECT_TRUE(collector.runs.back().sProcessOutput.contains("*** ERROR: Failed to Start"));
    }
    EXPECT_EQ(gui.here(), 0u) << "the GUI thread waited";

    // The execute() part comes after the check of the GUI thread, because it waits here by design.
    OpenWithExec crash(file, app("crash2", "--ORVH_MODE crash", true, dir.path()));
    EXPECT_EQ(crash.execute(10000), -1);
    EXPECT_FALSE(QFileInfo::exists(crash.ow.cacheFile)) << "a crashed run's output is not kept";
    OpenWithExec silent(file, app("silent2", "--ORVH_MODE silent", true, dir.path()));
    EXPECT_EQ(silent.execute(10000), -1);
    // The waited run leaves this short text, where the menu run above put a banner with "No
    // Process output".
    EXPECT_EQ(silent.ow.sProcessOutput, "ERROR, OUTPUT EMPTY");
    OpenWith notBackground = app("term", "", true, dir.path());
    // A record for a terminal gives -1 from execute(), although start_open_with does run such
    // records.
    notBackground.flagTerminal = true;
    OpenWithExec refused(file, notBackground);
    EXPECT_EQ(refused.execute(1000), -1);
}

// Without shown output nothing comes back through the runner, so the helper writes its report to a
// file and the test polls for that file.
TEST(Runner, RunsWithoutOutputAreDetached)
{
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("f.txt", "x"));
    const QString report = dir.file("report.txt");
    Collector collector;
    XAppRunner::start_open_with(
        nullptr, app("detached", "--ORVH_MODE stdin --ORVH_REPORT " + report, false, dir.path()),
        file);
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(report); }, 10000));
    const Report r = parse(readText(report));
    EXPECT_EQ(r.args, QStringList {file.absoluteFilePath()});
    EXPECT_EQ(r.cwd, dir.path());
    // The parent would be this process if the program had been started as an ordinary child.
    EXPECT_NE(r.ppid, static_cast<long long>(::getpid())) << "not a child of this program";
    // Silence can be checked only after giving a wrong report some time to arrive.
    spin(200);
    EXPECT_TRUE(collector.runs.empty()) << "nothing is reported for a run without output";
}

// The terminal is the user's $TERMINAL; here the helper stands in for it and reports what it got.
TEST(Runner, TerminalRunsGetTheCommandAsSeparateWords)
{
    orvtest::TestDir dir;
    // The blank in the name shows whether the path stays one word on its way through the terminal.
    const QFileInfo file(dir.createFile("a b.txt", "x"));
    const QByteArray saved = qgetenv("TERMINAL");
    qputenv("TERMINAL", helper().toUtf8());
    for (bool keepOpen : {false, true}) {
        SCOPED_TRACE(keepOpen);
        // Each pass has its own report file; with a shared one, the file left by the first pass
        // would end the second wait at once.
        const QString report = dir.file(keepOpen ? "open.txt" : "closed.txt");
        OpenWith ow = app("term", "--ORVH_REPORT " + report, false, dir.path());
        ow.program = "/usr/bin/less";
        ow.flagTerminal = true;
        ow.flagKeepTerminalOpen = keepOpen;
        XAppRunner::start_open_with(nullptr, ow, file);
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(report); }, 10000));
        QStringList want {"-e"};
        if (keepOpen)
            want << "sh"
                 << "-c"
                 << "\"$@\"; exec \"${SHELL:-sh}\""
                 << "sh";
        // With sh -c, the word behind the script becomes $0 and the rest become "$@". So the
        // second sh only fills $0, and "$@" runs /usr/bin/less with the path as one word, before
        // the script's exec puts a shell in its place and keeps the terminal open.
        want << "/usr/bin/less" << file.absoluteFilePath();
        EXPECT_EQ(parse(readText(report)).args, want);
    }
    // A null value means TERMINAL was not set, an empty one that it was set to nothing. Writing
    // the null value back would turn the first case into the second.
    if (saved.isNull())
        qunsetenv("TERMINAL");
    else
        qputenv("TERMINAL", saved);
}

// The shell is the direct child and the helper a child of that shell. Ending the shell alone would
// leave the helper asleep, so its own process number is what the test follows.
TEST(Runner, TimeOutEndsTheWholeProcessGroup)
{
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("f.txt", "x"));
    const QString pidFile = dir.file("pid");
    OpenWith ow =
        app("sleeper", "--ORVH_MODE sleep --ORVH_MS 20000 --ORVH_PID " + pidFile, true, dir.path());
    ow.program = "sh";
    // Two commands, so the shell stays and the helper is its child.
    ow.arguments = "-c '" + helper() + "; echo done'";

    OpenWithExec exec(file, ow);
    EXPECT_EQ(exec.execute(2500), -1);
    // The message gives whole seconds: 2500 ms is reported as 2.
    EXPECT_EQ(exec.sError, "Timeout 2 seconds reached!\nProgram 'sleeper' couldn't be finished\n");
    const long long child = readText(pidFile).toLongLong();
    // A missing or empty file reads as 0, and kill() with 0 addresses the caller's own process
    // group instead of the helper.
    ASSERT_GT(child, 0);
    // The helper is told to sleep for 20000 ms, so being gone within these 3 seconds cannot be its
    // natural end.
    EXPECT_TRUE(waitFor([child] { return processGone(child); }, 3000));

    // Otherwise the number of the first helper, which is already gone, could pass for the second
    // one.
    QFile::remove(pidFile);
    BlockingWatch gui;
    OpenWithExec async(file, ow);
    // The callback delivers 0 or -1 in these tests, so 1 stands for "not called yet" and the wait
    // can test for a change.
    int result = 1;
    async.execute_async(2500, [&result](int r) { result = r; });
    EXPECT_TRUE(waitFor([&] { return result != 1; }, 10000));
    EXPECT_EQ(result, -1);
    EXPECT_EQ(async.sError, exec.sError);
    const long long child2 = readText(pidFile).toLongLong();
    EXPECT_TRUE(waitFor([child2] { return child2 > 0 && processGone(child2); }, 3000));
    EXPECT_EQ(gui.here(), 0u) << "the GUI thread waited";
}

TEST(Runner, CancelEndsTheRunWithoutACallback)
{
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("f.txt", "x"));
    const QString pidFile = dir.file("pid");
    OpenWith ow = app("cancelled", "--ORVH_MODE sleep --ORVH_MS 20000 --ORVH_PID " + pidFile, true,
                      dir.path());
    // Lives outside the block, so that a callback coming after exec is destroyed would still have
    // a valid variable to set.
    bool called = false;
    {
        OpenWithExec exec(file, ow);
        exec.execute_async(60000, [&called](int) { called = true; });
        // The helper has to be running before cancel() is called; cancelling during the start
        // would not show that the program is ended.
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(pidFile); }, 10000));
        EXPECT_TRUE(exec.is_running());
        exec.cancel();
        EXPECT_FALSE(exec.is_running());
    }
    const long long pid = readText(pidFile).toLongLong();
    EXPECT_TRUE(waitFor([pid] { return processGone(pid); }, 3000));
    // Runs the event loop once more, so that a callback already queued would be delivered before
    // the check.
    spin(100);
    EXPECT_FALSE(called);
}

// The helper adds a line to the count file at each start, so the number of lines tells real runs
// from cached ones. The waited run, the run with a callback and the menu run must share the same
// stored output.
TEST(Runner, CachedOutputIsReusedUntilTheFileChanges)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("f.txt", "x");
    const QString count = dir.file("count");
    const OpenWith ow = app("cached", "--ORVH_COUNT " + count, true, dir.path());

    OpenWithExec first(QFileInfo(path), ow);
    ASSERT_EQ(first.execute(10000), 0);
    EXPECT_FALSE(first.ow.is_cached());
    EXPECT_TRUE(QFileInfo(first.ow.cacheFile).isFile());

    OpenWithExec second(QFileInfo(path), ow);
    ASSERT_EQ(second.execute(10000), 0);
    EXPECT_TRUE(second.ow.is_cached());
    EXPECT_EQ(second.ow.sProcessOutput, first.ow.sProcessOutput);

    BlockingWatch gui;
    int result = 1;
    OpenWithExec third(QFileInfo(path), ow);
    third.execute_async(10000, [&result](int r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result != 1; }, 10000));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(third.ow.sProcessOutput, first.ow.sProcessOutput);

    Collector collector;
    XAppRunner::start_open_with(nullptr, ow, QFileInfo(path));
    ASSERT_TRUE(collector.waitForRuns(1));
    EXPECT_TRUE(collector.runs[0].is_cached());
    EXPECT_EQ(collector.runs[0].sProcessOutput, first.ow.sProcessOutput);
    EXPECT_EQ(countLines(count), 1) << "one start for four runs";

    // The same application without shown output starts every time.
    OpenWith noOutput = ow;
    // Output that is not shown cannot be replaced by stored text: such a run is made for what the
    // program does, so the count goes from 1 to 2.
    noOutput.flagShowOutput = false;
    XAppRunner::start_open_with(nullptr, noOutput, QFileInfo(path));
    EXPECT_TRUE(waitFor([&] { return countLines(count) == 2; }, 10000));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Moves the file's time two hours back and leaves its content alone. An older time must count
    // as a change too, so a test for "newer than the cache" would not do.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-7200),
                              QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(gui.here(), 0u) << "the GUI thread waited";
    // The two cached runs under this watch, one with a callback and one from the menu, each read
    // the file away from the GUI thread.
    EXPECT_GE(gui.everywhere(), 2u) << "the cached output is read on the pool";
    // A new QFileInfo is needed here, as an existing one may have kept the earlier time.
    OpenWithExec touched(QFileInfo(path), ow);
    ASSERT_EQ(touched.execute(10000), 0);
    EXPECT_FALSE(touched.ow.is_cached());
    EXPECT_EQ(countLines(count), 3);
}

// An empty cache file must not pass for the output of a run: the program is started, the log says
// so once, and the file is filled.
TEST(Runner, EmptyCacheFileIsRunAgain)
{
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("f.txt", "x"));
    const QString count = dir.file("count");
    OpenWith ow = app("empty-cache", "--ORVH_COUNT " + count, true, dir.path());
    // The test asks for the cache file name itself, before any run, so it has to put the file into
    // the record first; the name must match the one the run looks up.
    ow.file = file.absoluteFilePath();
    const QString cache = ow.get_cache_file_name();
    ASSERT_TRUE(OutputCache::write(cache, QString()));
    orvtest::LogCapture log;
    OpenWithExec exec(file, ow);
    EXPECT_EQ(exec.execute(10000), 0);
    EXPECT_EQ(log.stop("create once more").size(), 1u);
    EXPECT_EQ(countLines(count), 1);
    EXPECT_FALSE(readText(cache).isEmpty());
}

TEST(Runner, ACachedFailureIsRunAgain)
{
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("f.txt", "x"));
    const QString count = dir.file("count");
    OpenWith ow = app("failed-before", "--ORVH_COUNT " + count, true, dir.path());
    ow.file = file.absoluteFilePath();
    const QString cache = ow.get_cache_file_name();
    // Puts a banner where good output would be. The runner has to recognise the text as a failure,
    // since the cache file itself is in order and not empty.
    ASSERT_TRUE(OutputCache::write(cache, XAppRunner::error_banner(889, ow)));
    Collector collector;
    XAppRunner::start_open_with(nullptr, ow, file);
    ASSERT_TRUE(collector.waitForRuns(1));
    EXPECT_FALSE(collector.runs[0].is_cached());
    EXPECT_FALSE(XAppRunner::is_error_banner(collector.runs[0].sProcessOutput));
    EXPECT_EQ(countLines(count), 1) << "the program ran instead of the stored failure being shown";
}

TEST(OutputCache, PrivateFolderOfTheUser)
{
    // Makes the next folder() call count as the first use again, with its checks and its clearing
    // of old output.
    OutputCache::reset();
    const QString folder = OutputCache::folder();
    ASSERT_FALSE(folder.isEmpty());
    // In Qt's permission flags the last two hex digits are group and others, so 0x0077 covers
    // their read, write and execute bits.
    EXPECT_EQ(QFile::permissions(folder) & 0x0077, QFileDevice::Permissions())
        << "no group or others";
    EXPECT_EQ(QFileInfo(folder).permissions()
                  & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Output of earlier runs goes at first use; other files stay.
    const QString old = folder + "/a.txt-" + QString(32, 'A') + "-" + QString(32, 'B') + ".txt";
    const QString keep = folder + "/notes.txt";
    const QString lower = folder + "/a.txt-" + QString(32, 'a') + "-" + QString(32, 'b') + ".txt";
    for (const QString &p : {old, keep, lower}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    OutputCache::reset();
    ASSERT_EQ(OutputCache::folder(), folder);
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(keep));
    EXPECT_TRUE(QFileInfo::exists(lower));

    // A link in its place: nothing is cached, runs still work.
    orvtest::TestDir elsewhere;
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // The first argument is the target, the second the link. Following the link would put output
    // into a folder someone else chose.
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
    OutputCache::reset();
    orvtest::LogCapture log;
    EXPECT_TRUE(OutputCache::folder().isEmpty());
    EXPECT_EQ(log.stop("OutputCache::folder, <<<").size(), 1u);

    const QFileInfo file(elsewhere.createFile("f.txt", "x"));
    const QString count = elsewhere.file("count");
    const OpenWith ow = app("linked", "--ORVH_COUNT " + count, true, elsewhere.path());
    // Two identical runs: with a working cache the second would not start the program, so a count
    // of 2 proves that nothing was stored.
    for (int i = 0; i < 2; ++i) {
        OpenWithExec exec(file, ow);
        EXPECT_EQ(exec.execute(10000), 0);
        EXPECT_TRUE(exec.ow.cacheFile.isEmpty());
    }
    EXPECT_EQ(countLines(count), 2);
    // The two files are f.txt and count, both made by this test.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files).size(), 2) << "no output landed there";
    // Removes the link and not the folder it points to; the reset then lets later tests get a real
    // cache folder again.
    QFile::remove(folder);
    OutputCache::reset();
}

// However a run with shown output is started, an exit code other than 0 is said with the output
// and the error output beside it, and logged as a WARNING; the report is no output to keep.
TEST(Runner, AnExitCodeIsSaidWithTheOutputAndTheErrorOutput)
{
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("f.txt", "x"));
    const QString count = dir.file("count");
    const OpenWith ow = scriptApp(dir, "fails",
                                  "echo start >> \"" + count.toUtf8()
                                      + "\"\necho \"to stdout\"\necho \"to stderr\" >&2\nexit 3\n");
    const QString head = QString(67, '*') + "\n*** ERROR: exit code 3\n" + QString(67, '*') + "\n";
    const QString beside = "\n*** Output:\nto stdout\n\n*** Error output:\nto stderr\n";
    const struct
    {
        const char *how;
        std::function<QString(OpenWith)> run;
        // The start of the expected log line; a menu run's line goes on with a process number,
        // which cannot be known beforehand.
        std::string warning;
    } ways[] = {
        {"from a menu",
         [&file](const OpenWith &record) {
             Collector collector;
             EXPECT_TRUE(XAppRunner::start_open_with(nullptr, record, file));
             EXPECT_TRUE(collector.waitForRuns(1));
             // EXPECT_TRUE does not stop the lambda, and ASSERT cannot be used where a value is
             // returned, so an empty list is caught before it is indexed.
             return collector.runs.empty() ? QString() : collector.runs[0].sProcessOutput;
         },
         "XAppRunner::start_open_with, '" + ow.program.toStdString() + "', processID:"},
        {"waited for",
         [&file](const OpenWith &record) {
             OpenWithExec exec(file, record);
             EXPECT_EQ(exec.execute(10000), -1);
             EXPECT_FALSE(QFileInfo::exists(exec.ow.cacheFile)) << "a failed run is not kept";
             return exec.ow.sProcessOutput;
         },
         "OpenWithExec::execute, '" + ow.program.toStdString() + "' ended with exit code 3"},
        {"without waiting",
         [&file](const OpenWith &record) {
             OpenWithExec exec(file, record);
             int result = 1;
             exec.execute_async(10000, [&result](int r) { result = r; });
             EXPECT_TRUE(waitFor([&] { return result != 1; }, 10000));
             EXPECT_EQ(result, -1);
             return exec.ow.sProcessOutput;
         },
         "OpenWithExec::execute, '" + ow.program.toStdString() + "' ended with exit code 3"},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        orvtest::LogCapture log;
        const QString shown = way.run(ow);
        log.stop();
        EXPECT_TRUE(shown.startsWith(head)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(beside)) << shown.toStdString();
        const std::vector<std::string> warnings = texts(log.recorder->atLevel(orv::WARNING));
        ASSERT_EQ(warnings.size(), 1u);
        // rfind with position 0 can match only at the start, so 0 means that the line begins with
        // the expected text.
        EXPECT_EQ(warnings[0].rfind(way.warning, 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find("exit code 3"), std::string::npos) << warnings[0];
    }

    // The report a menu run left in the cache file is run again, also by the test button.
    OpenWith cached = ow;
    cached.file = file.absoluteFilePath();
    // Stores a report for exit code 3 as the cached text. If it were shown again, the count would
    // stay as it is; the script has to start once more.
    ASSERT_TRUE(OutputCache::write(cached.get_cache_file_name(),
                                   XAppRunner::exit_report(cached, 3, "old", "old error")));
    const int before = countLines(count);
    OpenWithExec again(file, ow);
    EXPECT_EQ(again.execute(10000), -1);
    EXPECT_FALSE(again.ow.is_cached());
    EXPECT_EQ(countLines(count), before + 1);
}

// A program that does not start says why in the system's words; in a terminal, the reason names
// the terminal that is not there. Only a detached start knows at once that it failed.
TEST(Runner, AFailedStartSaysWhy)
{
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("f.txt", "x"));
    const QString notRunnable = dir.createFile("plain.sh", "#!/bin/sh\necho no\n");
    // An empty folder that serves as the whole PATH, so no terminal program can be found whatever
    // the machine has installed.
    const QString emptyPath = dir.createDir("bin");
    const struct
    {
        const char *name;
        QString program;
        bool output;
        bool terminal;
        bool started; // what start_open_with says at once
        QString reason;
    } rows[] = {
        {"missing, output shown", "/nonexistent/orv-program", true, false, true,
         "execve: No such file or directory"},
        {"missing, detached", "/nonexistent/orv-program", false, false, false,
         "No such file or directory"},
        {"not runnable, detached", notRunnable, false, false, false, "Permission denied"},
        {"in a terminal that is not on the PATH", helper(), true, true, false,
         "The terminal x-terminal-emulator: No such file or directory; TERMINAL names the "
         "terminal program to use"},
    };
    const QByteArray savedPath = qgetenv("PATH");
    const QByteArray savedTerminal = qgetenv("TERMINAL");
    Collector collector;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        OpenWith ow = app(row.name, QString(), row.output, dir.path());
        ow.program = row.program;
        ow.flagTerminal = row.terminal;
        if (row.terminal) {
            qputenv("PATH", emptyPath.toUtf8());
            qunsetenv("TERMINAL");
        }
        const std::size_t before = collector.runs.size();
        EXPECT_EQ(XAppRunner::start_open_with(nullptr, ow, file), row.started);
        // Put back before the wait, so PATH is changed only during the start itself. TERMINAL
        // stays unset until the loop ends, which disturbs no other row because the terminal row is
        // the last.
        qputenv("PATH", savedPath);
        ASSERT_TRUE(collector.waitForRuns(before + 1, 10000));
        const QString shown = collector.runs.back().sProcessOutput;
        EXPECT_TRUE(shown.contains("*** ERROR: Failed to Start")) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("     Reason: <" + row.reason + ">\n")) << shown.toStdString();
    }
    // If TERMINAL was not set before, leaving it unset is already the old state.
    if (!savedTerminal.isNull())
        qputenv("TERMINAL", savedTerminal);

    OpenWith missing = app("missing", QString(), true, dir.path());
    missing.program = "/nonexistent/orv-program";
    OpenWithExec exec(file, missing);
    EXPECT_EQ(exec.execute(10000), -1);
    EXPECT_TRUE(
        exec.ow.sProcessOutput.endsWith("     Reason: <execve: No such file or directory>\n"))
        << exec.ow.sProcessOutput.toStdString();
}
