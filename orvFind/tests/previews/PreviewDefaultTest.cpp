/*
 * Drives the default preview through its own widgets and checks four things after each step: the
 * controls, the in-memory MapOpenWith, the open-with file and the log. Most tests share a fixture
 * that writes a fresh open-with file, points the global winFinderConfig at it and then builds the
 * preview. A typical test opens a file so that an extension is current, binds an application with
 * on_set_OpenWith, and only then clicks the test button or the association controls. Runs use a
 * helper program whose behaviour is set through the application's env string, and their results
 * are awaited with time limits because the process ends asynchronously.
 */
#include "FreshLogger.h"
#include "PreviewsFixture.h"

#include "gui/previews/PreviewDefault.h"
#include "prog/GModel.h"

#include <orv/XAction.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XLineEdit.h>
#include <orv/XMenu.h>
#include <orv/XNode.h>
#include <orv/XPanelStacked.h>
#include <orv/XTextEdit.h>
#include <orv/XTextView.h>
#include <orv/XTypedComboBox.h>

#include <QTest>

#include <cerrno>
#include <csignal>
#include <memory>

using orvFinder::OpenWith;
using orvFinder::PreviewDefault;

namespace {

// The value is never read; the initializer is there for its call, which runs during static
// initialization and so before the tests start.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// An open-with file whose tree holds the application a test binds.
QString openWithFile(const orvtest::TestDir &dir, const QString &helper)
{
    // The declaration must be the first bytes of the file, so the raw string starts right after
    // its opening bracket. A single arg() call fills all the %1 places with the same helper path.
    // There is no MapOpenWith element here, so a binding found in the file later was written by
    // the code under test.
    const QString text = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" ?>
<OVOpenWithInterface>
    <OpenWith name="helper" openWith="%1" title="The Helper" flagShowOutput="on" >$(O_PATH)</OpenWith>
    <Separator/>
    <Menu title="More" >
        <OpenWith name="term" openWith="%1" flagTerminal="on" flagShowOutput="on" />
        <OpenWith name="quiet" openWith="%1" />
        <OpenWith name="off" openWith="%1" flagShowOutput="on" enabled="0" />
    </Menu>
    <Menu title="Hidden" enabled="0" >
        <OpenWith name="inside" openWith="%1" flagShowOutput="on" />
    </Menu>
</OVOpenWithInterface>
)")
                             .arg(helper);
    return dir.createFile("openwith.xml", text.toUtf8());
}

// Builds the application the tests bind. The env string carries the helper's options, for example
// "--ORVH_MODE sleep --ORVH_MS 300"; tests that start no process pass an empty one.
OpenWith outputApp(const QString &env)
{
    OpenWith ow = runtest::helperApp("helper", "$(O_PATH)", true);
    ow.title = "The Helper";
    ow.env = env;
    return ow;
}

// The caller owns the tree and has to check for null before using it.
std::unique_ptr<orv::XNode> parse(const QString &path)
{
    return std::unique_ptr<orv::XNode>(orv::XNode::parseFile(QFileInfo(path)));
}

// The "ext" of every binding in the file.
QStringList boundInFile(const QString &path)
{
    QStringList out;
    std::unique_ptr<orv::XNode> root = parse(path);
    // A marker entry keeps an unparsable file apart from one without bindings, which gives an
    // empty list. Otherwise the check after a removal would also pass on a broken file.
    if (!root)
        return {"<unreadable>"};
    if (const orv::XNode *map = root->query("MapOpenWith"))
        for (const orv::XNode *ow : map->children_by_Type("OW"))
            out << ow->getString("ext", QString()) + "=" + ow->getString("owName", QString());
    return out;
}

// Members are destroyed in reverse order: the preview first, then the directory with its files,
// and the state guard last. The guard is also constructed before SetUp changes winFinderConfig.
class DefaultPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path is set before ini(), so the preview never works with the configuration that was
        // there before the test.
        winFinderConfig.openWithConfig = openWithFile(dir, runtest::helper());
        preview.ini();
        preview.widget_preview()->resize(800, 600);
        preview.widget_preview()->show();
    }

    QString messageText() const { return preview.editMessage->toPlainText(); }
    QWidget *page() const { return preview.pages->currentWidget(); }

    prevtest::StateGuard state;
    orvtest::TestDir dir;
    PreviewDefault preview;
};

} // namespace

