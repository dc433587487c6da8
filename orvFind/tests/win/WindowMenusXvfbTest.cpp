// The context menus of the main window on a real (virtual) display, opened with the right mouse
// button and walked with the keys: an entry runs at every depth of sub-menus, although the popup
// it belongs to is gone by the time the entry's delayed run comes.
#include "EventLoopWait.h"
#include "LogRecorder.h"
#include "MainWindow.h"
#include "MenuPath.h"
#include "NoDesktopOpener.h"
#include "OnModal.h"
#include "QtPrinters.h"
#include "RunnerSupport.h"
#include "ShownWindow.h"
#include "TestDir.h"
#include "UrlSink.h"

#include "dir/PreviewDir.h"
#include "gui/apps/WinTreeEditorApps.h"
#include "gui/bookmarks/DiaBookmark.h"
#include "gui/config/Bookmarks.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/previews/ContextPreviews.h"
#include "gui/previews/PreviewDefault.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/results/PanelResults.h"
#include "gui/win/SearchNoteLabel.h"
#include "gui/win/WinFinder.h"
#include "prog/MapOpenWith.h"

#include <orv/Preview.h>
#include <orv/PreviewAscii.h>
#include <orv/PreviewHex.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XPanelStacked.h>
#include <orv/XRuler.h>
#include <orv/XSearchMachines.h>
#include <orv/XTableViewClassic.h>
#include <orv/XTextView.h>
#include <orv/XTextViewModel.h>
#include <orv/XTools.h>
#include <orv/XTree.h>
#include <orv/XTreeViewFiles.h>

#include <QApplication>
#include <QDBusConnection>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using orvFinder::WinFinder;

// A press and release of the right button at `at` of the widget, through the window system.
void rightClick(QWidget *widget, const QPoint &at)
{
    QWidget *top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, widget->mapTo(top, at));
}

QString firstMachine()
{
    for (const orv::XSearchMachine &m : orv::XSearchMachines::get_search_machines(false).machines) {
        if (!m.is_separator())
            return m.title;
    }
    return QString();
}

// The message boxes that come up on the display: each one's title and text is read, then it is
// closed with Return as a user closes it.
class ShownBoxes
{
public:
    ShownBoxes()
    {
        QObject::connect(&tick, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts << box->windowTitle() + ": " + box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        tick.start(20);
    }
    QStringList texts;

private:
    QTimer tick;
};

class WindowMenusXvfbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        alpha = tree.createFile(QStringLiteral("alpha.txt"), "apple pie\n");
        tree.createFile(QStringLiteral("beta.txt"), "an apple\n");
        report = tree.file(QStringLiteral("report.txt"));
        // The application sits one sub-menu below "Open with ...".
        apps = tree.createFile(QStringLiteral("apps.xml"),
                               QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" ?>
<OVOpenWithInterface>
    <Menu title="Tools" >
        <OpenWith name="runner" openWith="%1" title="Runner" env="--ORVH_REPORT %2" >$(O_PATH)</OpenWith>
    </Menu>
</OVOpenWithInterface>
)")
                                   .arg(QStringLiteral(ORV_ARGV_HELPER), report)
                                   .toUtf8());
        savedApps = winFinderConfig.openWithConfig;
        winFinderConfig.openWithConfig = apps;
        MapOpenWith::instance().clear();
        WinFinder::ini();

        win = orvtest::showMainWindow(tree.path(), QSize(1200, 700));
        ASSERT_TRUE(orvtest::showActive(win));
    }

    void TearDown() override
    {
        winFinderConfig.openWithConfig = savedApps;
        if (win) {
            win->on_escape_key();
            orvtest::waitFor([&] { return !win->is_search_busy(); });
            win->close();
        }
        EXPECT_TRUE(orvtest::waitDeleted(win));
    }

    // Walks the menu that `open` pops up along `path`; false when an entry was not there.
    bool choose(const QStringList &path, const std::function<void()> &open)
    {
        orvtest::MenuPath walk(path);
        open();
        EXPECT_TRUE(walk.missing.isEmpty()) << walk.missing.join('|').toStdString();
        return walk.chosen;
    }

    // What the application wrote about its start: its arguments, one a line.
    QStringList reported() const { return runtest::parse(runtest::readText(report)).args; }

    bool reportDone() const { return orvtest::TestDir::readAll(report).contains("end\n"); }

    void find(unsigned flags, const QString &content)
    {
        win->filter_flags.set_flags(flags, false);
        win->apply_filter_bits(flags);
        win->combo_filter_content->setCurrentText(content);
        win->combo_pattern->setCurrentText(QStringLiteral("alpha.txt"));
        win->on_find();
        ASSERT_TRUE(orvtest::waitFor([&] { return !win->is_search_busy(); }));
        ASSERT_TRUE(
            orvtest::waitFor([&] { return win->results()->table()->model()->rowCount() == 1; }));
    }

    // alpha.txt as the tree's selection.
    bool selectAlphaInTheTree()
    {
        orv::XTreeViewFiles *view = win->tree();
        view->selectFile(alpha, true);
        return orvtest::waitFor([&] {
            return view->selectedFile().absoluteFilePath() == QFileInfo(alpha).absoluteFilePath();
        });
    }

    // The right button on the tree's selection.
    void clickSelectedInTheTree()
    {
        orv::XTreeViewFiles *view = win->tree();
        const QModelIndex index = view->selected_ModelIndex();
        view->scrollTo(index);
        rightClick(view->viewport(), view->visualRect(index).center());
    }

    // The right button on the first row of the result list.
    void clickFirstResult()
    {
        orv::XTableViewClassic *table = win->results()->table();
        rightClick(table->viewport(), table->visualRect(table->model()->index(0, 0)).center());
    }

    orvtest::TestDir tree;
    QString alpha, report, apps, savedApps;
    QPointer<WinFinder> win;
};

