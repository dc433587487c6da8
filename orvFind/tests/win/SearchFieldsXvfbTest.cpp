// The search window on a laptop-sized virtual display (1366 x 768), driven with key and mouse
// events as a user drives it over a small tree: the fields search for what was typed and come back
// as they were left, the hidden-files switch, tree, listing and search agree, day bounds, Ctrl+C
// in the text preview, Tab out of the lists, and the window's size; its picture at 1024 x 600
// goes to build/artifacts/laptop-window.png.
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "SearchWindowXvfb.h"
#include "ShownWindow.h"
#include "TestDir.h"

#include "find/OrvFind.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/results/PanelResults.h"
#include "gui/win/WinFinder.h"

#include <orv/KernelGUI.h>
#include <orv/PreviewAscii.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XDateEdit.h>
#include <orv/XDirInfo.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XNode.h>
#include <orv/XPanelStacked.h>
#include <orv/XStatusBar.h>
#include <orv/XTableViewClassic.h>
#include <orv/XTextView.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using orvFinder::WinFinder;

const QString dotFile = QStringLiteral(".dot.txt");

// Real pointer events through the X server: a press, a move with the button held and a release.
bool drag_on_screen(const QPoint &from, const QPoint &to)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (tool.isEmpty())
        return false;
    const QStringList args = {QStringLiteral("mousemove"), QString::number(from.x()),
                              QString::number(from.y()),   QStringLiteral("mousedown"),
                              QStringLiteral("1"),         QStringLiteral("mousemove"),
                              QString::number(to.x()),     QString::number(to.y()),
                              QStringLiteral("mouseup"),   QStringLiteral("1")};
    return QProcess::execute(tool, args) == 0;
}