TEST_F(DefaultPreview, UnboundFileOffersNewAppAndBindingWritesTheFile)
{
    const QFileInfo file(dir.createFile("data.DAT", "x"));
    ASSERT_TRUE(preview.open_file(file));
    // The suffix DAT comes out in lower case, and that form is the key used for the map and the
    // file below.
    EXPECT_EQ(preview.edExtension->text(), "dat");
    EXPECT_EQ(preview.buttonApp->text(), "New App ...");
    EXPECT_EQ(page(), preview.editMessage);
    EXPECT_EQ(messageText(), PreviewDefault::cannot_show_text(file, "dat"));
    EXPECT_TRUE(messageText().contains("Filetype <dat> actually is unknown by Orvane Vireve\n"));
    EXPECT_FALSE(preview.buttonTest->isEnabled());
    EXPECT_FALSE(preview.checkAssociation->isEnabled());

    preview.on_set_OpenWith(outputApp(QString()));
    EXPECT_TRUE(preview.association);
    EXPECT_EQ(preview.buttonApp->text(), "helper");
    EXPECT_EQ(preview.edTitle->text(), "The Helper");
    EXPECT_TRUE(preview.buttonTest->isEnabled());
    EXPECT_TRUE(preview.checkAssociation->isChecked());
    EXPECT_TRUE(preview.checkAssociation->isEnabled());
    EXPECT_EQ(messageText(), "");
    EXPECT_EQ(boundInFile(winFinderConfig.openWithConfig), QStringList {"dat=helper"});

    // The file read back as at a program start holds the binding; its tree is kept.
    MapOpenWith::instance().clear();
    // The map was emptied just before, so a binding for "dat" can now come only from the file.
    MapOpenWith::load(winFinderConfig.openWithConfig);
    ASSERT_TRUE(MapOpenWith::instance().has_OpenWith("dat"));
    EXPECT_EQ(MapOpenWith::instance().get_OpenWith("dat").program, runtest::helper());
    PreviewDefault again;
    again.ini();
    again.open_file(file);
    EXPECT_EQ(again.buttonApp->text(), "helper");
    EXPECT_TRUE(again.association);

    // A second bound file: the flag stays true, the controls show the second binding.
    OpenWith other = outputApp(QString());
    other.name = "other";
    other.title = "Other";
    // This goes straight into the map, past the preview, so the controls can learn of "other" only
    // when open_file looks up "log".
    MapOpenWith::instance().add_OpenWith("log", other);
    preview.open_file(QFileInfo(dir.createFile("b.log", "x")));
    EXPECT_TRUE(preview.association);
    EXPECT_EQ(preview.buttonApp->text(), "other");
    EXPECT_EQ(preview.edTitle->text(), "Other");
    EXPECT_TRUE(preview.buttonTest->isEnabled());

    // Without an extension nothing is bound.
    preview.open_file(QFileInfo(dir.createFile("Makefile", "x")));
    EXPECT_EQ(preview.edExtension->text(), "");
    // The current extension is empty here, so the call must leave the map without an entry for ""
    // and the flag false.
    preview.on_set_OpenWith(outputApp(QString()));
    EXPECT_FALSE(MapOpenWith::instance().has_OpenWith(""));
    EXPECT_FALSE(preview.association);
}

