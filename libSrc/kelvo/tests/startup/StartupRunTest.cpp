// The test program started as a user starts it: exit codes, what it prints, what it leaves in the
// configuration folder.
#include "StartupRun.h"
#include "QtPrinters.h"
#include "Unprivileged.h"
#include "XmlRead.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

#include <gtest/gtest.h>

using orvtest::ProgramRun;
using orvtest::StartupProgram;
using orvtest::TestDir;

namespace {

// The whole line with its newline: a start without any display must print exactly this and nothing
// else on standard error.
const QString noDisplay = QStringLiteral(
    "kelvo_startup_program: no display (DISPLAY/WAYLAND_DISPLAY unset); start it on a graphical "
    "desktop or with QT_QPA_PLATFORM=offscreen\n");

// The platform variable goes too, because StartupProgram sets it to offscreen, which needs no
// display. Call it before run().
void withoutDisplay(StartupProgram &p)
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        p.env.remove(QLatin1String(name));
}

// Backups lie beside the file and carry its full name, then .bak- and a suffix. The list is empty
// when there is none. The name serves as a wildcard pattern, so it must not hold characters such
// as * or [.
QStringList backupsOf(const QString &file)
{
    const QFileInfo fi(file);
    return fi.absoluteDir().entryList({fi.fileName() + QStringLiteral(".bak-*")}, QDir::Files);
}

// The text for failure messages. Besides the program's own codes it can show -1 for a run that did
// not start or end in time, and -2 for a crash.
std::string show(const ProgramRun &r)
{
    return "exit " + std::to_string(r.code) + "\n--- out\n" + r.out.toStdString() + "--- err\n"
        + r.err.toStdString();
}

} // namespace

TEST(StartupRun, HelpInAnyCaseEndsWithTwentyWithOrWithoutDisplay)
{
    for (const bool display : {false, true}) {
        // Three spellings, the last one behind a command, each with and without a display: six
        // starts, each in a fresh home.
        for (const QStringList &args : {QStringList {"--HELP"}, QStringList {"--help"},
                                        QStringList {"gui.three", "--HeLp"}}) {
            SCOPED_TRACE((display ? "offscreen " : "no display ") + args.join(' ').toStdString());
            StartupProgram p;
            if (!display)
                withoutDisplay(p);
            const ProgramRun r = p.run(args);
            EXPECT_EQ(r.code, 20) << show(r);
            EXPECT_TRUE(r.out.contains("XRuntime - based on Orvane Engine")) << show(r);
            EXPECT_TRUE(r.out.contains("main method: app")) << show(r);
            // Offscreen nobody can read a box: it is printed.
            EXPECT_EQ(r.out.contains("XBox::info, 'Help Parameter'"), display) << show(r);
        }
    }
}

TEST(StartupRun, WithoutADisplayOneLineAndExitCodeOne)
{
    StartupProgram p;
    withoutDisplay(p);
    ProgramRun r = p.run({});
    EXPECT_EQ(r.code, 1) << show(r);
    EXPECT_EQ(r.err, noDisplay);
    // The home is new, so a file here could only come from this start.
    EXPECT_FALSE(QFileInfo::exists(p.configFile())) << "nothing written for a start that fails";

    // A display that names no server: Qt's platform plugin gives up, the same line says so.
    p.env.insert("QT_QPA_PLATFORM", "xcb");
    p.env.insert("DISPLAY", ":97531");
    r = p.run({"gui.widget"});
    EXPECT_EQ(r.code, 1) << show(r);
    // Only the end is compared, as Qt writes messages of its own first.
    EXPECT_TRUE(r.err.endsWith(noDisplay)) << show(r);
}