class SearchFields : public orvtest::SearchWindowXvfb
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the virtual display";
        winFinderConfig.flagConfirmQuit = false;
        winFinderConfig.filterBits = 32;
        const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(12, 0));
        for (const auto &f :
             {std::pair<QString, QByteArray>(dotFile, "brisk\n"),
              {QStringLiteral("walk.txt"), "a brisk walk\n"},
              {QStringLiteral("meat.txt"), "brisket\n"},
              {QStringLiteral("x.t"), "two\n"},
              {QStringLiteral("notes.txt"), "first line\nsecond line\nthird line\n"}}) {
            const QString path = tree.createFile(f.first, f.second);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(yesterday, QFileDevice::FileModificationTime));
        }
        tree.createFile(QStringLiteral("today.log"), "fresh\n");
        orv::XNode *app = orv::KernelGUI::kernelGui().getCreateNodeApplication();
        static int windows = 0;
        node = app->getCreateNode(QStringLiteral("GUI"), QString(), nullptr)
                   ->getCreateNode(QStringLiteral("Window%1").arg(++windows), QString(), nullptr);
    }

    // The window as the program opens it, on the tree's folder, active.
    void open(orv::XNode *n)
    {
        win = new WinFinder();
        win->init_window(n);
        orvFinder::WindowBase::setupTray(win);
        win->setUp(tree.path());
        orv::XTools::centerOnScreen(win, QSize(1200, 600));
        ASSERT_TRUE(orvtest::showActive(win));
        ASSERT_TRUE(orvtest::waitFor([&] {
            return win->tree()->selectedFile().absoluteFilePath()
                == QFileInfo(tree.path()).absoluteFilePath();
        }));
    }

    // Closed as the user closes it: the window saves its state into its node.
    void close_window()
    {
        win->close();
        ASSERT_TRUE(orvtest::waitDeleted(win));
    }

    // Alt with the key shows the filter field, as the user switches it on.
    void show_field(int k, QWidget *field)
    {
        key(k, Qt::AltModifier);
        ASSERT_TRUE(orvtest::waitFor([&] { return field->isVisible(); }));
    }

    // Replaces the field's text by typing.
    void type_into(QComboBox *combo, const QString &text)
    {
        combo->setFocus();
        ASSERT_TRUE(orvtest::waitFor([&] { return combo->lineEdit()->hasFocus(); }));
        QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(combo->lineEdit(), text);
    }

    QStringList click_find()
    {
        clickFind();
        return rows();
    }

    // The names the tree lists in the folder, once its plain files are there and, within a few
    // seconds, the dot file as expected.
    QStringList tree_names(bool withDot)
    {
        orv::XTreeViewFiles *t = win->tree();
        QStringList names;
        orvtest::waitFor(
            [&] {
                names.clear();
                const QModelIndex parent = t->indexFromDir(tree.path());
                for (int r = 0; r < t->model()->rowCount(parent); ++r)
                    names << t->model()->index(r, 0, parent).data().toString();
                return names.contains(QStringLiteral("walk.txt"))
                    && names.contains(dotFile) == withDot;
            },
            3000);
        names.sort();
        return names;
    }

    QTableWidget *listing() const
    {
        return win->containerPreviews->findChild<QTableWidget *>(QStringLiteral("previewDir"));
    }

    // The names the folder listing shows, waited for as the tree's.
    QStringList listing_names(bool withDot)
    {
        QStringList names;
        orvtest::waitFor(
            [&] {
                names.clear();
                QTableWidget *t = listing();
                for (int r = 0; t && r < t->rowCount(); ++r)
                    if (t->item(r, 0))
                        names << t->item(r, 0)->text();
                return names.contains(QStringLiteral("walk.txt"))
                    && names.contains(dotFile) == withDot;
            },
            3000);
        names.sort();
        return names;
    }

    // Opens the filter menu with Alt+F; steps act on it while it runs, then it is closed.
    void with_filter_menu(const std::function<void(QMenu &)> &steps)
    {
        bool ran = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || ran)
                return;
            ran = true;
            steps(*menu);
            if (menu->isVisible())
                QTest::keyClick(menu, Qt::Key_Escape);
        });
        poll.start(20);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activePopupWidget())
                w->close();
        });
        guard.start(5000);
        // A menu closed just before gives the window back its activation a while later; a key
        // pressed before that reaches none of its hot keys.
        EXPECT_TRUE(orvtest::waitFor([&] { return win->isActiveWindow(); }));
        key(Qt::Key_F, Qt::AltModifier);
        EXPECT_TRUE(ran) << "the filter menu opened";
    }

    static QAction *action(QMenu &menu, const QString &text)
    {
        for (QAction *a : menu.actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    bool hidden_switch_checked()
    {
        bool checked = false;
        with_filter_menu([&](QMenu &menu) {
            QAction *a = action(menu, orv::xt(QStringLiteral("Hidden Files ( .xy )")));
            ASSERT_NE(a, nullptr);
            checked = a->isChecked();
        });
        return checked;
    }

    // The files a search of the query finds, one after the other, without the window; dot files
    // with them.
    QStringList hit_names(const QString &query)
    {
        orv::XDirInfo dir;
        dir.setHiddenFiles(true);
        dir.scan_dir(tree.path());
        dir.setup_filtered_files(orv::XFileFilter(), false);
        orv::find::XContentFilter filter;
        EXPECT_TRUE(filter.createSymbols(query, false));
        QStringList names;
        for (const orvFinder::FileResult &r :
             orvFinder::OrvFind::find_sequential(dir.get_view_filtered_files(), filter))
            names << r.file_info.fileName();
        names.sort();
        return names;
    }

    static void set_history(orv::XNode *n, const QString &combo, const QString &item)
    {
        orv::XNode *h = n->getCreateNode(QStringLiteral("SearchHistory"), QString(), nullptr)
                            ->getCreateNode(combo, QString(), nullptr);
        h->set_string_array(QStringLiteral("pattern"), {item});
        h->setInt(QStringLiteral("currIndex"), 0);
    }

    orvtest::TestDir tree;
    orv::XNode *node = nullptr;
};

// Typing the start of a history item and pressing Return searches for what was typed, in the
// content, name-pattern and NOT-pattern fields; the history stays in the drop-down list.
TEST_F(SearchFields, ReturnRunsTheTypedText)
{
    node->setUInt(QStringLiteral("filterFlags"), 64);
    set_history(node, QStringLiteral("Content"), QStringLiteral("brisket"));
    set_history(node, QStringLiteral("PatternFile"), QStringLiteral("*.txt"));
    set_history(node, QStringLiteral("NPatternFile"), QStringLiteral("*.txt"));
    open(node);
    const QStringList brisk = hit_names(QStringLiteral("brisk"));
    ASSERT_NE(brisk, hit_names(QStringLiteral("brisket")));

    struct Field
    {
        const char *what;
        int key; // with Alt, shows and hides the field
        QComboBox *combo;
        QString typed;
        QStringList rows;
    };
    const Field fields[] = {
        {"content", Qt::Key_C, win->combo_filter_content, QStringLiteral("brisk"), brisk},
        {"name pattern",
         Qt::Key_P,
         win->combo_pattern,
         QStringLiteral("*.t"),
         {QStringLiteral("x.t")}},
        {"NOT pattern",
         Qt::Key_N,
         win->combo_not_pattern,
         QStringLiteral("*.t"),
         {dotFile, QStringLiteral("meat.txt"), QStringLiteral("notes.txt"),
          QStringLiteral("today.log"), QStringLiteral("walk.txt")}},
    };
    for (const Field &f : fields) {
        SCOPED_TRACE(f.what);
        const QString history = f.combo->itemText(0);
        show_field(f.key, f.combo);
        type_into(f.combo, f.typed);
        EXPECT_EQ(f.combo->currentText(), f.typed);
        QTest::keyClick(f.combo->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(rows(), f.rows);
        EXPECT_EQ(f.combo->itemText(0), history) << "the history stays";
        backToTheSearchPage();
        key(f.key, Qt::AltModifier);
    }
}

// The name field is left empty, then with a text that is no history item: after each restart it
// holds what it held, and an empty field searches every file.
TEST_F(SearchFields, NameFieldComesBackAsItWasLeft)
{
    node->setUInt(QStringLiteral("filterFlags"), 0);
    set_history(node, QStringLiteral("PatternFile"), QStringLiteral("*.c"));
    open(node);
    show_field(Qt::Key_P, win->combo_pattern);
    EXPECT_EQ(win->combo_pattern->currentText(), QStringLiteral("*.c"));
    type_into(win->combo_pattern, QString());
    close_window();

    struct Case
    {
        QString typed; // typed before the next restart; null: nothing typed
        QString shown; // the field after the restart
    };
    const Case cases[] = {{QString(), QString()},
                          {QStringLiteral("*.log"), QStringLiteral("*.log")},
                          {QStringLiteral("*.c"), QStringLiteral("*.c")}};
    std::unique_ptr<orv::XNode> restarted;
    orv::XNode *saved = node;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // A restart reads the node back from its file form.
        QByteArray bytes;
        orv::XNode::saveNodeToQByteArray(*saved, bytes);
        std::unique_ptr<orv::XNode> next(orv::XNode::parseQByteArray(bytes));
        ASSERT_NE(next, nullptr);
        open(next.get());
        EXPECT_EQ(win->combo_pattern->currentText(), c.shown);
        EXPECT_TRUE(win->combo_pattern->isVisible());
        EXPECT_EQ(win->combo_pattern->itemText(0), QStringLiteral("*.c")) << "the history stays";
        if (c.shown.isEmpty()) {
            EXPECT_EQ(click_find().size(), 5) << "an empty field names every file";
        } else if (c.shown == QLatin1String("*.log")) {
            EXPECT_EQ(click_find(), QStringList {QStringLiteral("today.log")});
        }
        if (!win->stack_top()->isCurrentWidget(win->pageSearch))
            backToTheSearchPage();
        if (&c != &cases[2])
            type_into(win->combo_pattern, (&c + 1)->typed);
        close_window();
        restarted = std::move(next);
        saved = restarted.get();
    }
}

// At the first show the switch, the tree, the folder listing and the search agree: on a fresh
// start all leave the dot file out; a window saved with the switch on shows and searches it
// although an older flag says otherwise; ticking the switch turns all three.
TEST_F(SearchFields, HiddenFilesSwitchAgreesFromTheFirstShow)
{
    struct Case
    {
        const char *what;
        bool saveFlags; // the window's own flag word holds the switch
        bool switchOn;
    };
    const Case cases[] = {{"fresh start", false, false}, {"saved on", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        orv::XNode *n = node->getCreateNode(QString::fromUtf8(c.what), QString(), nullptr);
        if (c.saveFlags) {
            n->setUInt(QStringLiteral("filterFlags"), 64);
            n->setBool(QStringLiteral("flagHiddenFiles"), false);
        }
        open(n);
        bool on = c.switchOn;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(on ? "dot files shown" : "dot files left out");
            EXPECT_EQ(hidden_switch_checked(), on);
            EXPECT_EQ(tree_names(on).contains(dotFile), on);
            EXPECT_EQ(listing_names(on).contains(dotFile), on);
            const QStringList found = click_find();
            EXPECT_EQ(found.contains(dotFile), on);
            EXPECT_TRUE(found.contains(QStringLiteral("walk.txt")));
            backToTheSearchPage();
            // The user ticks the switch in the filter menu.
            with_filter_menu([&](QMenu &menu) {
                QAction *a = action(menu, orv::xt(QStringLiteral("Hidden Files ( .xy )")));
                ASSERT_NE(a, nullptr);
                QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(a).center());
            });
            on = !on;
            ASSERT_TRUE(orvtest::waitFor([&] { return win->filter_flags.isFlag(64) == on; }));
            win->tree()->selectFile(tree.path(), true);
        }
        close_window();
    }
}