TEST_F(WindowMenusXvfbTest, TreeMenuEntriesRunAtEveryDepth)
{
    ASSERT_TRUE(selectAlphaInTheTree());
    const std::function<void()> openMenu = [&] {
        clickSelectedInTheTree();
    };
    orv::PreviewHex *hex = win->containerPreviews->preview_hex();
    ASSERT_NE(hex, nullptr);
    ASSERT_NE(win->containerPreviews->currentWidget(), hex->widget_preview())
        << "a text file shows as text first";

    ASSERT_TRUE(choose({orv::xt(QStringLiteral("View with ...")), hex->name()}, openMenu));
    EXPECT_TRUE(orvtest::waitFor(
        [&] { return win->containerPreviews->currentWidget() == hex->widget_preview(); }));
    EXPECT_EQ(hex->file_info().absoluteFilePath(), QFileInfo(alpha).absoluteFilePath());

    ASSERT_TRUE(choose({orv::xt(QStringLiteral("Open with ...")), "Tools", "Runner"}, openMenu));
    ASSERT_TRUE(orvtest::waitFor([&] { return reportDone(); }, 10000)) << "the program started";
    EXPECT_EQ(reported(), QStringList {QFileInfo(alpha).absoluteFilePath()});

    orvtest::UrlSink browser;
    const QString machine = firstMachine();
    ASSERT_FALSE(machine.isEmpty());
    ASSERT_TRUE(choose({orv::xt(QStringLiteral("Web Search")), machine}, openMenu));
    ASSERT_TRUE(orvtest::waitFor([&] { return !browser.urls.isEmpty(); }));
    EXPECT_TRUE(browser.urls.first().toString().contains(QLatin1String("alpha.txt")))
        << browser.urls.first().toString().toStdString();
}

