/*
 * Plays the start and end of a program on configuration files: readConfig loads the tree or makes
 * a default one, and saveConfigTree writes it back. A usable file of the engine's own is read as
 * it is; others are moved aside to a backup before a default tree takes their place, and a file
 * that cannot be moved is not written. The program name has to be set before reading, since the
 * path and the program's node depend on it. That name and the variable ORV_NEW_CONFIG belong to
 * the whole process, so the tests set or clear them as needed.
 */
#include "KernelFixture.h"
#include "QtPrinters.h"
#include "TestDir.h"
#include "Unprivileged.h"

#include <orv/FileTools.h>
#include <orv/KelvoTesting.h>
#include <orv/OrvaneEngine.h>
#include <orv/Replacer.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <sys/stat.h>

using orv::KelvoTesting;
using orv::OrvaneEngine;
using orvtest::KernelRun;
using orvtest::readXml;
using orvtest::TestDir;
using orvtest::XmlElement;

namespace {

// Stands for the start of a program. The tree comes as a raw pointer that the caller owns, and the
// unique_ptr deletes it at the end of a test.
std::unique_ptr<OrvaneEngine> readConfig(const QString &file)
{
    return std::unique_ptr<OrvaneEngine>(KelvoTesting::getCreateNodeConfig(file, QString()));
}

// Lists the backups beside the file by the pattern name.bak-*, sorted by name. The configuration
// itself does not match.
QStringList backupsOf(const QString &file)
{
    const QFileInfo fi(file);
    return fi.absoluteDir().entryList({fi.fileName() + QStringLiteral(".bak-*")}, QDir::Files,
                                      QDir::Name);
}

// The font scale of 150 differs from the default of 100, so a test can tell whether this file was
// read or a default tree took its place.
const char *const ours = "<?xml version=\"1.0\"?>\n<OrvaneEngine name=\"Riziz\" fontScale=\"150\">"
                         "<cfgtest ORVSTYLE=\"dark\"/></OrvaneEngine>\n";

} // namespace

