/*
 * Checks how an OpenWith template and a file become a program, its arguments, environment and
 * working folder, before anything is started. References such as $(O_PATH) are either filled in
 * directly or, for a shell script, turned into positional parameters whose values travel beside
 * the script. One test runs a real sh to confirm that such values are not read as code.
 */
#include "QtPrinters.h"
#include "TestDir.h"

#include "prog/OpenWith.h"
#include "prog/OpenWithCommand.h"

#include <orv/Replacer.h>

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using orvFinder::OpenWith;
using orvFinder::OpenWithCommand;

TEST(OpenWithCommand, ShellByTheProgramsOwnName)
{
    struct Row
    {
        const char *program;
        bool shell;
    };
    // The last path component decides, after outer blanks are trimmed: /bin/bash is a shell, while
    // /opt/bash/run is judged by run. A reference is not resolved first, so $(SHELL) does not
    // count.
    const Row rows[] = {{"sh", true},
                        {"/bin/bash", true},
                        {" /usr/bin/dash ", true},
                        {"zsh", true},
                        {"ksh", true},
                        {"/home/cmdr/tool", false},
                        {"bash-scripts/x", false},
                        {"$(SHELL)", false},
                        {"/opt/bash/run", false},
                        {"cmd", false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.program);
        EXPECT_EQ(OpenWithCommand::is_shell(r.program), r.shell);
    }
}

TEST(OpenWithCommand, ReferencesBecomePositionalParametersQuotedForTheirPlace)
{
    const orv::Replacer replacer(QFileInfo("/data/a b.txt"));
    struct Row
    {
        const char *script;
        int first;
        const char *expected;
        QStringList values;
        const char *why;
    };
    // The replacement brings its own double quotes unless the reference already stands inside
    // some. In single quotes, where a shell expands nothing, it closes them, adds the quoted
    // parameter and opens them again. Numbering starts at the given first value: with 3, the path
    // becomes ${3} and the folder ${4}.
    const Row rows[] = {
        {"cat $(O_PATH)", 1, "cat \"${1}\"", {"/data/a b.txt"}, "bare"},
        {"cat \"$(O_PATH)\"", 1, "cat \"${1}\"", {"/data/a b.txt"}, "in double quotes"},
        {"cat '$(O_PATH)'", 1, "cat ''\"${1}\"''", {"/data/a b.txt"}, "in single quotes"},
        {"cp $(O_PATH) \"$(O_DIR)/x\"",
         3,
         "cp \"${3}\" \"${4}/x\"",
         {"/data/a b.txt", "/data"},
         "numbered after the words the template passes"},
        {"echo '\"' $(O_FILE)", 1, "echo '\"' \"${1}\"", {"a b.txt"}, "a quote inside quotes"},
        {"echo \\\"$(O_FILE)", 1, "echo \\\"\"${1}\"", {"a b.txt"}, "an escaped quote"},
        {"echo $(date +'%s') $(NO_SUCH_KEY_HERE)",
         1,
         "echo $(date +'%s') $(NO_SUCH_KEY_HERE)",
         {},
         "unknown references stay for the shell"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        QStringList values;
        EXPECT_EQ(OpenWithCommand::to_positional(r.script, replacer, r.first, values), r.expected);
        EXPECT_EQ(values, r.values);
    }
}

// Each quoting a script can use hands the name to the command as one word, unread by the shell.
TEST(OpenWithCommand, RealShellGetsTheNameAsOneWord)
{
    orvtest::TestDir dir;
    const QString name = "x';touch c;'$(touch c)`touch c` \"$HOME\".txt";
    const QString path = dir.createFile(name, "x");
    ASSERT_FALSE(path.isEmpty());
    const orv::Replacer replacer {QFileInfo(path)};
    for (const char *script :
         {"printf %s $(O_PATH)", "printf %s \"$(O_PATH)\"", "printf %s '$(O_PATH)'"}) {
        SCOPED_TRACE(script);
        QStringList values;
        const QString body = OpenWithCommand::to_positional(script, replacer, 1, values);
        QProcess sh;
        // A touch c hidden in the name would create its file here, where the last check looks for
        // it.
        sh.setWorkingDirectory(dir.path());
        // The word after the script becomes $0, so the values start at $1, matching the 1 passed
        // to to_positional().
        sh.start("sh", QStringList {"-c", body, "sh"} + values);
        ASSERT_TRUE(sh.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(sh.readAllStandardOutput()), path);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.file("c")));
}

TEST(OpenWithCommand, EnvironmentKeysComeFromTheTemplateAndTheFolderMustExist)
{
    orvtest::TestDir dir;
    OpenWith ow;
    ow.program = "$(O_DIR)/tool";
    ow.env = "--ORV_NAME $(O_FILE) --ORV_QUOTED \"a b\"";
    ow.working_dir = dir.path();
    // The name looks like another key of the env template. Exactly two variables may result, so
    // the template has to be split into keys before the name is filled in.
    const QFileInfo file(dir.createFile("x --LD_PRELOAD y", "x"));
    OpenWithCommand cmd = OpenWithCommand::build(ow, file);
    EXPECT_EQ(cmd.program, dir.path() + "/tool");
    EXPECT_EQ(cmd.environment.size(), 2u);
    EXPECT_EQ(cmd.environment["ORV_NAME"], "x --LD_PRELOAD y");
    EXPECT_EQ(cmd.environment["ORV_QUOTED"], "a b");
    EXPECT_EQ(cmd.workingDir, dir.path());

    ow.working_dir = dir.file("missing");
    EXPECT_EQ(OpenWithCommand::build(ow, file).workingDir, QDir::homePath());
    ow.working_dir.clear();
    EXPECT_EQ(OpenWithCommand::build(ow, file).workingDir, QDir::homePath());
}

TEST(OpenWithCommand, TerminalGetsTheProgramAsSeparateWords)
{
    OpenWithCommand cmd;
    cmd.program = "/usr/bin/less";
    cmd.arguments = QStringList {"a b", "-N"};
    const QByteArray saved = qgetenv("TERMINAL");
    qputenv("TERMINAL", "my-term");
    EXPECT_EQ(cmd.in_terminal(false).program, "my-term");
    EXPECT_EQ(cmd.in_terminal(false).arguments, (QStringList {"-e", "/usr/bin/less", "a b", "-N"}));
    // The inner sh runs its parameters as one command and then replaces itself with a shell, which
    // keeps the terminal open. The second sh is only $0; "$@" starts at the program and keeps "a
    // b" one word.
    EXPECT_EQ(cmd.in_terminal(true).arguments,
              (QStringList {"-e", "sh", "-c", "\"$@\"; exec \"${SHELL:-sh}\"", "sh",
                            "/usr/bin/less", "a b", "-N"}));
    qunsetenv("TERMINAL");
    EXPECT_EQ(cmd.in_terminal(false).program, "x-terminal-emulator");
    // A null array means the variable was not set before, which differs from set but empty; in
    // that case it stays unset.
    if (!saved.isNull())
        qputenv("TERMINAL", saved);
}