TEST_F(WindowMenusXvfbTest, ResultListMenuEntriesRunAtEveryDepth)
{
    // A scan without content query lists files; a content search lists files with their hits,
    // under a menu of its own without "View with ...".
    for (const bool content : {false, true}) {
        SCOPED_TRACE(content ? "content results" : "file list");
        win->on_escape_key();
        find(content ? 128 | 2 : 2, content ? QStringLiteral("apple") : QString());
        orvFinder::PanelResults *panel = win->results();
        if (!content) {
            orv::PreviewHex *hex = panel->previews()->preview_hex();
            ASSERT_NE(hex, nullptr);
            ASSERT_TRUE(choose({orv::xt(QStringLiteral("View with ...")), hex->name()},
                               [&] { clickFirstResult(); }));
            EXPECT_TRUE(orvtest::waitFor(
                [&] { return panel->previews()->currentWidget() == hex->widget_preview(); }));
        }

        QFile::remove(report);
        ASSERT_TRUE(choose({orv::xt(QStringLiteral("Open with ...")), "Tools", "Runner"},
                           [&] { clickFirstResult(); }));
        ASSERT_TRUE(orvtest::waitFor([&] { return reportDone(); }, 10000)) << "the program started";
        EXPECT_EQ(reported(), QStringList {QFileInfo(alpha).absoluteFilePath()});

        orvtest::UrlSink browser;
        ASSERT_TRUE(choose({orv::xt(QStringLiteral("Web Search")), firstMachine()},
                           [&] { clickFirstResult(); }));
        ASSERT_TRUE(orvtest::waitFor([&] { return !browser.urls.isEmpty(); }));
        EXPECT_TRUE(browser.urls.first().toString().contains(QLatin1String("alpha.txt")));
    }
}

// A new user's data folder holds no programs file yet: a right click on a file still offers
// "Open with ..." with the application editor, where programs are added, and "Configure: <txt>".
TEST_F(WindowMenusXvfbTest, ANewUsersOpenWithMenuOffersTheEditorAndConfigure)
{
    const QString fresh = tree.createDir(QStringLiteral("fresh-data"));
    winFinderConfig.openWithConfig = fresh + QStringLiteral("/exported-programs2.xml");
    MapOpenWith::instance().clear();
    ASSERT_TRUE(selectAlphaInTheTree());
    const std::function<void()> openMenu = [&] {
        clickSelectedInTheTree();
    };
    orvtest::LogCapture log;

    ASSERT_TRUE(choose(
        {orv::xt(QStringLiteral("Open with ...")), orv::xt(QStringLiteral("Application Editor"))},
        openMenu));
    ASSERT_TRUE(orvtest::waitFor([] { return orvFinder::WinTreeEditorApps::is_open(); }));
    const QPointer<orvFinder::WinTreeEditorApps> editor = orvFinder::WinTreeEditorApps::instance();
    orvFinder::WinTreeEditorApps::close_instance();
    EXPECT_TRUE(orvtest::waitDeleted(editor));

    QWidget *form = win->containerPreviews->preview_default()->widget_preview();
    ASSERT_FALSE(form->isVisible()) << "a text file shows as text first";
    ASSERT_TRUE(choose({QStringLiteral("Configure: <txt>")}, openMenu));
    EXPECT_TRUE(orvtest::waitFor([&] { return form->isVisible(); })) << "the file's form";

    const std::vector<std::string> lines = log.stop("WinFinder_open_with::create_open_with_app");
    EXPECT_FALSE(orvtest::anyLineContains(lines, "problems loading"));
    bool said = false;
    for (const orvtest::LogRecorder::Line &l : log.recorder->lines)
        said = said || ((l.word & orv::INFO) != 0 && l.text.contains("no programs yet"));
    EXPECT_TRUE(said) << "the log says why the menu has no programs, as a note";
    EXPECT_FALSE(QFileInfo::exists(winFinderConfig.openWithConfig)) << "a menu writes nothing";
}

