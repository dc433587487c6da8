// The open-with part of the main window: menus from the open-with file, runs whose output is
// shown, the "$OUTPUT" pointer, trimming the cache folder and binding an extension by SHIFT.
#include "EventLoopWait.h"
#include "MainWindow.h"
#include "QtPrinters.h"
#include "RunnerSupport.h"
#include "TestDir.h"

#include "gui/apps/PanelOpenWith.h"
#include "gui/apps/WinTreeEditorApps.h"
#include "gui/apps/XTreeViewGNodes.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/previews/PreviewDefault.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/results/PanelResults.h"
#include "gui/win/WinFinder.h"
#include "gui/win/WinFinder_open_with.h"
#include "main/ProgramEntry.h"
#include "prog/GModel.h"
#include "prog/MapOpenWith.h"
#include "prog/OutputCache.h"

#include <orv/Preview.h>
#include <orv/XAction.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XCache.h>
#include <orv/XLineEdit.h>
#include <orv/XMenu.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvFinder::OpenWith;
using orvFinder::OutputCache;
using orvFinder::WinFinder;

// The build passes in the path of the small program that the menu entries start in place of a real
// application.
QString helper()
{
    return QStringLiteral(ORV_ARGV_HELPER);
}

// Viewer runs the helper with output; the disabled entries must not show.
QByteArray appsFile(const QString &countFile)
{
    // Both values go in with one arg() call, so a percent sign followed by a digit in the helper's
    // path is not taken for a place to fill. The top level has five entries: two applications, a
    // separator and two menus. MenusFromTheOpenWithFile relies on their order and the last test on
    // their number.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" ?>
<OVOpenWithInterface>
    <OpenWith name="viewer" openWith="%1" title="Viewer" flagShowOutput="true" env="--ORVH_COUNT %2" >$(O_PATH)</OpenWith>
    <OpenWith name="off" openWith="%1" title="Disabled App" enabled="false" >$(O_PATH)</OpenWith>
    <Separator/>
    <Menu title="Tools" >
        <OpenWith name="untitled" openWith="%1" >$(O_PATH)</OpenWith>
    </Menu>
    <Menu title="Hidden" enabled="false" >
        <OpenWith name="inner" openWith="%1" title="Inner" >$(O_PATH)</OpenWith>
    </Menu>
</OVOpenWithInterface>
)")
        .arg(helper(), countFile)
        .toUtf8();
}

// "text" per entry, "-" per separator, "[title] ..." per submenu, "(off)" after a disabled one.
QStringList entries(const QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions()) {
        QString text = a->isSeparator() ? QStringLiteral("-") : a->text();
        // A submenu is written out by recursion on one line, so "Tools" with its single
        // application becomes "[Tools] untitled".
        if (a->menu())
            text = "[" + text + "] " + entries(a->menu()).join(' ');
        if (!a->isEnabled())
            text += QStringLiteral("(off)");
        out << text;
    }
    return out;
}

// Looks only at the direct entries, by their exact text, and gives null if none fits; several
// tests use that null as proof that a submenu is absent or present.
QMenu *submenu(const QMenu &menu, const QString &title)
{
    for (QAction *a : menu.actions()) {
        if (a->menu() && a->text() == title)
            return a->menu();
    }
    return nullptr;
}

// The first match wins. With a bound extension the texts run "Viewer", "-", "Viewer", and this
// gives the head entry, the one for the binding. Null also results when the matching entry is not
// an XAction.
orv::XAction *entry(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return qobject_cast<orv::XAction *>(a);
    }
    return nullptr;
}

// Used on the count file, where the tests read the number of lines as the number of times the
// helper was started.
int lines(const QString &path)
{
    return int(orvtest::TestDir::readAll(path).count('\n'));
}

// Stands in for both hexadecimal parts of a cache file's name, so that the files made in the
// trimming test look like outputs of earlier runs.
const QString cacheHex(32, QLatin1Char('A'));