TEST(ConfigurationFile, FirstStartWritesTheDefaultTreeAndTheNextStartReadsIt)
{
    // Only cfgtest is left of this name: the folder goes, and so does the .prog-1.2 behind it.
    orv::set_application_name("/opt/bin/cfgtest.prog-1.2");
    KernelRun run({"cfgtest.prog-1.2"});
    EXPECT_EQ(QCoreApplication::applicationName(), "cfgtest")
        << "the program node is looked up by the name it was created with";

    const QString file = KelvoTesting::getAppConfigPath();
    EXPECT_EQ(file,
              qEnvironmentVariable("XDG_DATA_HOME")
                  + QStringLiteral("/orvaneEngine/cfgtest/cfgtest-config.xml"));
    testing::internal::CaptureStdout();
    const std::unique_ptr<OrvaneEngine> first = readConfig(file);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a first start prints nothing";
    ASSERT_TRUE(first);

    // The written file is read with the tests' own XML reader, so an error that the engine makes
    // alike in writing and reading cannot hide.
    const XmlElement root = readXml(TestDir::readAll(file));
    EXPECT_EQ(root.name, "OrvaneEngine");
    EXPECT_EQ(root.attr("name"), "Riziz");
    EXPECT_EQ(root.attr("fontScale"), "100");
    // The size checks are assertions because the lines after them index into the list.
    ASSERT_EQ(root.children.size(), 1u);
    const XmlElement &app = root.children[0];
    EXPECT_EQ(app.name, "cfgtest");
    ASSERT_EQ(app.children.size(), 3u);
    EXPECT_EQ(app.children[0].name, "MonoFontEverywhere");
    EXPECT_EQ(app.children[0].attr("monoFont"), "widget Code Pro");
    EXPECT_EQ(app.children[0].attr("size"), "10");
    const XmlElement &logger = app.children[1];
    EXPECT_EQ(logger.name, "Logger");
    EXPECT_EQ(logger.attr("BitMask"), "8190");
    // child() is followed as a pointer further down, so a missing appender must end the test here.
    ASSERT_TRUE(logger.child("AppenderTerminal"));
    ASSERT_TRUE(logger.child("AppenderFile"));
    EXPECT_EQ(logger.child("AppenderFile")->attr("dir"), QFileInfo(file).absolutePath())
        << "the log lies beside the configuration";
    EXPECT_EQ(logger.child("AppenderFile")->attr("file"), "log-cfgtest.txt");
    const XmlElement &actions = app.children[2];
    EXPECT_EQ(actions.name, "ActionsGlobal");
    // The actions are written sorted by name and compared by position, so a new action has to be
    // entered here at its sorted place.
    const std::vector<std::pair<QString, QString>> expected = {
        {"orv.tools.log.clear", "Ctrl+Alt+C"},
        {"orv.tools.log.console", "Ctrl+K"},
        {"orv.tools.log.line.debug", "Ctrl+D"},
        {"orv.tools.log.line.info", "Ctrl+I"},
        {"orv.tools.log.window.pause", "Ctrl+Space"},
        {"orv.tools.log.window.toggle", "Ctrl+L"},
        {"orv.tools.stats", "Ctrl+P"},
        {"orv.win.about", "Alt+A"},
        {"orv.win.close", "Esc"},
        {"orv.win.debug", "Ctrl+Shift+D"},
        {"orv.win.fullScreen.toggle", "Ctrl+Shift+F"},
        {"orv.win.help", "F1"},
        {"orv.win.panel.drawLines", "Ctrl+Alt+P"},
    };
    ASSERT_EQ(actions.children.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        EXPECT_EQ(actions.children[i].name, "Action");
        EXPECT_EQ(actions.children[i].attr("name"), expected[i].first);
        EXPECT_EQ(actions.children[i].attr("keySequence"), expected[i].second);
    }

    // The tree knows its file on the first run too, so files kept beside it land there.
    run.kernel.setNodeApp(first->query(QStringLiteral("cfgtest")));
    // The static function has no file of its own to go by; it takes the folder from the node
    // handed to the kernel on the line before.
    EXPECT_EQ(OrvaneEngine::get_absolute_dir().absolutePath(), QFileInfo(file).absolutePath());

    // Kept to show that the second start leaves the file as it is, byte for byte.
    const QByteArray written = TestDir::readAll(file);
    const std::unique_ptr<OrvaneEngine> second = readConfig(file);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getFile(), file);
    EXPECT_TRUE(backupsOf(file).isEmpty()) << "a configuration of ours is read, not replaced";
    EXPECT_EQ(TestDir::readAll(file), written);
    // The node belongs to the first tree, which is destroyed before run because it was declared
    // later. Without the reset the kernel would hold a pointer to a deleted node.
    run.kernel.setNodeApp(nullptr);
}