// On a machine with nothing to start programs with, each entry that hands the file to another
// program says in one box what did not start and why.
TEST_F(WindowMenusXvfbTest, EntriesThatCannotStartAProgramSaySo)
{
    const orvtest::NoDesktopOpener none;
    ASSERT_TRUE(selectAlphaInTheTree());
    const std::function<void()> openMenu = [&] {
        clickSelectedInTheTree();
    };
    const QString machine = firstMachine();
    ASSERT_FALSE(machine.isEmpty());
    const QString folder = QFileInfo(alpha).absolutePath();
    struct Row
    {
        QStringList entry;
        QString what;
        QString why;
    };
    std::vector<Row> rows = {
        {{orv::xt(QStringLiteral("Open with Default Program"))},
         "The default program for " + QFileInfo(alpha).absoluteFilePath(),
         "xdg-open is not on the PATH"},
        {{orv::xt(QStringLiteral("Terminal"))},
         "The terminal x-terminal-emulator in " + folder,
         "TERMINAL names the terminal program to use"},
        {{orv::xt(QStringLiteral("Web Search")), machine},
         "The web search \"" + machine + "\" for https://",
         "no web browser was found"},
    };
    // Where a session bus runs, a real file manager might answer.
    if (!QDBusConnection::sessionBus().isConnected())
        rows.push_back({{orv::xt(QStringLiteral("File Manager"))},
                        "A file manager for " + folder,
                        "no file manager answers on the session bus"});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.entry.join('|').toStdString());
        ShownBoxes boxes;
        ASSERT_TRUE(choose(row.entry, openMenu));
        ASSERT_TRUE(orvtest::waitFor([&] { return !boxes.texts.isEmpty(); }, 10000));
        orvtest::spin(300); // a second box would be up by now
        ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("\n---\n").toStdString();
        const QString text = boxes.texts.front();
        EXPECT_TRUE(text.startsWith("Not started: These could not be started:\n\n" + row.what))
            << text.toStdString();
        EXPECT_TRUE(text.contains(row.why)) << text.toStdString();
    }
}

// With "Read-Only" set (the default) F2 and the rename and delete handlers refuse and say so;
// nothing on disk changes. Without it F2 renames, so the key does reach the rename.
TEST_F(WindowMenusXvfbTest, ReadOnlyRefusesRenameAndDelete)
{
    const bool saved = winFinderConfig.flag_ov_read_only;
    winFinderConfig.flag_ov_read_only = true;
    orv::XTreeViewFiles *view = win->tree();
    view->selectFile(alpha, true);
    ASSERT_TRUE(orvtest::waitFor([&] {
        orv::Preview *p = orvFinder::ContextPreviews::currentPreview();
        return p && p->file_info().absoluteFilePath() == QFileInfo(alpha).absoluteFilePath();
    }));
    view->setFocus();
    const QString renamed = tree.file(QStringLiteral("renamed.txt"));
    const QString refusal = orv::xt(QStringLiteral("Read-Only")) + QStringLiteral(": ")
        + orv::xt(QStringLiteral("Delete,rename - not allowed"));

    // An answer an input box would take as the new name: the warning takes it instead.
    orv::XBox::clearAnswers();
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok(QStringLiteral("renamed.txt")));
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_EQ(orv::XBox::scriptedBoxes(), QStringList {refusal});
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok(QStringLiteral("renamed.txt")));
    win->rename_file(QFileInfo(alpha));
    orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
    win->on_delete(QFileInfo(alpha));
    orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
    win->on_delete(QFileInfo(tree.path()));
    EXPECT_EQ(orv::XBox::scriptedBoxes(), (QStringList {refusal, refusal, refusal, refusal}));
    EXPECT_TRUE(QFileInfo::exists(alpha));
    EXPECT_FALSE(QFileInfo::exists(renamed));
    EXPECT_TRUE(QFileInfo(tree.path()).isDir());

    winFinderConfig.flag_ov_read_only = false;
    orv::XBox::clearAnswers();
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok(QStringLiteral("renamed.txt")));
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_TRUE(orvtest::waitFor([&] { return QFileInfo::exists(renamed); }));
    EXPECT_FALSE(QFileInfo::exists(alpha));
    orv::XBox::clearAnswers();
    winFinderConfig.flag_ov_read_only = saved;
}

} // namespace