// Each test gets its own folder, open-with file and window. The open-with map, the configured
// path, the shift flag, the scripted answers and the cache switch are shared by the whole process,
// so TearDown() resets them.
class OpenWithMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        alpha = tree.createFile(QStringLiteral("alpha.txt"), "apple pie\n");
        upper = tree.createFile(QStringLiteral("notes.TXT"), "notes\n");
        bare = tree.createFile(QStringLiteral("README"), "read me\n");
        // Only the path is set; the file is not created here. The "viewer" entry hands this path
        // to the helper through its env attribute.
        count = tree.file(QStringLiteral("starts.count"));
        apps = tree.createFile(QStringLiteral("apps.xml"), appsFile(count));
        savedConfig = winFinderConfig.openWithConfig;
        // The configured path has to point at the test's file before the window is set up, or the
        // menus would be built from another open-with file.
        winFinderConfig.openWithConfig = apps;
        MapOpenWith::instance().clear();
        OutputCache::reset();
        WinFinder::ini();
        win = orvtest::showMainWindow(tree.path(), QSize(1000, 600));
        ASSERT_TRUE(orvtest::waitFor([&] { return win->isVisible(); }));
    }

    void TearDown() override
    {
        // A shift flag left on would make a later test bind an extension where it means to run a
        // program.
        orvFinder::shift_pressed = false;
        orv::XBox::clearAnswers();
        orv::XCache::enable_cache(false);
        MapOpenWith::instance().clear();
        winFinderConfig.openWithConfig = savedConfig;
        if (win)
            win->close();
        EXPECT_TRUE(orvtest::waitDeleted(win));
    }

    // The "Viewer" record as the file holds it.
    OpenWith viewer() const
    {
        // Reads the file anew at each call and relies on "viewer" being its first entry. The
        // record is copied out before the tree is freed at the end of the function.
        std::unique_ptr<orvFinder::GNode> root(
            orvFinder::GModel::load_from_xml_file(QFileInfo(apps)));
        return std::get<OpenWith>(root->child_at(0)->data);
    }

    // A finished run on alpha.txt as the runner hands it back.
    OpenWith finished(const QString &output, bool cached) const
    {
        // Builds the result by hand, so process_output() can be tested with exact text and without
        // starting a program.
        OpenWith ow = viewer();
        ow.file = QFileInfo(alpha).absoluteFilePath();
        ow.window = win;
        ow.sProcessOutput = output;
        ow.cached = cached;
        return ow;
    }

    QString shownFile() const
    {
        orv::Preview *p = orvFinder::ContextPreviews::currentPreview();
        // With no preview the result is an empty string, so a wait for a certain file just goes
        // on.
        return p ? p->file_info().absoluteFilePath() : QString();
    }

    // Tests that call process_output() directly have not built a menu first, so they name the pane
    // for the output themselves. The address travels as a number in the property map, with no type
    // check: the property's name and the type pointed to must match what the reader of the
    // property expects.
    void pointAtMainPane()
    {
        win->properties[QStringLiteral("contextPreview")] =
            QVariant(qint64(quintptr(&win->contextPreviews)));
    }

    orvtest::TestDir tree;
    // The three text files differ in their extension: lower case, upper case and none.
    QString alpha, upper, bare, count, apps, savedConfig;
    QPointer<WinFinder> win;
};