TEST(ConfigurationFile, ReplacedFilesAreMovedAsideWithTheirBytes)
{
    orv::set_application_name("cfgtest");
    struct Case
    {
        const char *what;
        QByteArray contents;
        const char *newConfigEnv; // null: unset
        bool replaced;
        const char *starLine; // the line that tells why, or null for none
    };
    // The binary row states its length of 7, as its first byte is zero and a plain C string would
    // end there. The name in quotes is the root's name attribute, or nothing when the file could
    // not be parsed. Replacement does not hang on that name alone: the row with our name on
    // another element is moved aside too. Only "1" asks for a replacement; "yes" does not.
    const Case cases[] = {
        {"unparsable", "<OrvaneEngine name=\"Riziz\"><cfgtest>", nullptr, true,
         "****** OLD Congiguration '' "},
        {"binary", QByteArray("\x00\x01\xfe\xff<\x00>", 7), nullptr, true,
         "****** OLD Congiguration '' "},
        {"empty", "", nullptr, true, "****** OLD Congiguration '' "},
        {"foreign root", "<Notes name=\"shopping\"><item/></Notes>", nullptr, true,
         "****** OLD Congiguration 'shopping' "},
        {"our name on another element", "<Config name=\"Riziz\"/>", nullptr, true,
         "****** OLD Congiguration 'Riziz' "},
        {"replacement asked", ours, "1", true, "****** Congiguration 'Riziz' overwrite"},
        {"replacement asked with a word that is no yes", ours, "yes", false, nullptr},
        {"initial state asked",
         "<OrvaneEngine name=\"Riziz\" initialState=\"true\"><cfgtest/></OrvaneEngine>", nullptr,
         true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        const QString file = dir.createFile(QStringLiteral("cfg/cfgtest-config.xml"), c.contents);
        // The variable is set or cleared in each round, because the row with "yes" does not check
        // that it is gone afterwards.
        if (c.newConfigEnv)
            qputenv("ORV_NEW_CONFIG", c.newConfigEnv);
        else
            qunsetenv("ORV_NEW_CONFIG");

        testing::internal::CaptureStdout();
        const std::unique_ptr<OrvaneEngine> tree = readConfig(file);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->getFile(), file);

        const QStringList backups = backupsOf(file);
        // For a file that is kept, the scale of 150 proves that the tree came from it. The checks
        // further down concern replaced files only.
        if (!c.replaced) {
            EXPECT_TRUE(backups.isEmpty());
            EXPECT_EQ(TestDir::readAll(file), c.contents);
            EXPECT_EQ(tree->font_scale(), 150);
            continue;
        }
        // Exactly one backup per replacement, and backups[0] is used right after.
        ASSERT_EQ(backups.size(), 1);
        EXPECT_EQ(TestDir::readAll(dir.file(QStringLiteral("cfg/")) + backups[0]), c.contents)
            << "the old file keeps its bytes";
        EXPECT_EQ(readXml(TestDir::readAll(file)).attr("name"), "Riziz") << "a default tree";
        // None of the files above holds this node, so finding it shows that the default tree was
        // built in memory as well as written.
        EXPECT_TRUE(tree->query(QStringLiteral("cfgtest/ActionsGlobal")));
        EXPECT_NE(out.find(backups[0].toStdString()), std::string::npos)
            << "the move is reported with both paths: " << out;
        // A file that asks for its initial state is moved aside with the usual report but without
        // a line of stars.
        if (c.starLine)
            EXPECT_NE(out.find(c.starLine), std::string::npos) << out;
        else
            EXPECT_EQ(out.find("******"), std::string::npos) << out;
        // If the variable survived, the next read in the same process would throw away the file
        // just written.
        EXPECT_FALSE(orv::hasEnv(QStringLiteral("ORV_NEW_CONFIG")))
            << "a replacement asked for happens once";
    }
    qunsetenv("ORV_NEW_CONFIG");
}

// Each level is nested in the one before, so reading, saving or deleting with one function call
// per level would need a hundred thousand frames on the stack.
TEST(ConfigurationFile, AHundredThousandLevelsDeepReadSaveAndReadBack)
{
    orv::set_application_name("cfgtest");
    qunsetenv("ORV_NEW_CONFIG");
    TestDir dir;
    const int depth = 100000;
    QByteArray bytes = "<?xml version=\"1.0\"?>\n<OrvaneEngine name=\"Riziz\" fontScale=\"150\">"
                       "<cfgtest>";
    bytes += QByteArray("<d>").repeated(depth) + "bottom" + QByteArray("</d>").repeated(depth);
    bytes += "</cfgtest></OrvaneEngine>\n";
    const QString file = dir.createFile(QStringLiteral("cfg/cfgtest-config.xml"), bytes);
    // Follows the first child from level to level in a loop. The innermost element holds only text
    // and is not counted by the loop, hence the + 1: with two levels the loop counts one and the
    // result is 2. A missing node or another text at the end gives -1, which matches no depth.
    const auto levels = [](const OrvaneEngine &tree) {
        const orv::XNode *n = tree.query(QStringLiteral("cfgtest/d"));
        int count = 0;
        for (; n && n->hasChildren(); n = n->children().front())
            ++count;
        return n && n->getText() == QStringLiteral("bottom") ? count + 1 : -1;
    };

    const std::unique_ptr<OrvaneEngine> tree = readConfig(file);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(backupsOf(file).isEmpty()) << "read as it is, not replaced";
    EXPECT_EQ(tree->font_scale(), 150);
    EXPECT_EQ(levels(*tree), depth);

    // The end of a run saves it, and the next start reads the same tree.
    ASSERT_TRUE(KelvoTesting::saveConfigTree(*tree, file, QStringLiteral("end of run")));
    // The limit is 100000 * 2 * 150 = 30000000 bytes, or 150 for each opening and closing tag.
    // Indenting by only one blank more per level would already add about 10000000000 bytes.
    EXPECT_LT(QFileInfo(file).size(), qint64(depth) * 2 * 150) << "linear in the depth";
    const std::unique_ptr<OrvaneEngine> back = readConfig(file);
    ASSERT_TRUE(back);
    EXPECT_TRUE(backupsOf(file).isEmpty());
    EXPECT_EQ(back->font_scale(), 150);
    EXPECT_EQ(levels(*back), depth);
}