TEST(StartupRun, AGoodEndWritesTheConfiguration)
{
    StartupProgram p;
    // An ordinary start runs the main program whatever the command says.
    const ProgramRun r = p.run({"gui.three"});
    // The program gui.three ends with 3, so the 0 shows that the main program ran in its place.
    ASSERT_EQ(r.code, 0) << show(r);
    EXPECT_FALSE(r.out.contains("Log Error Messages")) << "no report after a good end";
    const QByteArray bytes = TestDir::readAll(p.configFile());
    EXPECT_TRUE(bytes.contains("Basic Configuration of Orvane Engine / kelvo_startup_program"))
        << bytes.left(300).toStdString();
    const orvtest::XmlElement root = orvtest::readXml(bytes);
    ASSERT_EQ(root.name, "OrvaneEngine");
    EXPECT_EQ(root.attr("name"), "Riziz");
    // A comma would mean that the number was written in the format of the user's locale.
    EXPECT_FALSE(root.attr("version").contains(',')) << "numbers stay locale-free";
    const orvtest::XmlElement *app = root.child("kelvo_startup_program");
    // ASSERT rather than EXPECT, since the pointer is used next and is null when the element is
    // missing.
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->attr("ORVDEBUG_EVENT"), "false");
    EXPECT_EQ(app->attr("ORVDEBUG_DRAW_LAYOUT"), "false");
    EXPECT_TRUE(app->attributes.hasAttribute("ORVSTYLE"));
    const orvtest::XmlElement *cache = app->child("Cache");
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->attr("sizeMB"), "1300");
    EXPECT_EQ(cache->attr("enabled"), "true");
    const orvtest::XmlElement *tools = app->child("Testing");
    ASSERT_NE(tools, nullptr) << "the log window's settings are kept below the tools node";
    EXPECT_TRUE(QFileInfo(p.home.file("cache/orvaneEngine/kelvo_startup_program")).isDir());
    // There was no earlier file that had to be set aside.
    EXPECT_TRUE(backupsOf(p.configFile()).isEmpty());
}

TEST(StartupRun, AFailedEndLeavesTheFileAsItWasAndPrintsTheReport)
{
    StartupProgram p;
    // An ordinary start that ends well writes the file which the failing one must leave alone.
    ASSERT_EQ(p.run({}).code, 0);
    const QByteArray before = TestDir::readAll(p.configFile());
    // With this variable the command named is really run, so gui.three ends with 3 and not with
    // the 0 of the main program.
    p.env.insert("ORVTESTING", "1");
    const ProgramRun r = p.run({"gui.three", "--key", "value"});
    EXPECT_EQ(r.code, 3) << show(r);
    EXPECT_EQ(TestDir::readAll(p.configFile()), before) << "byte for byte";
    for (const char *part :
         {"Program:", "Command:gui.three", "Parameter:\n  --key value",
          "Log Messages:", "Log Error Messages - Error Code:3 - mathematical problem",
          "EXIT_ORV_ERROR 3 - 'mathematical problem'"}) {
        EXPECT_TRUE(r.out.contains(part)) << part << "\n" << show(r);
    }
}

TEST(StartupRun, TheShowStateSettingDecidesOnTheReport)
{
    // The exit code alone does not decide: gui.three ends with 3 in three rows, with a report for
    // 7 and -1 and none for 2. The app ends with 0 and is reported for 1, but not for a value that
    // is no number.
    const struct
    {
        const char *value;
        const char *command;
        bool report;
    } rows[] = {
        {"1", "app", true},    {"2", "gui.three", false}, {"7", "gui.three", true},
        {"abc", "app", false}, {"-1", "gui.three", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.value) + " " + row.command);
        StartupProgram p;
        p.env.insert("ORVTESTING", "1");
        p.env.insert("orvShowState", row.value);
        const ProgramRun r = p.run({row.command});
        // The command line of the report stands for the report as a whole.
        EXPECT_EQ(r.out.contains("Command:"), row.report) << show(r);
    }
}