// "Configure: <txt>" on a file of the folder listing opens the file's open-with form in the
// listing's own pane, beside the listing. A page that takes the listing's place on the search page
// (the result panel's form, where that menu used to open it) goes again with F5 or a click on the
// folder in the tree.
TEST_F(WindowMenusXvfbTest, TheListingComesBackAfterConfigure)
{
    orv::XTreeViewFiles *view = win->tree();
    const QString folder = QFileInfo(tree.path()).absoluteFilePath();
    ASSERT_TRUE(
        orvtest::waitFor([&] { return view->selectedFile().absoluteFilePath() == folder; }));
    QTableWidget *listing = nullptr;
    ASSERT_TRUE(orvtest::waitFor([&] {
        listing = win->containerPreviews->findChild<QTableWidget *>(QStringLiteral("previewDir"));
        return listing && listing->isVisible() && listing->rowCount() >= 3;
    }));
    const int rows = listing->rowCount();
    orvFinder::PreviewDir *dir = win->current_preview_dir();
    ASSERT_NE(dir, nullptr);
    ASSERT_NE(dir->context_previews(), nullptr);
    QWidget *ownForm = dir->context_previews()->container()->preview_default()->widget_preview();
    int row = 0;
    while (row < listing->rowCount()
           && listing->model()->index(row, 0).data().toString() != QStringLiteral("alpha.txt"))
        ++row;
    ASSERT_LT(row, listing->rowCount());
    const QRect cell = listing->visualRect(listing->model()->index(row, 0));
    ASSERT_TRUE(choose({QStringLiteral("Configure: <txt>")},
                       [&] { rightClick(listing->viewport(), cell.center()); }));
    EXPECT_TRUE(orvtest::waitFor([&] { return ownForm->isVisible(); }))
        << "the form in the listing's pane";
    EXPECT_TRUE(listing->isVisible());
    EXPECT_EQ(listing->rowCount(), rows);

    struct Case
    {
        const char *what;
        std::function<void()> back;
    };
    const Case cases[] = {
        {"F5",
         [&] {
             QWidget *focus = QApplication::focusWidget();
             QTest::keyClick(focus ? focus : win.data(), Qt::Key_F5);
         }},
        {"a click on the folder",
         [&] {
             const QModelIndex index = view->selected_ModelIndex();
             view->scrollTo(index);
             QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                               view->visualRect(index).center());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        win->results()->previewChooser().on_select_default(QFileInfo(alpha));
        ASSERT_TRUE(orvtest::waitFor([&] { return !listing->isVisible(); }))
            << "the result panel's form in the listing's place";
        c.back();
        EXPECT_TRUE(
            orvtest::waitFor([&] { return listing->isVisible() && listing->rowCount() == rows; }));
        EXPECT_EQ(view->selectedFile().absoluteFilePath(), folder);
        EXPECT_EQ(win->navigationBar->editPath->text(), folder);
    }
}

namespace {

// The bookmarks as the bookmarks file holds them, "title=path" each.
QStringList storedBookmarks()
{
    orv::XTree tree;
    QStringList out;
    if (!Bookmarks::load(tree, Bookmarks::file_path()))
        return out;
    for (const Bookmark &b : Bookmarks::from_tree(tree))
        out << b.title + "=" + b.path;
    return out;
}

// The bookmark list empty and no bookmarks file.
void noBookmarks()
{
    Bookmarks::to_tree(Bookmarks::instance(), {});
    QFile::remove(Bookmarks::file_path());
    QFile::remove(Bookmarks::file_path() + ".bak");
    Bookmarks::reset_file_state();
}

} // namespace

// A bookmark added and edited with the right button in the tree, in the folder listing and in the
// result table: the dialog's Path reads as read-only and cannot be typed over, a bookmarked one
// offers "Edit Bookmark" and "Remove Bookmark" and no "Add Bookmark", and the bookmarks file keeps
// every bookmark with the path it was made for.
TEST_F(WindowMenusXvfbTest, ABookmarkedFolderOffersEditAndRemoveAndNothingIsLost)
{
    noBookmarks();
    const auto clear = qScopeGuard([] { noBookmarks(); });
    const QString docs =
        QFileInfo(tree.createFile(QStringLiteral("docs/a.txt"), "a\n")).absolutePath();
    const QString more =
        QFileInfo(tree.createFile(QStringLiteral("more/b.txt"), "b\n")).absolutePath();
    const QString alphaPath = QFileInfo(alpha).absoluteFilePath();
    const QString add = orv::xt(QStringLiteral("Add Bookmark"));
    const QString edit = orv::xt(QStringLiteral("Edit Bookmark"));
    const QString remove = orv::xt(QStringLiteral("Remove Bookmark"));

    orv::XTreeViewFiles *view = win->tree();
    QTableWidget *listing = nullptr;
    const auto listingRow = [&](const QString &name) {
        listing = win->containerPreviews->findChild<QTableWidget *>(QStringLiteral("previewDir"));
        for (int r = 0; listing && r < listing->rowCount(); ++r)
            if (listing->model()->index(r, 0).data().toString() == name)
                return r;
        return -1;
    };
    struct Place
    {
        const char *what;
        QString path;
        std::function<void()> show; // the row on the screen
        std::function<void()> click; // the right button on the row
    };
    const Place places[] = {
        {"a folder in the tree", docs,
         [&] { ASSERT_TRUE(orvtest::waitFor([&] { return view->indexFromDir(docs).isValid(); })); },
         [&] {
             const QModelIndex index = view->indexFromDir(docs);
             view->scrollTo(index);
             rightClick(view->viewport(), view->visualRect(index).center());
         }},
        {"a folder of the folder listing", more,
         [&] {
             view->selectFile(tree.path(), true);
             ASSERT_TRUE(
                 orvtest::waitFor([&] { return listingRow("more") >= 0 && listing->isVisible(); }));
         },
         [&] {
             const QModelIndex index = listing->model()->index(listingRow("more"), 0);
             rightClick(listing->viewport(), listing->visualRect(index).center());
         }},
        {"a row of the result table", alphaPath, [&] { find(2, QString()); },
         [&] {
             clickFirstResult();
         }},
    };
    QStringList expected;
    for (const Place &p : places) {
        SCOPED_TRACE(p.what);
        p.show();
        // The dialog as the user meets it: a new name typed, the path typed over, OK.
        const auto rename = [&](const QString &name) {
            return orvtest::OnModal<orvFinder::DiaBookmark>(
                [name, path = p.path](orvFinder::DiaBookmark &dialog) {
                    EXPECT_TRUE(dialog.editPath->isReadOnly());
                    // Painted as read-only: not in the Name field's colour.
                    const auto background = [](QWidget *w) {
                        return w->grab()
                            .toImage()
                            .pixelColor(w->width() - 8, w->height() / 2)
                            .name();
                    };
                    EXPECT_NE(background(dialog.editPath), background(dialog.editName));
                    for (QLineEdit *field : {static_cast<QLineEdit *>(dialog.editName),
                                             static_cast<QLineEdit *>(dialog.editPath)}) {
                        QTest::mouseClick(field, Qt::LeftButton);
                        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClicks(field,
                                         field == dialog.editName ? name : QStringLiteral("/x"));
                    }
                    EXPECT_EQ(dialog.editName->text(), name);
                    EXPECT_EQ(dialog.editPath->text(), path) << "the path is not typed over";
                    QTest::mouseClick(dialog.buttonOk, Qt::LeftButton);
                },
                true);
        };
        {
            auto dialog = rename(QStringLiteral("first"));
            ASSERT_TRUE(choose({add}, p.click));
            ASSERT_TRUE(orvtest::waitFor([&] { return dialog.shown; }));
        }
        expected << "first=" + p.path;
        ASSERT_TRUE(orvtest::waitFor([&] { return storedBookmarks() == expected; }))
            << storedBookmarks().join('|').toStdString();

        // Bookmarked now: the menu's bookmark entries are edit and remove.
        orvtest::MenuPath again({add});
        p.click();
        ASSERT_TRUE(orvtest::waitFor([&] { return !again.missing.isEmpty(); }))
            << "\"Add Bookmark\" is offered again";
        EXPECT_TRUE(again.missing.contains(edit)) << again.missing.join('|').toStdString();
        EXPECT_TRUE(again.missing.contains(remove));

        {
            auto dialog = rename(QStringLiteral("second"));
            ASSERT_TRUE(choose({edit}, p.click));
            ASSERT_TRUE(orvtest::waitFor([&] { return dialog.shown; }));
        }
        expected.last() = "second=" + p.path;
        ASSERT_TRUE(orvtest::waitFor([&] { return storedBookmarks() == expected; }))
            << storedBookmarks().join('|').toStdString();
    }

    // The last one removed from its menu: the others stay.
    ASSERT_TRUE(choose({remove}, places[2].click));
    expected.removeLast();
    EXPECT_TRUE(orvtest::waitFor([&] { return storedBookmarks() == expected; }))
        << storedBookmarks().join('|').toStdString();
}

// A bookmark whose folder is gone, chosen from the bookmarks menu (Alt+B): the window says so in
// the path note and the status line, and the folder shown stays.
TEST_F(WindowMenusXvfbTest, AGoneBookmarkSaysSo)
{
    noBookmarks();
    const auto clear = qScopeGuard([] { noBookmarks(); });
    const QString gone = tree.file(QStringLiteral("gone"));
    Bookmarks::add_bookmark(Bookmarks::instance(), {QStringLiteral("old place"), gone});
    orv::XTreeViewFiles *view = win->tree();
    const QString shown = view->selectedFile().absoluteFilePath();
    ASSERT_EQ(shown, QFileInfo(tree.path()).absoluteFilePath());
    const QString said = QStringLiteral("'%1': No such file or directory").arg(gone);
    const std::function<void()> altB = [&] {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : win.data(), Qt::Key_B, Qt::AltModifier);
    };
    ASSERT_TRUE(choose({QStringLiteral("old place")}, altB));
    EXPECT_TRUE(orvtest::waitFor([&] {
        return win->labelSearchNote->isVisible() && win->labelSearchNote->toolTip() == said;
    })) << win->labelSearchNote->toolTip().toStdString();
    EXPECT_EQ(win->status_label->text(), said);
    EXPECT_EQ(view->selectedFile().absoluteFilePath(), shown);
    EXPECT_EQ(win->navigationBar->editPath->text(), shown);

    // A bookmark whose folder is there takes the tree to it, and the note goes.
    const QString docs =
        QFileInfo(tree.createFile(QStringLiteral("docs/a.txt"), "a\n")).absolutePath();
    Bookmarks::add_bookmark(Bookmarks::instance(), {QStringLiteral("docs"), docs});
    ASSERT_TRUE(choose({QStringLiteral("docs")}, altB));
    EXPECT_TRUE(orvtest::waitFor([&] { return view->selectedFile().absoluteFilePath() == docs; }));
    EXPECT_TRUE(orvtest::waitFor([&] { return win->labelSearchNote->isHidden(); }));
}