// Builds menus for one situation after another on the same window: no binding, a binding, a folder
// and a missing open-with file. The order matters, because the binding for "txt" is added midway
// and has to be cleared before the last part.
TEST_F(OpenWithMenuTest, MenusFromTheOpenWithFile)
{
    orv::XMenu menu(win);
    win->build_menu_treeView(menu, QFileInfo(alpha));
    const QMenu *open = submenu(menu, orv::xt(QStringLiteral("Open with ...")));
    ASSERT_TRUE(open);
    // Disabled applications and menus are absent; an empty title shows the name.
    EXPECT_EQ(entries(open),
              QStringList({"Viewer", "-", "[Tools] untitled", "-",
                           orv::xt(QStringLiteral("Application Editor"))}));
    EXPECT_TRUE(entries(&menu).contains(QStringLiteral("Configure: <txt>")));
    EXPECT_EQ(win->properties[QStringLiteral("file")].toString(),
              QFileInfo(alpha).absoluteFilePath());

    // The bound application heads the submenu; the configure entry is lower case.
    MapOpenWith::instance().add_OpenWith(QStringLiteral("txt"), viewer());
    orv::XMenu upperMenu(win);
    // The file ends in "TXT" while the binding was added under "txt", so the head entry appears
    // only if the lookup ignores case.
    win->build_menu_rightSide(upperMenu, QFileInfo(upper));
    const QMenu *bound = submenu(upperMenu, orv::xt(QStringLiteral("Open with ...")));
    ASSERT_TRUE(bound);
    // Only the first three entries are compared: the bound application, a separator and the first
    // application of the file. The rest is covered by the check above.
    EXPECT_EQ(entries(bound).mid(0, 3), QStringList({"Viewer", "-", "Viewer"}));
    EXPECT_TRUE(entries(&upperMenu).contains(QStringLiteral("Configure: <txt>")));

    // Never for a folder.
    orv::XMenu folderMenu(win);
    win->build_menu_treeView(folderMenu, QFileInfo(tree.path()));
    EXPECT_FALSE(submenu(folderMenu, orv::xt(QStringLiteral("Open with ..."))));

    // No open-with file yet (a new user's): no programs, but the editor to add one and the form
    // beside it.
    winFinderConfig.openWithConfig = tree.file(QStringLiteral("missing.xml"));
    // Otherwise the bound Viewer would still head the submenu although the file is missing.
    MapOpenWith::instance().clear();
    orv::XMenu missing(win);
    win->build_menu_treeView(missing, QFileInfo(alpha));
    const QMenu *empty = submenu(missing, orv::xt(QStringLiteral("Open with ...")));
    ASSERT_TRUE(empty);
    EXPECT_EQ(entries(empty), QStringList({"-", orv::xt(QStringLiteral("Application Editor"))}));
    EXPECT_TRUE(entries(&missing).contains(QStringLiteral("Configure: <txt>")));
    EXPECT_FALSE(QFileInfo::exists(winFinderConfig.openWithConfig)) << "a menu writes nothing";
}

// After a search the right side shows the result list with its summary: "Configure: <ext>" of
// either menu brings its pane's form to the front, where the user sees it.
TEST_F(OpenWithMenuTest, ConfigureBringsTheFormToTheFront)
{
    for (const bool fromResults : {true, false}) {
        SCOPED_TRACE(fromResults ? "result list" : "tree");
        // Brings the result list to the front at the start of each round, so that the form is
        // covered. Without this the second round could find it still visible from the first and
        // prove nothing.
        win->stack_right()->setCurrentWidget(win->results());
        win->results()->set_view_mode(0);
        // The two menus have different targets: the result list has previews of its own, while the
        // tree uses those of the main window.
        orvFinder::XContainerPreviews *pane =
            fromResults ? win->results()->previews() : win->containerPreviews;
        QWidget *form = pane->preview_default()->widget_preview();
        ASSERT_FALSE(form->isVisible()) << "covered before";

        orv::XMenu menu(win);
        if (fromResults)
            win->build_menu_rightSide(menu, QFileInfo(alpha));
        else
            win->build_menu_treeView(menu, QFileInfo(alpha));
        orv::XAction *configure = entry(&menu, QStringLiteral("Configure: <txt>"));
        ASSERT_TRUE(configure);
        configure->trigger();
        EXPECT_TRUE(orvtest::waitFor([&] { return form->isVisible(); }));
        // Being visible is not enough; the form must also hold the file the menu was built for.
        EXPECT_EQ(pane->preview_default()->file_info().absoluteFilePath(),
                  QFileInfo(alpha).absoluteFilePath());
    }
}