TEST(StartupRun, DamagedAndForeignFilesAreReplacedBesideTheirBackups)
{
    StartupProgram p;
    // Cut off inside a tag, so it is not well-formed XML. The notes below are well-formed but have
    // another root element.
    const QByteArray damaged = "<OrvaneEngine name=\"Riziz\"><kelvo_startup_program";
    p.home.createFile("data/orvaneEngine/kelvo_startup_program/kelvo_startup_program-config.xml",
                      damaged);
    const QByteArray notes = "<notes><n>keep me</n></notes>\n";
    const QString foreign = p.home.createFile("notes.xml", notes);

    // The first argument is the command; keys follow it.
    const ProgramRun r = p.run({"app", "--cfg", foreign});
    ASSERT_EQ(r.code, 0) << show(r);
    // The default file is replaced as well, although the start names another one with --cfg.
    for (const auto &[file, bytes] :
         {std::pair {p.configFile(), damaged}, std::pair {foreign, notes}}) {
        SCOPED_TRACE(file.toStdString());
        const QStringList backups = backupsOf(file);
        // Must be ASSERT: front() of an empty list is not allowed.
        ASSERT_EQ(backups.size(), 1);
        EXPECT_EQ(TestDir::readAll(QFileInfo(file).absoluteDir().filePath(backups.front())), bytes)
            << "the user's bytes";
        // The new file at the old place reads as a configuration again.
        EXPECT_EQ(orvtest::readXml(TestDir::readAll(file)).attr("name"), "Riziz");
    }
}

TEST(StartupRun, UnregisteredCommandsWithTestingListThePrograms)
{
    // An empty command is treated like an unknown one.
    for (const char *command : {"no-such", ""}) {
        SCOPED_TRACE(command);
        StartupProgram p;
        p.env.insert("ORVTESTING", "1");
        const ProgramRun r = p.run({command});
        EXPECT_EQ(r.code, 1) << show(r);
        // The number counts the programs registered in StartupProgram.cpp; adding one there
        // changes it here.
        EXPECT_TRUE(r.out.contains("all   tests:4")) << show(r);
        EXPECT_FALSE(r.out.contains("XBox::warn")) << "no box while testing";
    }
}

TEST(StartupRun, ACopyWithDotsInItsNameStarts)
{
    StartupProgram p;
    const QString copy = p.home.file("my.prog-1.2");
    // QFile::copy takes the permissions along, so the copy can be executed.
    ASSERT_TRUE(QFile::copy(ORV_STARTUP_PROGRAM, copy));
    const ProgramRun r = p.run({}, copy);
    EXPECT_EQ(r.code, 0) << show(r);
    // The settings go by the part of the name before the first dot: my.prog-1.2 becomes my, with
    // the file my/my-config.xml and an element of that name.
    EXPECT_NE(orvtest::readXml(TestDir::readAll(p.configFile("my"))).child("my"), nullptr);
}

TEST(StartupRun, UnattendedRunsCloseTheirDialogsAndWindows)
{
    StartupProgram p;
    p.env.insert("ORVTESTING", "1");
    p.env.insert("ORV_CLOSE_AFTER_MS", "300");
    // The key wait switches off the window's own timer and modal puts a dialog over it. Unless the
    // run closes both, it lasts until run() gives up after 60 seconds and answers -1.
    const ProgramRun r = p.run({"gui.widget", "--wait", "1", "--modal", "1"});
    EXPECT_EQ(r.code, 0) << show(r);
    EXPECT_TRUE(r.out.contains("rejecting dialog 'startup dialog'")) << show(r);
    EXPECT_TRUE(r.out.contains("closing window 'startup widget' 320x200")) << show(r);
}