// A program started on a file from "Open with ...": the preview keeps the file with its line
// numbers, also after a click on the same row, in the tree and in the result table.
TEST_F(WindowMenusXvfbTest, ThePreviewKeepsItsFileAfterOpenWith)
{
    const QString path = QFileInfo(alpha).absoluteFilePath();
    orv::XTreeViewFiles *view = win->tree();
    orv::XTableViewClassic *table = win->results()->table();
    const auto leftClick = [&](QWidget *widget, const QPoint &at) {
        QTest::mouseClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget->mapTo(win, at));
    };
    const struct
    {
        const char *name;
        std::function<void()> show; // the file's row on the screen
        std::function<QWidget *()> area; // where its row is
        std::function<QPoint()> row;
        orvFinder::XContainerPreviews *container;
    } cases[] = {
        {"a file of the tree", [&] { ASSERT_TRUE(selectAlphaInTheTree()); },
         [&] { return view->viewport(); },
         [&] {
             view->scrollTo(view->selected_ModelIndex());
             return view->visualRect(view->selected_ModelIndex()).center();
         },
         win->containerPreviews},
        {"a row of a search by name", [&] { find(2, QString()); },
         [&] { return table->viewport(); },
         [&] { return table->visualRect(table->model()->index(0, 0)).center(); },
         win->results()->previews()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        auto *text = dynamic_cast<orv::PreviewAscii *>(
            c.container->preview_by_extension(QStringLiteral("txt")));
        ASSERT_NE(text, nullptr);
        auto *ruler = text->widget_preview()->findChild<orv::XRuler *>();
        ASSERT_NE(ruler, nullptr);
        const auto showsAlpha = [&] {
            orv::viewText::XTextViewModel *model = text->get_XTextView().getTextViewModel();
            return c.container->currentWidget() == text->widget_preview()
                && text->file_info().absoluteFilePath() == path && model && model->rowCount() > 0
                && model->stringAtRow(0) == "apple pie" && ruler->rowCount() > 0;
        };
        leftClick(c.area(), c.row());
        ASSERT_TRUE(orvtest::waitFor(showsAlpha));

        QFile::remove(report);
        orvtest::MenuPath runner({orv::xt(QStringLiteral("Open with ...")), "Tools", "Runner"});
        rightClick(c.area(), c.row());
        ASSERT_TRUE(orvtest::waitFor([&] { return reportDone(); }, 10000)) << "the program started";
        EXPECT_TRUE(runner.chosen);
        EXPECT_TRUE(showsAlpha());
        leftClick(c.area(), c.row());
        EXPECT_TRUE(orvtest::waitFor(showsAlpha));
    }
}