TEST_F(DefaultPreview, MissingOrDamagedOpenWithFileIsWrittenAnewWithTheBindings)
{
    const QFileInfo file(dir.createFile("a.dat", "x"));
    preview.open_file(file);

    // The path changes after the file was opened; on_set_OpenWith has to use the configuration as
    // it stands at the time of the call.
    winFinderConfig.openWithConfig = dir.file("missing.xml");
    preview.on_set_OpenWith(outputApp(QString()));
    EXPECT_TRUE(preview.association);
    std::unique_ptr<orv::XNode> root = parse(winFinderConfig.openWithConfig);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isType("OVOpenWithInterface"));
    EXPECT_EQ(boundInFile(winFinderConfig.openWithConfig), QStringList {"dat=helper"});

    // The text breaks off inside a tag, so the file exists but cannot be parsed, unlike the
    // missing one above.
    const QString damaged = dir.createFile("damaged.xml", "<OVOpenWithInterface><Menu");
    winFinderConfig.openWithConfig = damaged;
    orvtest::LogCapture log;
    preview.open_file(QFileInfo(dir.createFile("b.log", "x")));
    preview.on_set_OpenWith(outputApp(QString()));
    const auto lines = log.stop();
    EXPECT_TRUE(preview.association);
    // The damaged bytes are kept under the added suffix .bad, so writing the new file loses
    // nothing the user had.
    EXPECT_EQ(orvtest::TestDir::readAll(damaged + ".bad"), "<OVOpenWithInterface><Menu");
    // "dat" was bound while another file was configured, yet it appears here: the whole map is
    // written, not just the new binding. The extra parentheses keep the comma in the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(boundInFile(damaged), (QStringList {"dat=helper", "log=helper"}));
    EXPECT_TRUE(orvtest::anyLineContains(lines, "did not parse, kept as"));
}

TEST_F(DefaultPreview, RemovalAsksAndNoKeepsTheBinding)
{
    const QFileInfo file(dir.createFile("a.dat", "x"));
    preview.open_file(file);
    preview.on_set_OpenWith(outputApp(QString()));
    ASSERT_TRUE(preview.checkAssociation->isChecked());

    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    orv::XBox::queueAnswer(orv::XBoxAnswer::no());
    QTest::mouseClick(preview.checkAssociation, Qt::LeftButton);
    // The click itself clears the box, so after a "no" the preview has to tick it again.
    EXPECT_TRUE(preview.checkAssociation->isChecked());
    EXPECT_TRUE(preview.association);
    EXPECT_TRUE(MapOpenWith::instance().has_OpenWith("dat"));
    EXPECT_EQ(boundInFile(winFinderConfig.openWithConfig), QStringList {"dat=helper"});

    orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
    QTest::mouseClick(preview.checkAssociation, Qt::LeftButton);
    EXPECT_FALSE(preview.association);
    EXPECT_FALSE(preview.checkAssociation->isChecked());
    EXPECT_FALSE(preview.checkAssociation->isEnabled());
    EXPECT_FALSE(preview.buttonTest->isEnabled());
    EXPECT_EQ(preview.buttonApp->text(), "New App ...");
    EXPECT_EQ(preview.edTitle->text(), "");
    EXPECT_FALSE(MapOpenWith::instance().has_OpenWith("dat"));
    EXPECT_EQ(boundInFile(winFinderConfig.openWithConfig), QStringList());

    const QString question =
        "Association: Actually association to\nfiletype 'dat'\nDo you want to remove association ?";
    // Both clicks asked the same question, so the first answer did not change what the second one
    // refers to.
    EXPECT_EQ(orv::XBox::scriptedBoxes(), (QStringList {question, question}));

    // Unbound now: the icon button tells so.
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok());
    QTest::mouseClick(preview.buttonIcon, Qt::LeftButton);
    EXPECT_TRUE(orv::XBox::scriptedBoxes().last().startsWith(
        "No Association: Actually we do not have a association to\nfiletype 'dat'\n"));
}