TEST_F(OpenWithMenuTest, ApplicationEditorOnceAtATime)
{
    using orvFinder::WinTreeEditorApps;
    // The editor exists at most once in the process, so one left open by another test would spoil
    // all that follows.
    ASSERT_FALSE(WinTreeEditorApps::is_open());
    orv::XMenu menu(win);
    win->build_menu_treeView(menu, QFileInfo(alpha));
    orv::XAction *open = entry(submenu(menu, orv::xt(QStringLiteral("Open with ..."))),
                               orv::xt(QStringLiteral("Application Editor")));
    ASSERT_TRUE(open);
    ASSERT_TRUE(open->isEnabled());
    open->trigger();
    ASSERT_TRUE(orvtest::waitFor([] { return WinTreeEditorApps::is_open(); }));
    // Clears itself when the editor is deleted, which is what the wait at the end of the test
    // looks for.
    QPointer<WinTreeEditorApps> editor(WinTreeEditorApps::instance());
    // The size it asks for, inside the screen with the frame around it.
    const QRect inner = editor->geometry();
    const QRect outer = editor->frameGeometry();
    // The width of the window frame on each side, taken as the difference between the outer and
    // the inner rectangle. With an inner left edge at 60 and an outer one at 55 the left margin is
    // 5.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    // Only the sizes are compared, since the window may be placed elsewhere than at the 50, 50
    // asked for. On a screen too small for 800 by 500 the expected size shrinks by the same
    // function.
    EXPECT_EQ(inner.size(),
              orv::XTools::adapt_to_screen_limits(QRect(50, 50, 800, 500), frame).size());

    // While it is open the entry and the button wait disabled, and a second call opens nothing.
    orv::XMenu again(win);
    win->build_menu_treeView(again, QFileInfo(alpha));
    EXPECT_FALSE(entry(submenu(again, orv::xt(QStringLiteral("Open with ..."))),
                       orv::xt(QStringLiteral("Application Editor")))
                     ->isEnabled());
    // Called directly, so the button's state is brought up to date without waiting for the timer.
    win->on_timer_check_gui();
    EXPECT_FALSE(win->buttonApps->isEnabled());
    WinFinder_open_with::on_app_editor();
    // The same instance as before shows that the second call neither replaced the editor nor
    // opened another.
    EXPECT_EQ(WinTreeEditorApps::instance(), editor.data());

    editor->close();
    EXPECT_TRUE(orvtest::waitDeleted(editor));
    // The button is enabled again only by this update, which has to come after the editor is
    // really gone.
    win->on_timer_check_gui();
    EXPECT_TRUE(win->buttonApps->isEnabled());
}

TEST_F(OpenWithMenuTest, OutputIsShownAndStartsNoBoundProgram)
{
    // "txt" bound to the helper: showing its ".txt" output through the map would start it again.
    MapOpenWith::instance().add_OpenWith(QStringLiteral("txt"), viewer());
    orv::XMenu menu(win);
    win->build_menu_treeView(menu, QFileInfo(alpha));
    orv::XAction *run = entry(submenu(menu, orv::xt(QStringLiteral("Open with ..."))), "Viewer");
    ASSERT_TRUE(run);
    run->trigger();

    // Both conditions are needed: alpha.txt itself ends in ".txt", so the ending alone could be
    // met before the output arrives.
    ASSERT_TRUE(orvtest::waitFor([&] {
        return shownFile().endsWith(QLatin1String(".txt"))
            && shownFile() != QFileInfo(alpha).absoluteFilePath();
    }));
    const QFileInfo shown(shownFile());
    EXPECT_TRUE(OutputCache::is_output_file_name(shown.fileName()))
        << shown.fileName().toStdString();
    EXPECT_EQ(QDir::cleanPath(shown.absolutePath()), QDir::cleanPath(OutputCache::folder()))
        << "with the cache off the output goes to the private folder";
    EXPECT_TRUE(orvtest::TestDir::readAll(shown.absoluteFilePath()).contains("end\n"));
    // The output must appear in the pane's own preview for "txt", although that extension is bound
    // to a program.
    EXPECT_EQ(orvFinder::ContextPreviews::currentPreview(),
              win->containerPreviews->preview_by_extension(QStringLiteral("txt")));
    // Gives a wrong second start the time to write its line. Counting at once would give 1 even if
    // the helper were about to run on its own output.
    orvtest::spin(1500);
    EXPECT_EQ(lines(count), 1) << "the helper started once, not on its own output";
}