// A bookmark dialog opened from a result row and closed without a change: the first click on
// "Back" goes back to the search page.
TEST_F(WindowMenusXvfbTest, TheFirstClickOnBackGoesBackAfterADialogOfAResult)
{
    noBookmarks();
    const auto clear = qScopeGuard([] { noBookmarks(); });
    const struct
    {
        const char *name;
        bool bookmarked; // the row's file has a bookmark: its menu offers "Edit Bookmark"
        QString entry;
        std::function<void(orvFinder::DiaBookmark &)> close;
    } cases[] = {
        {"the bookmark dialog, Escape", false, orv::xt(QStringLiteral("Add Bookmark")),
         [](orvFinder::DiaBookmark &d) {
             QTest::keyClick(&d, Qt::Key_Escape);
         }},
        {"the bookmark's edit, Cancel", true, orv::xt(QStringLiteral("Edit Bookmark")),
         [](orvFinder::DiaBookmark &d) {
             QTest::mouseClick(d.buttonCancel, Qt::LeftButton);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bookmarked)
            Bookmarks::add_bookmark(Bookmarks::instance(),
                                    {QStringLiteral("alpha"), QFileInfo(alpha).absoluteFilePath()});
        find(128 | 2, QStringLiteral("apple"));
        ASSERT_TRUE(win->stack_top()->isCurrentWidget(win->pageContentResult));
        {
            orvtest::OnModal<orvFinder::DiaBookmark> dialog(c.close, true);
            ASSERT_TRUE(choose({c.entry}, [&] { clickFirstResult(); }));
            ASSERT_TRUE(orvtest::waitFor(
                [&] { return dialog.shown && !QApplication::activeModalWidget(); }));
        }
        orv::XButton *back = nullptr;
        for (orv::XButton *b : win->pageContentResult->findChildren<orv::XButton *>())
            if (b->text() == orv::xt(QStringLiteral("Back")))
                back = b;
        ASSERT_NE(back, nullptr);
        QTest::mouseClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          back->mapTo(win, back->rect().center()));
        EXPECT_TRUE(
            orvtest::waitFor([&] { return win->stack_top()->isCurrentWidget(win->pageSearch); }));
    }
}