// "<=" today keeps today's file, "=" today is the whole of today.
TEST_F(SearchFields, DayBoundsInTheWindow)
{
    node->setUInt(QStringLiteral("filterFlags"), 0);
    open(node);
    show_field(Qt::Key_T, win->panelTime);
    EXPECT_EQ(win->combo_time->currentText(), QStringLiteral("<="));
    EXPECT_EQ(win->date1->date(), QDate::currentDate());
    EXPECT_EQ(click_find(),
              (QStringList {QStringLiteral("meat.txt"), QStringLiteral("notes.txt"),
                            QStringLiteral("today.log"), QStringLiteral("walk.txt"),
                            QStringLiteral("x.t")}));
    backToTheSearchPage();
    win->combo_time->setFocus();
    QTest::keyClick(win->combo_time, Qt::Key_Down);
    ASSERT_EQ(win->combo_time->currentText(), QStringLiteral("="));
    EXPECT_EQ(click_find(), QStringList {QStringLiteral("today.log")});
}

// A selection over two lines of the text preview goes to the clipboard whole, as "Copy Selection"
// copies it; without a selection Ctrl+C copies the current line.
TEST_F(SearchFields, CtrlCInTheTextPreviewCopiesTheSelection)
{
    node->setUInt(QStringLiteral("filterFlags"), 0);
    set_history(node, QStringLiteral("Content"), QStringLiteral("second"));
    open(node);
    show_field(Qt::Key_C, win->combo_filter_content);
    QTest::mouseClick(win->buttonFind, Qt::LeftButton);
    ASSERT_EQ(rows(), QStringList {QStringLiteral("notes.txt")});
    orv::PreviewAscii *preview = textPreview();
    ASSERT_NE(preview, nullptr);
    orv::viewText::XTextView &view = preview->get_XTextView();
    ASSERT_TRUE(orvtest::waitFor([&] { return view.isVisible() && view.count_lines() >= 3; }));
    QWidget *port = view.viewport();
    const QRect first = view.visualRect(view.model()->index(0, 0));
    const QRect second = view.visualRect(view.model()->index(1, 0));
    // From the first character of the first line into the word "second" of the next one.
    const int inSecond =
        second.left() + view.fontMetrics().horizontalAdvance(QStringLiteral("secon"));
    ASSERT_TRUE(drag_on_screen(port->mapToGlobal(QPoint(first.left() + 1, first.center().y())),
                               port->mapToGlobal(QPoint(inSecond, second.center().y()))));
    ASSERT_TRUE(orvtest::waitFor([&] { return view.getSelectedText(0).contains("second"); }));
    const QString selection = view.getSelectedText(0);
    EXPECT_TRUE(selection.startsWith(QStringLiteral("first line"))) << selection.toStdString();

    QApplication::clipboard()->clear();
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), selection);

    // A click behind the end of the third line clears the selection and makes that line current.
    const QRect third = view.visualRect(view.model()->index(2, 0));
    QTest::mouseClick(port, Qt::LeftButton, {}, QPoint(port->width() - 4, third.center().y()));
    ASSERT_TRUE(orvtest::waitFor([&] { return !view.hasSelectedText(0); }));
    QApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("third line"));
}