TEST_F(DefaultPreview, ApplicationMenuOffersOnlyTestableApplications)
{
    // The test owns the loaded tree. It is declared before the menu, so the menu is destroyed
    // first.
    std::unique_ptr<orvFinder::GNode> tree(
        orvFinder::GModel::load_from_xml_file(QFileInfo(winFinderConfig.openWithConfig)));
    ASSERT_TRUE(tree);
    orv::XMenu menu(preview.panelAssociation);
    preview.fill_app_menu(menu, tree.get());
    const QList<QAction *> top = menu.actions();
    ASSERT_EQ(top.size(), 3); // The Helper, a separator, "More"; the disabled menu is left out
    EXPECT_EQ(top[0]->text(), "The Helper");
    EXPECT_TRUE(top[0]->isEnabled());
    EXPECT_TRUE(top[1]->isSeparator());
    ASSERT_TRUE(top[2]->menu());
    EXPECT_EQ(top[2]->text(), "More");
    const QList<QAction *> more = top[2]->menu()->actions();
    ASSERT_EQ(more.size(), 2); // the disabled application is left out
    // This entry has no title in the file, so its name is shown instead.
    EXPECT_EQ(more[0]->text(), "term");
    EXPECT_FALSE(more[0]->isEnabled()); // a terminal application
    EXPECT_EQ(more[1]->text(), "quiet");
    EXPECT_FALSE(more[1]->isEnabled()); // no shown output

    // Choosing binds, after the entries' delay.
    preview.open_file(QFileInfo(dir.createFile("a.dat", "x")));
    top[0]->trigger();
    // The binding is not there as soon as trigger() returns, so the test runs the event loop for
    // up to three seconds.
    EXPECT_TRUE(runtest::waitFor([&] { return bool(preview.association); }, 3000));
    EXPECT_EQ(MapOpenWith::instance().get_OpenWith("dat").name, "helper");

    // Without an open-with file there is no menu, only the line that says why.
    winFinderConfig.openWithConfig = dir.file("none.xml");
    orvtest::LogCapture log;
    QTest::mouseClick(preview.buttonApp, Qt::LeftButton);
    EXPECT_TRUE(orvtest::anyLineContains(
        log.stop(), "WinFinder_open_with::create_open_with_app, problems loading from file"));
}

// Does without the fixture, whose SetUp would call ini() before the test could put 7 into the
// configuration.
TEST(DefaultPreviewTimeout, ValueNotInTheListShowsTheFirstAndKeepsTheSetting)
{
    prevtest::StateGuard state;
    winFinderConfig.timeout_test_process = 7;
    orvtest::LogCapture log;
    PreviewDefault preview;
    preview.ini();
    const auto lines = log.stop();
    EXPECT_EQ(preview.comboTimout->currentText(), "1");
    EXPECT_EQ(preview.comboTimout->count(), 13);
    EXPECT_TRUE(
        orvtest::anyLineContains(lines, "XTypedComboBox<uint32>::select, value '7' not found"));
    // Falling back to the first entry must not be written back: the list shows 1 while the setting
    // stays 7. Only a later change of the index stores a value, here 10 for index 4.
    EXPECT_EQ(winFinderConfig.timeout_test_process, 7u);
    preview.comboTimout->setCurrentIndex(4);
    EXPECT_EQ(winFinderConfig.timeout_test_process, 10u);
}

TEST_F(DefaultPreview, TestRunShowsTheOutputWithoutBlocking)
{
    const QString count = dir.file("count");
    const QFileInfo file(dir.createFile("a.dat", "x"));
    preview.open_file(file);
    preview.on_set_OpenWith(outputApp("--ORVH_MODE sleep --ORVH_MS 300 --ORVH_COUNT " + count));
    // The watch starts before the click, so it also covers the start of the process.
    runtest::BlockingWatch gui;
    QTest::mouseClick(preview.buttonTest, Qt::LeftButton);
    EXPECT_TRUE(preview.is_test_running());
    EXPECT_EQ(preview.test_icon(), "cancel.svg");
    ASSERT_TRUE(runtest::waitFor([&] { return !preview.is_test_running(); }, 10000));
    EXPECT_EQ(gui.here(), 0u) << "the GUI thread waited";
    EXPECT_EQ(page(), static_cast<QWidget *>(preview.viewOutput));
    // The page is switched before its text is complete, so the output gets a wait of its own.
    EXPECT_TRUE(runtest::waitFor(
        [&] { return preview.viewOutput->getText(100000).contains("end"); }, 5000));
    EXPECT_EQ(preview.test_icon(), "crash_test.svg");
    // The helper records its starts in the count file; one click must start it once.
    EXPECT_EQ(prevtest::starts(count), 1);
}

