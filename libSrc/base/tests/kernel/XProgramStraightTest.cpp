/*
 * Starts real child processes through XProgramStraight and checks what reaches them: arguments,
 * environment, working folder and the program found on the search path. The helper writes what it
 * was given into the file named by ORV_REPORT_FILE, which the test reads after the child has
 * ended. Starting does not wait, so a KernelTerminal is made first and its loop runs until the
 * XProcess object is destroyed. The restart replaces the calling process and therefore runs inside
 * a death test.
 */
#include "LogRecorder.h"
#include "TestArgv.h"
#include "TestDir.h"

#include <orv/Kernel.h>
#include <orv/XProcess.h>
#include <orv/XProgramStraight.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString helper = QStringLiteral(ORV_CHILD_HELPER);

// Runs the kernel's main loop until the started child has ended and its object is gone.
bool runUntilGone(orv::KernelTerminal &k, orv::XProcess *process)
{
    // After a failed start nothing would end the loop. The object then stays with the caller,
    // whereas after a true result the pointer is dead.
    if (!process->isRunning())
        return false;
    QObject::connect(process, &QObject::destroyed, &k, [&k] { k.quit(); });
    k.execute();
    return true;
}

QStringList reportOf(const QString &path)
{
    return QString::fromUtf8(orvtest::TestDir::readAll(path)).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(XProgramStraight, ChildGetsListArgumentsWholeValuesAndItsOwnFolder)
{
    orvtest::Argv a({"prog"});
    int argc = a.argc();
    orv::KernelTerminal k(argc, a.argv(), nullptr, false);
    orvtest::TestDir dir;
    const QString work = dir.createDir("work dir");
    const QString report = dir.file("report.txt");
    const QString ownFolder = QDir::currentPath();

    orv::XProgramStraight start;
    orv::CommandLine cmd;
    cmd.setProgram(helper);
    cmd.setCommand("report");
    cmd.setString("name", "two \"quoted\" 'words'");
    // An empty value gives a bare --flag with no argument after it. The report has it before
    // --name, so the order is not that of the set calls.
    cmd.setString("flag", "");
    start.setCmd(cmd);
    orv::XRecord env;
    env.setString("ORV_REPORT_FILE", report);
    env.setString("ORV_REPORT_VAR", "a value with blanks");
    start.setRecEnv(env);
    start.setWorkPath(work);
    EXPECT_TRUE(start.hasValidWorkPath());

    ASSERT_TRUE(runUntilGone(k, start.startProgram()));
    EXPECT_EQ(reportOf(report),
              QStringList({"cwd=" + work, "arg=--flag", "arg=--name", "arg=two \"quoted\" 'words'",
                           "var=a value with blanks"}));
    EXPECT_EQ(QDir::currentPath(), ownFolder) << "this program's folder stays";
}

TEST(XProgramStraight, ProgramNamesAreLookedUpOnTheSearchPath)
{
    orvtest::Argv a({"prog"});
    int argc = a.argc();
    orv::KernelTerminal k(argc, a.argv(), nullptr, false);
    orvtest::TestDir dir;
    const QString first = dir.createDir("first");
    const QString second = dir.createDir("second");
    dir.createDir("first/orvtool"); // a folder of that name is no program
    ASSERT_TRUE(QFile::link(helper, second + "/orvtool"));
    dir.createFile("first/orvtool.sh", "#!/bin/sh\n");
    const QByteArray savedPath = qgetenv("PATH");
    // The empty entry between the two colons must neither end the search nor count as a hit.
    qputenv("PATH", (first + "::" + second).toUtf8());

    orvtest::LogCapture log;
    const QString report = dir.file("report.txt");
    orv::XProgramStraight start;
    orv::CommandLine cmd;
    cmd.setProgram("orvtool");
    cmd.setCommand("report");
    start.setCmd(cmd);
    orv::XRecord env;
    env.setString("ORV_REPORT_FILE", report);
    start.setRecEnv(env);
    start.setWorkPath(dir.file("missing")); // ignored without a message
    EXPECT_FALSE(start.hasValidWorkPath());
    // The result is kept and asserted later, because leaving the test here would skip putting PATH
    // back.
    const bool ran = runUntilGone(k, start.startProgram());

    cmd.setProgram("orvtool.s"); // the name as written, no extension guessed
    start.setCmd(cmd);
    // A failed start still returns an object, not null, and the test has to delete it.
    orv::XProcess *notStarted = start.startProgram();
    EXPECT_FALSE(notStarted->isRunning());
    delete notStarted;
    qputenv("PATH", savedPath);

    const auto lines = log.stop("XProgramStraight::startProgram");
    ASSERT_TRUE(ran);
    // The environment record sets the report file but not ORV_REPORT_VAR, and the helper writes
    // <unset> for that.
    EXPECT_TRUE(reportOf(report).contains("var=<unset>"));
    auto has = [&lines](const std::string &text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(has("XProgramStraight::startProgram, strPath '"
                    + (second + "/orvtool").toStdString() + "'"));
    EXPECT_TRUE(has("XProgramStraight::startProgram, strPath 'orvtool.s'"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string &l) {
        return l.find("XProgramStraight::startProgram, processID cannot start_global:")
            != std::string::npos;
    }));
}

TEST(XProgramStraightDeathTest, RestartReplacesTheProcess)
{
    // The threadsafe style runs the test binary anew for the death test instead of going on in a
    // forked copy of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    orv::XProgramStraight start;
    orv::CommandLine cmd;
    cmd.setProgram("any-name");
    // The restarted test binary reads this as its gtest filter and runs the one named test. The
    // program name set above plays no part in that.
    cmd.setCommand("--gtest_filter=ArgsEnvRestart.RestartedProcess");
    start.setCmd(cmd);
    orv::XRecord env;
    // The 43 has to come back as the exit code, which shows that the environment survived the
    // restart.
    env.setString("ORV_RESTART_MARK", "43");
    start.setRecEnv(env);
    EXPECT_EXIT(start.reStartProgram(), testing::ExitedWithCode(43), "");
}