// The arguments of a bound application are edited in the applications editor: the next run of the
// binding takes them at once, and no output made under the old ones is shown for the new ones.
TEST_F(OpenWithMenuTest, EditedArgumentsOfABindingTakeEffectAtOnce)
{
    MapOpenWith::instance().add_OpenWith(QStringLiteral("txt"), viewer());
    ASSERT_TRUE(MapOpenWith::save());
    // Holds the output file shown by the previous run. It starts empty, so the first run accepts
    // any output file.
    QString shownBefore;
    // Runs the binding from the menu's head entry; the arguments the program got.
    auto runBound = [&] {
        orv::XMenu menu(win);
        win->build_menu_treeView(menu, QFileInfo(alpha));
        orv::XAction *head =
            entry(submenu(menu, orv::xt(QStringLiteral("Open with ..."))), "Viewer");
        EXPECT_TRUE(head);
        // An ASSERT cannot be used in a function that returns a value, so the missing entry is
        // reported above and left here by hand.
        if (!head)
            return QStringList();
        head->trigger();
        // The second run has to show a file with another name than the first. If the changed
        // arguments led to the same output file, this wait would run out.
        EXPECT_TRUE(orvtest::waitFor([&] {
            return OutputCache::is_output_file_name(QFileInfo(shownFile()).fileName())
                && shownFile() != shownBefore;
        }));
        shownBefore = shownFile();
        // The helper's output lists the arguments it was given, so the shown file tells what the
        // program really received.
        return runtest::parse(runtest::readText(shownBefore)).args;
    };
    const QString target = QFileInfo(alpha).absoluteFilePath();
    EXPECT_EQ(runBound(), QStringList {target});

    using orvFinder::WinTreeEditorApps;
    QPointer<WinTreeEditorApps> editor(WinTreeEditorApps::open_editor());
    ASSERT_TRUE(editor);
    orvFinder::GNode *node = nullptr;
    // Takes the first application named "viewer" on the top level. Separators and menus hold no
    // OpenWith record, and for them get_if gives null.
    for (orvFinder::GNode *n : editor->model().root_node()->children) {
        const auto *ow = std::get_if<OpenWith>(&n->data);
        if (!node && ow && ow->name == QLatin1String("viewer"))
            node = n;
    }
    ASSERT_TRUE(node);
    // The order is that of a user: selecting the node puts it into the panel, then the text is
    // changed, confirmed for the node, and the editor is left with OK.
    editor->tree_view()->select_node(node);
    editor->panelOpenWith->editArguments->setText(QStringLiteral("$(O_PATH) again"));
    editor->on_confirm();
    editor->on_ok();
    EXPECT_TRUE(orvtest::waitDeleted(editor));

    // The test does not add or load the binding again, so the new arguments can only have come
    // from leaving the editor.
    EXPECT_EQ(MapOpenWith::instance().get_OpenWith(QStringLiteral("txt")).arguments,
              QStringLiteral("$(O_PATH) again"));
    // The arguments are split at the blank after the placeholder is in place, so the program gets
    // two: the path of alpha.txt and "again".
    EXPECT_EQ(runBound(), (QStringList {target, QStringLiteral("again")}));
}

TEST_F(OpenWithMenuTest, OutputPointerOnlySelects)
{
    MapOpenWith::instance().add_OpenWith(QStringLiteral("txt"), viewer());
    // The target ends in ".txt", which is bound to the helper. Selecting it in the ordinary way
    // could therefore start a program, and that is what the count below would reveal.
    const QString target = tree.createFile(QStringLiteral("sub/result.txt"), "result\n");
    pointAtMainPane();
    // Starts from a file without an extension, for which no binding exists.
    win->contextPreviews.select_file(QFileInfo(bare));
    // The marker stands between two other lines and has blanks around the equals sign, so it must
    // be found in the midst of ordinary output.
    WinFinder_open_with::process_output(
        win, finished(QStringLiteral("working\n$OUTPUT = '%1'\nmore\n").arg(target), false));
    ASSERT_TRUE(orvtest::waitFor([&] {
        return win->tree()->selectedFile().absoluteFilePath()
            == QFileInfo(target).absoluteFilePath();
    }));
    // A start of the helper would come after the selection, so the count is read only after a
    // pause.
    orvtest::spin(800);
    EXPECT_EQ(lines(count), 0) << "selecting the named file starts nothing";
    EXPECT_FALSE(OutputCache::is_output_file_name(QFileInfo(shownFile()).fileName()));
}

