/*
 * Checks that a terminal starts in the wanted folder, and that a failed start reaches both the log
 * and a message box. A shell script takes the terminal's place and reports through a file named by
 * an environment variable. The outcome comes some time after the call, so the tests wait for that
 * file or for the box.
 */
#include "EventLoopWait.h"
#include "FreshLogger.h"
#include "LogRecorder.h"
#include "NoDesktopOpener.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include "gui/services/Terminal.h"

#include <orv/XBox.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

// A terminal that writes where it runs and what it got into the file ORV_FAKE_TERMINAL_OUT.
QString fakeTerminal(const orvtest::TestDir &dir, const QString &name)
{
    // The report is written under a .tmp name and then renamed, so a reader that waits for the
    // final name cannot find it half written.
    const QString path = dir.createFile(
        "bin/" + name,
        "#!/bin/sh\n{ pwd; echo \"args:$#\"; for a in \"$@\"; do echo \"arg:$a\"; done; } "
        "> \"$ORV_FAKE_TERMINAL_OUT.tmp\"\nmv \"$ORV_FAKE_TERMINAL_OUT.tmp\" "
        "\"$ORV_FAKE_TERMINAL_OUT\"\n");
    // The script is run directly by its path or name, which needs the execute bit.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// What the fake terminal wrote, once it has.
QString report(const QString &out)
{
    orvtest::waitFor([&] { return QFile::exists(out); }, 20000);
    return QString::fromUtf8(orvtest::TestDir::readAll(out));
}

// Restores the process-wide variables in its destructor, which also runs when an ASSERT leaves the
// test early. Each test declares it before changing a variable.
struct Environment
{
    Environment()
        : path(qgetenv("PATH"))
        , terminal(qgetenv("TERMINAL"))
        , hadTerminal(qEnvironmentVariableIsSet("TERMINAL"))
    { }
    ~Environment()
    {
        qputenv("PATH", path);
        if (hadTerminal)
            qputenv("TERMINAL", terminal);
        else
            qunsetenv("TERMINAL");
        qunsetenv("ORV_FAKE_TERMINAL_OUT");
    }
    QByteArray path;
    QByteArray terminal;
    // qgetenv gives an empty array for an unset variable as well as for an empty one; this flag
    // tells them apart, so an unset TERMINAL is unset again.
    bool hadTerminal;
};

} // namespace

TEST(Terminal, OpensInTheFolderWithNoPathInTheCommand)
{
    Environment keep;
    orvtest::TestDir dir;
    const QString fake = fakeTerminal(dir, "my-terminal");
    fakeTerminal(dir, "x-terminal-emulator");
    // The test's bin comes first, so its x-terminal-emulator wins over an installed one. The old
    // PATH stays behind it because the script itself needs mv.
    qputenv("PATH", (dir.file("bin") + ":" + QString::fromLocal8Bit(keep.path)).toLocal8Bit());
    // Names a shell would read as commands, blanks, separators and a leading dash.
    const char *folders[] = {"plain", "with blanks", "a&b;c", "$(touch pwned)", "-rf `x`"};
    int n = 0;
    for (const char *name : folders) {
        SCOPED_TRACE(name);
        const QString folder = dir.createDir(QStringLiteral("f/") + QString::fromUtf8(name));
        for (bool viaVariable : {true, false}) {
            SCOPED_TRACE(viaVariable);
            if (viaVariable)
                qputenv("TERMINAL", fake.toLocal8Bit());
            else
                qunsetenv("TERMINAL");
            // Five folders times two ways give out0 to out9. A fresh name for each run keeps an
            // earlier report from ending the wait.
            const QString out = dir.file(QStringLiteral("out%1").arg(n++));
            qputenv("ORV_FAKE_TERMINAL_OUT", out.toLocal8Bit());
            // A file in the folder opens the terminal in the folder too.
            const QString file = dir.createFile(QStringLiteral("f/%1/file.txt").arg(name));
            Terminal::open_here(QFileInfo(viaVariable ? folder : file));
            // The first line is the script's working directory; args:0 shows that the folder was
            // not passed as an argument.
            EXPECT_EQ(report(out), folder + "\nargs:0\n");
        }
    }
    // A shell that expanded $(touch pwned) would leave this file in the directory it ran in.
    EXPECT_FALSE(QFile::exists(dir.file("pwned")));
    EXPECT_FALSE(QFile::exists(dir.file("f/pwned")));
    orvtest::spin(50); // the process objects go once their ends are handled
}

TEST(Terminal, AProgramThatCannotStartIsLoggedAndSaid)
{
    Environment keep;
    orvtest::TestDir dir;
    struct Row
    {
        const char *name;
        QString terminal; // TERMINAL, or empty for none
        QString program; // what the box names
        QString hint; // "" or the word on TERMINAL
    };
    const QString chosen = dir.file("no-such-terminal");
    const QString hint = "; TERMINAL names the terminal program to use";
    const std::vector<Row> rows = {
        {"the one TERMINAL names", chosen, chosen, ""},
        {"the desktop's, not on the PATH", "", "x-terminal-emulator", hint},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const orvtest::NoDesktopOpener none;
        if (!row.terminal.isEmpty())
            qputenv("TERMINAL", row.terminal.toLocal8Bit());
        // Clears the previous row's box as well; otherwise the wait below would end at once on the
        // old one. The answer has to be queued before the call that brings up the box.
        orv::XBox::clearAnswers();
        orv::XBox::queueAnswer(orv::XBoxAnswer::ok());
        orvtest::LogCapture capture;
        open_terminal_windows(dir.path());
        ASSERT_TRUE(orvtest::waitFor([] { return !orv::XBox::scriptedBoxes().isEmpty(); }, 20000));
        const std::vector<std::string> logged =
            capture.stop(QStringLiteral("open_terminal_windows, "));
        bool cannot = false;
        // rfind with position 0 matches only at the start of the line, so this is a prefix test.
        for (const std::string &l : logged)
            cannot =
                cannot || l.rfind("open_terminal_windows, processID cannot start_global:", 0) == 0;
        EXPECT_TRUE(cannot);
        ASSERT_EQ(orv::XBox::scriptedBoxes().size(), 1);
        const QString box = orv::XBox::scriptedBoxes().front();
        EXPECT_TRUE(box.startsWith("Not started: These could not be started:\n\nThe terminal "
                                   + row.program + " in " + dir.path() + "\n    "))
            << box.toStdString();
        EXPECT_TRUE(box.contains("No such file or directory")) << box.toStdString();
        // Compares two truths: the box must end with the hint in the row without TERMINAL, and
        // must not in the row that sets it.
        EXPECT_EQ(box.endsWith(hint + "\n"), !row.hint.isEmpty()) << box.toStdString();
    }
    orv::XBox::clearAnswers();
}