namespace {

// reason: the system's words for why the folder cannot be made.
void expectDataFolderRefused(const ProgramRun &r, const QString &reason)
{
    EXPECT_EQ(r.code, 1) << show(r);
    EXPECT_TRUE(r.out.contains("XRuntime::get_config_file, problems creating <<<")) << show(r);
    // Said on the screen (the box is printed where nobody can read one) and on standard error.
    EXPECT_TRUE(r.out.contains("XBox::warn, 'Cannot start'")) << show(r);
    EXPECT_TRUE(r.out.contains("The program's data folder cannot be made")) << show(r);
    EXPECT_TRUE(r.err.contains("The program's data folder cannot be made")) << show(r);
    // The system's reason is looked for on standard error alone.
    EXPECT_TRUE(r.err.contains(reason)) << show(r);
}

// A parent folder the user may not write: in a child process without root (root writes
// anywhere), whose program inherits the user.
void lockedParentCase()
{
    // The caller expects exit code 0, so a child that cannot give up root fails the test instead
    // of passing unchecked.
    if (!orvtest::dropRootRights())
        std::exit(2);
    {
        // The inner block ends before std::exit, which does not destroy local objects; the
        // temporary home would otherwise never see its destructor.
        StartupProgram p;
        const QString parent = p.home.createDir("locked");
        // Mode 555: the folder can be listed and entered, but nothing can be made in it. If this
        // ASSERT fails, the function returns without an exit, which the death test counts as a
        // failure.
        ASSERT_TRUE(QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner
                                                      | QFile::ReadGroup | QFile::ExeGroup
                                                      | QFile::ReadOther | QFile::ExeOther));
        p.env.insert("XDG_DATA_HOME", parent);
        expectDataFolderRefused(p.run({}), QStringLiteral("Permission denied"));
        EXPECT_TRUE(QDir(parent).isEmpty()) << "nothing was made";
        // Gives the owner the write permission back before the temporary home is destroyed.
        QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Failed checks in this child process do not reach the parent's results, so the exit code
    // carries them over.
    std::exit(testing::Test::HasFailure() ? 1 : 0);
}

} // namespace

TEST(StartupRun, AConfigurationFolderThatCannotBeMadeEndsTheStart)
{
    StartupProgram p;
    // A plain file where the data folder's parent should be.
    p.env.insert("XDG_DATA_HOME", p.home.createFile("plain-file"));
    // A folder cannot be made below a plain file, not even by root, so this case needs no child
    // process, unlike the next one.
    expectDataFolderRefused(p.run({}), QStringLiteral("Not a directory"));
}

TEST(StartupRunDeathTest, AParentFolderInMode555EndsTheStart)
{
    // In this style the child starts the test binary anew and runs just this test, instead of
    // going on from a fork of the present process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty pattern accepts any output; only the exit code counts.
    EXPECT_EXIT(lockedParentCase(), testing::ExitedWithCode(0), "");
}

TEST(StartupRun, WithoutAnyHomeFolderTheStartEndsAndSaysWhy)
{
    StartupProgram p;
    // StartupProgram points the user folders to a temporary home; without these variables no place
    // for them is left.
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        p.env.remove(QLatin1String(name));
    const ProgramRun r = p.run({});
    EXPECT_EQ(r.code, 1) << show(r);
    EXPECT_TRUE(r.out.contains("XBox::warn, 'Cannot start'")) << show(r);
    EXPECT_TRUE(r.err.contains("No home folder: HOME and XDG_DATA_HOME are unset")) << show(r);
}

TEST(StartupRun, TheScaleFactorOfTheConfigurationDoesNotReachLaterPrograms)
{
    // The cast gives both list entries the same type. The null pointer stands for a user who has
    // not set the variable.
    for (const char *user : {"2", static_cast<const char *>(nullptr)}) {
        SCOPED_TRACE(user ? user : "(unset)");
        StartupProgram p;
        p.env.insert("ORVTESTING", "1");
        if (user)
            p.env.insert("QT_SCALE_FACTOR", user);
        const ProgramRun r = p.run({"gui.scale"});
        EXPECT_EQ(r.code, 0) << show(r);
        // With a user value of 2 the program itself still runs at 1, while programs started from
        // it inherit the 2. If nothing was set, nothing may be inherited.
        const QString expected =
            QStringLiteral("scale in force: 1, inherited: %1").arg(user ? user : "(unset)");
        EXPECT_TRUE(r.out.contains(expected)) << show(r);
    }
}

TEST(StartupRun, TheConsoleRunShowsNoWindowAndSaysTheResult)
{
    StartupProgram p;
    p.env.insert("CONSOLEONLY", "1");
    ProgramRun r = p.run({"--HELP"});
    EXPECT_EQ(r.code, 20) << show(r);
    EXPECT_TRUE(r.out.contains("XRuntime - based on Orvane Engine")) << show(r);
    EXPECT_FALSE(r.out.contains("XBox::info")) << "on the console, not in a box";

    // CONSOLEONLY is still set from the first start, so this run has both variables.
    p.env.insert("ORVTESTING", "1");
    r = p.run({"gui.three"});
    EXPECT_EQ(r.code, 3) << show(r);
    EXPECT_TRUE(r.out.contains("*** 'gui.three', result:3, executed in")) << show(r);
    EXPECT_TRUE(r.out.contains("EXIT_ORV_ERROR 3 - 'mathematical problem'")) << show(r);
}