// Needs no window: the function works on the text alone, apart from asking whether the named file
// exists. That is why a real file is created and the rows use its path.
TEST(OpenWithOutputPointer, Forms)
{
    orvtest::TestDir dir;
    const QString there = dir.createFile(QStringLiteral("r.txt"), "x");
    const struct
    {
        const char *what;
        QString output;
        // Empty means that the text holds no usable pointer, in which case process_output() shows
        // the output itself.
        QString expected;
    } rows[] = {
        {"single quotes", "a\n$OUTPUT='" + there + "'\nb", there},
        {"double quotes and blanks", "$OUTPUT  =  \"" + there + "\"  ", there},
        {"the first marker counts", "$OUTPUT=" + there + "\n$OUTPUT=/nowhere", there},
        {"no equals sign", "$OUTPUT " + there, QString()},
        {"missing file", "$OUTPUT=" + dir.file("gone.txt"), QString()},
        {"a folder is no file", "$OUTPUT=" + dir.path(), QString()},
        {"lower case is no marker", "$output=" + there, QString()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(WinFinder_open_with::output_pointer(row.output), row.expected);
    }
}

TEST_F(OpenWithMenuTest, OutputWithoutAUsablePointerIsShown)
{
    pointAtMainPane();
    for (const QString &output : {QStringLiteral("$OUTPUT='/nowhere/x.txt'\n"),
                                  QStringLiteral("$OUTPUT without equals\n")}) {
        SCOPED_TRACE(output.toStdString());
        // Puts another file into the preview before each round; otherwise the output of the first
        // round would fulfil the wait of the second.
        win->contextPreviews.select_file(QFileInfo(bare));
        const OpenWith ow = finished(output, false);
        WinFinder_open_with::process_output(win, ow);
        ASSERT_TRUE(orvtest::waitFor(
            [&] { return OutputCache::is_output_file_name(QFileInfo(shownFile()).fileName()); }));
        // The text is written whole, with the marker line that led nowhere, so the user can see
        // what the program printed.
        EXPECT_EQ(QString::fromUtf8(orvtest::TestDir::readAll(shownFile())), output);
    }
}

TEST_F(OpenWithMenuTest, ClosedWindowGetsNothingWritten)
{
    OpenWith ow = finished(QStringLiteral("late"), false);
    // A null window is what remains in the record when the user closes the window during a run.
    ow.window = nullptr;
    WinFinder::show_string_in_win(ow);
    // Lets the event loop run, so that a write put off until later would also be noticed.
    orvtest::spin(300);
    EXPECT_FALSE(QFileInfo::exists(ow.get_cache_file_name()));
}

TEST_F(OpenWithMenuTest, TrimmingKeepsForeignFilesAndFolders)
{
    const struct
    {
        const char *what;
        bool cacheOn;
        bool cached;
        // Tells whether the older of the two cache files must be gone after the run; the newer one
        // has to stay in all three rows.
        bool olderDeleted;
    } rows[] = {
        {"a new run makes room: the older file goes", true, false, true},
        {"a cached run deletes nothing", true, true, false},
        {"with the cache off the output goes to the private folder", false, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The cache is on in each round while the files are laid out, so that they land in the
        // real cache folder. The row's own setting follows further down.
        orv::XCache::enable_cache(true);
        // The two cache files hold 600000 and 500000 bytes, together 1100000, which is over the
        // limit of one megabyte. Without the older one 500000 remain, well below it, so one
        // deletion is enough.
        orv::XCache::set_cache_size_mb(1);
        const QDir folder = orv::XCache::get_dir();
        ASSERT_TRUE(folder.exists());
        const QDateTime now = QDateTime::currentDateTime();
        auto make = [&](const QString &name, int size, int ageSeconds) {
            const QString path = folder.filePath(name);
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(size, 'x'));
            // The bytes must be on disk before the time is set; a later write by close() would
            // move the modification time back to now and spoil the age.
            f.flush();
            f.setFileTime(now.addSecs(-ageSeconds), QFileDevice::FileModificationTime);
            f.close();
            return path;
        };
        // The foreign file is the oldest and the folder's file would count: both must stay.
        const QString foreign = make(QStringLiteral("mine.txt"), 100, 300);
        // This file is 200 seconds old and the next one 100, so the order of deletion follows from
        // the times and not from the names.
        const QString older = make("old-" + cacheHex + "-" + cacheHex + ".txt", 600000, 200);
        const QString newer = make("new-" + cacheHex + "-" + cacheHex + ".txt", 500000, 100);
        // The subfolder has to exist first, because opening a file for writing does not create its
        // folder.
        ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("keep")));
        const QString inner = make(QStringLiteral("keep/inner.txt"), 10, 400);

        pointAtMainPane();
        const OpenWith ow = finished(QStringLiteral("0123456789"), row.cached);
        // Switched only now, before the file name is asked for: the setting decides whether the
        // output goes to the cache folder or to the private one.
        orv::XCache::enable_cache(row.cacheOn);
        // The name is asked from a copy, so the record goes into process_output() just as
        // finished() made it.
        const QString written = OpenWith(ow).get_cache_file_name();
        EXPECT_EQ(QFileInfo(written).absolutePath(),
                  row.cacheOn ? folder.absolutePath() : QDir(OutputCache::folder()).absolutePath());
        WinFinder_open_with::process_output(win, ow);
        ASSERT_TRUE(
            orvtest::waitFor([&] { return shownFile() == QFileInfo(written).absoluteFilePath(); }));
        EXPECT_EQ(QFileInfo::exists(older), !row.olderDeleted);
        EXPECT_TRUE(QFileInfo::exists(newer));
        EXPECT_TRUE(QFileInfo::exists(foreign));
        EXPECT_TRUE(QFileInfo::exists(inner));
        // The new output itself must survive the trimming that made room for it.
        EXPECT_EQ(orvtest::TestDir::readAll(written), QByteArray("0123456789"));
        // Each round needs the same starting point. Where the older file is already gone, remove()
        // just returns false.
        for (const QString &p : {foreign, older, newer, inner, written})
            QFile::remove(p);
        // Takes the output out of the preview, so the next round cannot find its file shown before
        // it has run.
        win->contextPreviews.select_file(QFileInfo(bare));
    }
}