// Tab moves the focus out of the result table and out of the folder listing; the arrows still
// move between the rows.
TEST_F(SearchFields, TabLeavesTheLists)
{
    node->setUInt(QStringLiteral("filterFlags"), 0);
    open(node);
    const QStringList all = click_find();
    ASSERT_GE(all.size(), 3);
    QTableView *results = win->results()->table();
    for (int pass = 0; pass < 2; ++pass) {
        QAbstractItemView *view = pass == 0 ? static_cast<QAbstractItemView *>(results) : nullptr;
        if (pass == 1) {
            backToTheSearchPage();
            win->tree()->selectFile(tree.file(QStringLiteral("walk.txt")), true);
            win->tree()->selectFile(tree.path(), true);
            listing_names(false);
            view = listing();
        }
        SCOPED_TRACE(pass == 0 ? "result table" : "folder listing");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(orvtest::waitFor([&] { return view->isVisible(); }));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(0, 1)).center());
        ASSERT_TRUE(orvtest::waitFor([&] { return view->hasFocus(); }));
        QTest::keyClick(view, Qt::Key_Down);
        EXPECT_EQ(view->currentIndex().row(), 1) << "the arrows move between the rows";
        QTest::keyClick(view, Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        EXPECT_NE(focus, view);
        EXPECT_FALSE(focus && view->isAncestorOf(focus));
        EXPECT_EQ(view->currentIndex().row(), 1);
    }
}