TEST(ConfigurationFile, TheThreeNewestBackupsStay)
{
    orv::set_application_name("cfgtest");
    TestDir dir;
    const QString file = dir.file(QStringLiteral("cfgtest-config.xml"));
    // Each round overwrites the default file left by the round before with a broken one, which the
    // read then moves aside. The rounds follow at once, so backups made in quick succession need
    // different names or one would replace another.
    for (int i = 1; i <= 5; ++i) {
        dir.createFile(QStringLiteral("cfgtest-config.xml"), "broken " + QByteArray::number(i));
        testing::internal::CaptureStdout();
        readConfig(file);
        testing::internal::GetCapturedStdout();
    }
    const QStringList backups = backupsOf(file);
    ASSERT_EQ(backups.size(), KelvoTesting::backupsKept);
    // A set, because only the contents that survive matter here and not the order in which the
    // names sort.
    QSet<QByteArray> kept;
    for (const QString &b : backups)
        kept.insert(TestDir::readAll(dir.file(b)));
    // The three texts fit a backupsKept of 3; if that constant changes, this list has to change
    // with it.
    EXPECT_EQ(kept, (QSet<QByteArray> {"broken 3", "broken 4", "broken 5"}));
}

namespace {

// Runs without root rights (which ignore folder permissions), in a child process of its own.
void lockedFolderChecks()
{
    orv::set_application_name("cfgtest");
    TestDir dir;
    const QByteArray broken = "<OrvaneEngine name=\"Riziz\"><cfgtest>";
    const QString file = dir.createFile(QStringLiteral("locked/cfgtest-config.xml"), broken);
    const QString folder = QFileInfo(file).absolutePath();
    // The folder can still be read and entered, so the file opens, but moving or creating an entry
    // needs write permission on the folder.
    if (chmod(folder.toLocal8Bit().constData(), 0555) != 0) {
        ADD_FAILURE() << "cannot lock " << folder.toStdString();
        // The failure is already recorded and turns into the exit code in lockedFolderCase.
        return;
    }

    testing::internal::CaptureStdout();
    const std::unique_ptr<OrvaneEngine> tree = readConfig(file);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("cannot be moved aside"), std::string::npos) << out;
    EXPECT_TRUE(tree) << "the run goes on with the default tree in memory";
    // EXPECT goes on after a failure, so the pointer is tested again before it is used.
    EXPECT_TRUE(tree && tree->query(QStringLiteral("cfgtest/Logger")));

    // Unlocked before saving, so that a refusal must come from what the reader remembers about the
    // file and not from the folder's permissions. It also lets the temporary folder be cleared
    // away.
    chmod(folder.toLocal8Bit().constData(), 0755);
    EXPECT_FALSE(tree && KelvoTesting::saveConfigTree(*tree, file, QStringLiteral("end of run")))
        << "the end-of-run save skips that file";
    // The broken file is still the user's only copy, so it must keep its bytes through both the
    // read and the attempted save.
    EXPECT_EQ(TestDir::readAll(file), broken);
    EXPECT_TRUE(backupsOf(file).isEmpty());
}

// The folder is removed before the child ends: exit skips the destructors of live locals.
void lockedFolderCase()
{
    // Code 2 tells a child that could not give up root rights from one whose checks failed, which
    // ends with 1.
    if (!orvtest::dropRootRights())
        std::exit(2);
    lockedFolderChecks();
    // Failures recorded in the child do not reach the parent by themselves; the exit code carries
    // them over.
    std::exit(testing::Test::HasFailure() ? 1 : 0);
}

} // namespace

// GoogleTest runs suites whose names end in DeathTest ahead of the others, before those can start
// threads.
TEST(ConfigurationFileDeathTest, AFileThatCannotBeMovedAsideIsNeverWritten)
{
    // In this style the child starts the test program afresh and runs only this test, instead of
    // going on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(lockedFolderCase(), testing::ExitedWithCode(0), "");
}