TEST_F(OpenWithMenuTest, ShiftBindsTheLowerCaseExtensionAndSavesIt)
{
    // The shift flag stays on during the pause as well, because the choice may be handled only
    // after trigger() has returned. An entry that is not found ends just this function, and the
    // checks after the call then fail.
    auto pick = [&](const QString &file) {
        orv::XMenu menu(win);
        win->build_menu_treeView(menu, QFileInfo(file));
        orv::XAction *a = entry(submenu(menu, orv::xt(QStringLiteral("Open with ..."))), "Viewer");
        ASSERT_TRUE(a);
        orvFinder::shift_pressed = true;
        a->trigger();
        orvtest::spin(700);
        orvFinder::shift_pressed = false;
    };
    // Without an extension nothing is asked and nothing starts.
    orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
    pick(bare);
    // The answer is still waiting, which shows that no question was asked. It is kept for the next
    // pick, so no second one is queued.
    EXPECT_EQ(orv::XBox::queuedAnswers(), 1);
    EXPECT_EQ(MapOpenWith::instance().size(), 0u);

    pick(upper);
    // One box in all, over both picks; the file without an extension added none.
    ASSERT_EQ(orv::XBox::scriptedBoxes().size(), 1);
    EXPECT_TRUE(orv::XBox::scriptedBoxes().at(0).startsWith(QLatin1String("Default OpenWith: ")));
    EXPECT_TRUE(orv::XBox::scriptedBoxes().at(0).contains(QLatin1String("'txt'")));
    EXPECT_TRUE(MapOpenWith::instance().has_OpenWith(QStringLiteral("txt")));

    // Found again after a reload of the file, with its applications kept.
    MapOpenWith::instance().clear();
    // The map was emptied just before, so what is found from here on can only come from the saved
    // file.
    MapOpenWith::load(apps);
    EXPECT_EQ(MapOpenWith::instance().get_OpenWith(QStringLiteral("txt")).name, "viewer");
    // The binding is stored under the lower-case extension alone, although the file picked was
    // notes.TXT.
    EXPECT_FALSE(MapOpenWith::instance().has_OpenWith(QStringLiteral("TXT")));
    std::unique_ptr<orvFinder::GNode> root(orvFinder::GModel::load_from_xml_file(QFileInfo(apps)));
    ASSERT_TRUE(root);
    // The five top-level entries are still those of appsFile(): saving has neither dropped the
    // disabled ones nor put the binding among the applications.
    EXPECT_EQ(root->count(), 5);
    EXPECT_EQ(lines(count), 0) << "binding starts nothing";
}

} // namespace