TEST_F(DefaultPreview, TestButtonCancelsTheRunningTest)
{
    const QString pidFile = dir.file("pid");
    preview.open_file(QFileInfo(dir.createFile("a.dat", "x")));
    // Twenty seconds is longer than the waits below, so the helper cannot end by itself and pass
    // for a cancelled one.
    preview.on_set_OpenWith(outputApp("--ORVH_MODE sleep --ORVH_MS 20000 --ORVH_PID " + pidFile));
    QWidget *before = page();
    QTest::mouseClick(preview.buttonTest, Qt::LeftButton);
    ASSERT_TRUE(runtest::waitFor([&] { return QFile::exists(pidFile); }, 10000));
    const long long pid = orvtest::TestDir::readAll(pidFile).toLongLong();
    // Zero, which toLongLong also gives for text that is no number, would make kill address the
    // test's own process group.
    ASSERT_GT(pid, 0);

    runtest::BlockingWatch gui;
    QTest::mouseClick(preview.buttonTest, Qt::LeftButton);
    EXPECT_FALSE(preview.is_test_running());
    EXPECT_EQ(gui.here(), 0u) << "the GUI thread waited";
    EXPECT_EQ(preview.test_icon(), "crash_test.svg");
    // Signal 0 delivers nothing and only asks whether the process exists. ESRCH means it is gone
    // and has been reaped, since a zombie would still be found.
    EXPECT_TRUE(
        runtest::waitFor([&] { return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH; }, 10000));
    // Gives late events of the cancelled run time to arrive; they must not switch the page.
    runtest::spin(200);
    EXPECT_EQ(page(), before);
}

TEST_F(DefaultPreview, TestRunThatTimesOutShowsWhyAndTheFailureIconForThreeSeconds)
{
    winFinderConfig.timeout_test_process = 1;
    preview.open_file(QFileInfo(dir.createFile("a.dat", "x")));
    preview.on_set_OpenWith(outputApp("--ORVH_MODE sleep --ORVH_MS 20000"));
    runtest::BlockingWatch gui;
    QTest::mouseClick(preview.buttonTest, Qt::LeftButton);
    ASSERT_TRUE(runtest::waitFor([&] { return !preview.is_test_running(); }, 15000));
    EXPECT_EQ(gui.here(), 0u) << "the GUI thread waited";
    QElapsedTimer sinceFailure;
    sinceFailure.start();
    EXPECT_EQ(page(), static_cast<QWidget *>(preview.editMessage));
    EXPECT_EQ(messageText(), "Timeout 1 seconds reached!\nProgram 'helper' couldn't be finished\n");
    EXPECT_EQ(preview.test_icon(), "crash_test_failed.svg");
    ASSERT_TRUE(runtest::waitFor([&] { return preview.test_icon() == "crash_test.svg"; }, 6000));
    // The clock starts only after the wait has noticed the end of the run, so slightly less than
    // the icon's three seconds is measured. The limit of 2500 ms leaves room for that.
    EXPECT_GE(sinceFailure.elapsed(), 2500);
}

TEST(DefaultPreviewLife, SecondIniBuildsNothingAndAWindowClosedDuringATestIsSafe)
{
    prevtest::StateGuard state;
    orvtest::TestDir dir;
    auto preview = std::make_unique<PreviewDefault>();
    preview->ini();
    QWidget *first = preview->widget_preview();
    orvtest::LogCapture log;
    preview->ini();
    const auto lines = log.stop();
    EXPECT_EQ(preview->widget_preview(), first);
    EXPECT_TRUE(orvtest::anyLineContains(lines, "PreviewDefault::ini - already called"));

    // Nothing has been created at this path; the binding below is made without an existing
    // open-with file.
    winFinderConfig.openWithConfig = dir.file("ow.xml");
    preview->open_file(QFileInfo(dir.createFile("a.dat", "x")));
    preview->on_set_OpenWith(outputApp("--ORVH_MODE sleep --ORVH_MS 20000"));
    preview->on_run_test_OpenWith();
    ASSERT_TRUE(preview->is_test_running());
    // The widgets go first, as in a container, then the preview.
    delete preview->widget_preview();
    preview.reset();
    runtest::spin(300);
}