TEST(StartupRun, TheFontScaleOfTheConfigurationScalesTheNextStart)
{
    StartupProgram p;
    ASSERT_EQ(p.run({}).code, 0);
    QByteArray bytes = TestDir::readAll(p.configFile());
    // Without this check a changed default would make the replacement do nothing, and the failure
    // would show only at the end.
    ASSERT_TRUE(bytes.contains("fontScale=\"100\""));
    bytes.replace("fontScale=\"100\"", "fontScale=\"175\"");
    p.home.createFile("data/orvaneEngine/kelvo_startup_program/kelvo_startup_program-config.xml",
                      bytes);
    p.env.insert("ORVTESTING", "1");
    const ProgramRun r = p.run({"gui.scale"});
    // 175 percent gives 1.75. The factor holds for this program alone and is not put where later
    // programs would inherit it.
    EXPECT_TRUE(r.out.contains("scale in force: 1.75, inherited: (unset)")) << show(r);
}

TEST(StartupRun, TheTestWindowComesBackWhereItWasLeft)
{
    StartupProgram p;
    const ProgramRun first = p.run({"app", "--window", "1", "--bounds", "120,130,360,240"});
    ASSERT_EQ(first.code, 0) << show(first);
    // The program prints its place before it applies --bounds, so the first start still shows the
    // built-in values.
    EXPECT_TRUE(first.out.contains("test window 'app' at 50,50,400,300")) << show(first);
    // The bounds are kept four levels below the root: the program, Testing, the name of the test
    // program, then Window. Each step is asserted, because the next one uses the pointer.
    const orvtest::XmlElement root = orvtest::readXml(TestDir::readAll(p.configFile()));
    const orvtest::XmlElement *program = root.child("kelvo_startup_program");
    ASSERT_NE(program, nullptr);
    const orvtest::XmlElement *testing = program->child("Testing");
    ASSERT_NE(testing, nullptr);
    const orvtest::XmlElement *app = testing->child("app");
    ASSERT_NE(app, nullptr);
    const orvtest::XmlElement *window = app->child("Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->attr("bounds"), "120,130,360,240");
    EXPECT_EQ(window->attr("fullScreen"), "false");

    // No --bounds this time. The program asks for 50,50,400,300 again, so the other numbers can
    // only come from the file.
    const ProgramRun second = p.run({"app", "--window", "1"});
    ASSERT_EQ(second.code, 0) << show(second);
    EXPECT_TRUE(second.out.contains("test window 'app' at 120,130,360,240")) << show(second);
}

TEST(StartupRun, AHomeWithADollarAndQuotesKeepsItsSettings)
{
    StartupProgram p;
    // Shells and templates give these characters a meaning; on disk they are plain names.
    const QString home = p.home.createDir("user$1 it's \"q\"");
    p.env.insert("HOME", home);
    p.env.insert("XDG_DATA_HOME", home + "/data");
    p.env.insert("XDG_CONFIG_HOME", home + "/config");
    // Written out because configFile() looks in the temporary home itself, not in the folder that
    // HOME now names.
    const QString config = home + "/data/orvaneEngine/kelvo_startup_program/"
                                  "kelvo_startup_program-config.xml";
    const ProgramRun first = p.run({"app", "--window", "1", "--bounds", "120,130,360,240"});
    ASSERT_EQ(first.code, 0) << show(first);
    ASSERT_TRUE(QFileInfo(config).isFile()) << show(first);

    const ProgramRun second = p.run({"app", "--window", "1"});
    ASSERT_EQ(second.code, 0) << show(second);
    // The same place again proves that the second start found and read the file of the first.
    EXPECT_TRUE(second.out.contains("test window 'app' at 120,130,360,240")) << show(second);
    EXPECT_TRUE(backupsOf(config).isEmpty()) << "the file was read, never set aside";
}