// On a 1366 x 768 screen the window's minimum is at most 1024 x 600 with every filter row and
// both fields of the range operators shown, and no shown row makes it taller than the screen.
TEST_F(SearchFields, WindowFitsALaptopScreen)
{
    winFinderConfig.flagStatusBar = true;
    node->setUInt(QStringLiteral("filterFlags"), 0);
    open(node);
    const QRect screen = win->screen()->availableGeometry();
    ASSERT_EQ(win->screen()->geometry().size(), QSize(1366, 768));
    auto fits = [&] {
        const QRect frame = win->frameGeometry();
        EXPECT_LE(frame.height(), screen.height());
        const QPoint bottom = win->statusBar->mapToGlobal(QPoint(0, win->statusBar->height() - 1));
        EXPECT_LE(bottom.y(), screen.bottom()) << "the bottom bar stays on the screen";
    };
    fits();
    for (int k : {Qt::Key_P, Qt::Key_N, Qt::Key_T, Qt::Key_S, Qt::Key_C}) {
        SCOPED_TRACE(QKeySequence(k).toString().toStdString());
        key(k, Qt::AltModifier);
        orvtest::spin(50);
        fits();
    }
    win->combo_time->select(3);
    win->combo_size->select(3);
    orvtest::spin(50);
    fits();
    // Counts with all their notes on the result pages are cut, not a reason to widen the window.
    const QString longStatus = QStringLiteral("files-total:102.888 => 1,3 GB, files-match:79, "
                                              "match-total:100.000+ - 0,549.154 sec")
        + QStringLiteral(", 12.345 not searched (see log: Ctrl+L)").repeated(8);
    for (orv::XLabel *label : {win->labelScanCounters, win->labelScanFiles, win->labelScanFilter,
                               win->labelContentStatus})
        label->setString(longStatus);
    const int widthBefore = win->width();
    QWidget *const page = win->stackTop->currentWidget();
    win->stackTop->setCurrentWidget(win->pageContentResult);
    orvtest::spin(50);
    EXPECT_EQ(win->width(), widthBefore);
    win->stackTop->setCurrentWidget(page);
    orvtest::spin(50);
    const QSize minimum = win->minimumSizeHint().expandedTo(win->minimumSize());
    EXPECT_LE(minimum.width(), 1024);
    EXPECT_LE(minimum.height(), 600);

    win->resize(1024, 600);
    ASSERT_TRUE(orvtest::waitFor([&] { return win->size() == QSize(1024, 600); }))
        << win->width() << " x " << win->height();
    fits();
    std::vector<QWidget *> fields = orvtest::searchFields(win);
    fields.push_back(win->buttonFind);
    for (QWidget *w : fields) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_TRUE(w->isVisible());
        // Wide enough for an icon or a few characters, and inside the window.
        EXPECT_GE(w->width(), 16);
        EXPECT_GT(w->height(), 10);
        EXPECT_TRUE(win->rect().contains(QRect(w->mapTo(win, QPoint(0, 0)), w->size())));
    }
    const QString artifacts = QStringLiteral(ORV_ARTIFACTS_DIR);
    QDir().mkpath(artifacts);
    EXPECT_TRUE(win->grab().save(artifacts + QStringLiteral("/laptop-window.png")));
}

} // namespace
