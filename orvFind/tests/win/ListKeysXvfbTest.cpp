// The lists of the search window take the keys every list takes, pressed on the X server as a
// user presses them after a click on a row: Home, End, Page Up and Page Down, also with Ctrl, move
// the selection and scroll, in the result table of a scan and of a content search (whose text
// preview takes the focus for its hits) and in the folder listing; the menu key and Shift+F10 open
// the selected row's menu at that row; the text preview keeps Left, Right and, once clicked into,
// its own keys.
#include "EventLoopWait.h"
#include "MenuPath.h"
#include "QtPrinters.h"
#include "SearchWindowXvfb.h"
#include "ShownWindow.h"
#include "TestDir.h"

#include "gui/previews/ContextPreviews.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/results/PanelResults.h"
#include "gui/win/WinFinder.h"

#include <orv/Preview.h>
#include <orv/PreviewAscii.h>
#include <orv/XComboBox.h>
#include <orv/XTableViewClassic.h>
#include <orv/XTextView.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int files = 300;
const QString longName = QStringLiteral("long.txt");

// Keys and the pointer through the X server, as the user's own.
bool xdo(const QStringList &args)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    return !tool.isEmpty() && QProcess::execute(tool, args) == 0;
}

std::string text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

bool clickAt(const QPoint &global)
{
    return xdo({QStringLiteral("mousemove"), QString::number(global.x()),
                QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// The lists a user clicks into: the result table of a scan and of a content search, the listing
// of the selected folder.
enum class List { scan, content, folder };

const char *listName(List list)
{
    return list == List::scan   ? "scan results"
        : list == List::content ? "content results"
                                : "folder listing";
}

class ListKeys : public orvtest::SearchWindowXvfb
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the virtual display";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs xdotool";
        for (int i = 0; i < files; ++i)
            tree.createFile(QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0')), "apple\n");
        QByteArray lines;
        for (int i = 0; i < 400; ++i)
            lines += "apple " + QByteArray::number(i) + '\n';
        tree.createFile(longName, lines);
        SearchWindowXvfb::open(tree.path(), QSize(1200, 700));
    }

    void TearDown() override
    {
        SearchWindowXvfb::TearDown();
        EXPECT_TRUE(win.isNull()) << "the window is gone after the test";
    }

    // The list filled and shown, a row of it clicked.
    QAbstractItemView *open(List list, int row)
    {
        QAbstractItemView *view = list == List::folder ? listing() : results(list);
        if (!view)
            return nullptr;
        view->scrollTo(view->model()->index(row, 0));
        orvtest::spin(50);
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        EXPECT_TRUE(clickAt(view->viewport()->mapToGlobal(cell.center())));
        EXPECT_TRUE(orvtest::waitFor([&] { return shows(view, row); })) << listName(list);
        return view;
    }

    QAbstractItemView *results(List list)
    {
        win->on_escape_key();
        const unsigned flags = list == List::content ? 128 : 0;
        win->filter_flags.set_flags(flags, false);
        win->apply_filter_bits(flags);
        win->combo_filter_content->setCurrentText(list == List::content ? "apple" : "");
        win->on_find();
        orv::XTableViewClassic *table = win->results()->table();
        const bool filled = orvtest::waitFor([&] {
            return !win->is_search_busy() && table->isVisible()
                && table->model()->rowCount() == files + 1;
        });
        EXPECT_TRUE(filled);
        return filled ? table : nullptr;
    }

    QAbstractItemView *listing()
    {
        win->on_escape_key();
        // The folder anew: the right side goes back from the results to the folder's listing.
        win->tree()->selectFile(tree.file(longName), true);
        win->tree()->selectFile(tree.path(), true);
        QTableWidget *table = nullptr;
        const bool filled = orvtest::waitFor([&] {
            table = win->containerPreviews->findChild<QTableWidget *>(QStringLiteral("previewDir"));
            return table && table->isVisible() && table->rowCount() == files + 1;
        });
        EXPECT_TRUE(filled);
        return filled ? table : nullptr;
    }

    // The file of a row, as the list names it.
    static QString nameAt(const QAbstractItemView *view, int row)
    {
        return view->model()->index(row, 0).data().toString();
    }

    // The preview that shows the selected row: the text preview of a content search, else the one
    // the preview chooser picked.
    orv::Preview *shownPreview(const QAbstractItemView *view) const
    {
        if (view == win->results()->table() && !win->results()->resultModel().isBasic())
            return textPreview();
        return orvFinder::ContextPreviews::currentPreview();
    }

    // The row is the one selected, in sight, and its file is in the preview.
    bool shows(const QAbstractItemView *view, int row) const
    {
        const QModelIndexList selected = view->selectionModel()->selectedRows();
        if (view->currentIndex().row() != row || selected.size() != 1
            || selected.first().row() != row)
            return false;
        const QRect cell = view->visualRect(view->currentIndex());
        orv::Preview *preview = shownPreview(view);
        return view->viewport()->rect().contains(cell) && preview
            && preview->file_info().fileName() == nameAt(view, row);
    }

    // Presses a key on the X server and waits until done holds. A key that ends up in a loop of
    // its own (a drag waits for the mouse button) is let go with Escape after ten seconds: false.
    bool press(const QString &key, const std::function<bool()> &done)
    {
        bool waiting = true;
        bool stuck = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (!waiting)
                return;
            stuck = true;
            xdo({QStringLiteral("key"), QStringLiteral("Escape")});
        });
        guard.start(10000);
        EXPECT_TRUE(xdo({QStringLiteral("key"), key}));
        const bool reached = orvtest::waitFor(done, 5000);
        waiting = false;
        EXPECT_FALSE(stuck) << key.toStdString() << " held the window in a loop of its own";
        return reached && !stuck;
    }

    orvtest::TestDir tree;
};

// Where a key takes the selection from a row in the middle: the first or last row, or a page on.
enum class Goes { first, last, pageOn, pageBack };

struct KeyCase
{
    const char *key;
    Goes goes;
};

// In the order pressed, each from where the one before left the selection: Home and End go by rows
// in a table of rows, Ctrl picks the row (it drags no file), and a second Ctrl+Home keeps it.
const KeyCase keyCases[] = {
    {"End", Goes::last},        {"Prior", Goes::pageBack},  {"Home", Goes::first},
    {"Next", Goes::pageOn},     {"Next", Goes::pageOn},     {"ctrl+End", Goes::last},
    {"ctrl+Home", Goes::first}, {"ctrl+Home", Goes::first},
};

TEST_F(ListKeys, HomeEndAndPageKeysMoveTheSelectionAndScroll)
{
    for (List list : {List::scan, List::content, List::folder}) {
        SCOPED_TRACE(listName(list));
        QAbstractItemView *view = open(list, 3);
        ASSERT_NE(view, nullptr);
        QWidget *const focus = QApplication::focusWidget();
        const int last = view->model()->rowCount() - 1;
        for (const KeyCase &c : keyCases) {
            SCOPED_TRACE(c.key);
            const int from = view->currentIndex().row();
            auto at = [&](int row) {
                switch (c.goes) {
                case Goes::first:
                    return row == 0;
                case Goes::last:
                    return row == last;
                case Goes::pageOn:
                    return row > from + 1;
                case Goes::pageBack:
                    return row < from - 1;
                }
                return false;
            };
            EXPECT_TRUE(press(QString::fromLatin1(c.key),
                              [&] {
                                  const int row = view->currentIndex().row();
                                  return at(row) && shows(view, row);
                              }))
                << "from row " << from << " to row " << view->currentIndex().row();
            EXPECT_EQ(QApplication::focusWidget(), focus)
                << "the focus stays where the click left it";
        }
    }
}

// The menu key and Shift+F10 open the menu of the clicked row (not the preview's text menu),
// beside that row although the pointer has moved on; its entry runs for that row's file.
TEST_F(ListKeys, MenuKeysOpenTheSelectedRowsMenuAtTheRow)
{
    const QString copyPath = orv::xt(QStringLiteral("Copy Path to Clipboard"));
    for (List list : {List::scan, List::content, List::folder}) {
        for (const char *key : {"Menu", "shift+F10"}) {
            SCOPED_TRACE(std::string(listName(list)) + ", " + key);
            const int row = 5;
            QAbstractItemView *view = open(list, row);
            ASSERT_NE(view, nullptr);
            const QRect cell(
                view->viewport()->mapToGlobal(view->visualRect(view->currentIndex()).topLeft()),
                view->visualRect(view->currentIndex()).size());
            const QPoint away = win->tree()->mapToGlobal(QPoint(5, 5));
            ASSERT_TRUE(xdo({QStringLiteral("mousemove"), QString::number(away.x()),
                             QString::number(away.y())}));
            QApplication::clipboard()->clear();
            orvtest::MenuPath walk({copyPath});
            EXPECT_TRUE(press(QString::fromLatin1(key), [&] { return walk.chosen; }));
            EXPECT_TRUE(walk.missing.isEmpty()) << walk.missing.join('|').toStdString();
            const QString expected = tree.file(nameAt(view, row));
            EXPECT_TRUE(orvtest::waitFor(
                [&] { return QApplication::clipboard()->text() == expected; }, 5000))
                << QApplication::clipboard()->text().toStdString();
            EXPECT_LE(std::abs(walk.shown.left() - cell.left()), 8)
                << text(walk.shown) << " at " << text(cell);
            EXPECT_LE(std::abs(walk.shown.top() - cell.bottom()), 2 * cell.height())
                << text(walk.shown) << " at " << text(cell);
        }
    }
}

// After a click on a result, Left and Right step through its hits and the table stays on the row;
// a click into the text gives the text its own Page Down, a click on a row gives it back to the
// table.
TEST_F(ListKeys, TheTextPreviewKeepsItsOwnKeys)
{
    QAbstractItemView *view = open(List::content, 0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(nameAt(view, 0), longName) << "most hits first";
    orv::PreviewAscii *text = textPreview();
    ASSERT_NE(text, nullptr);
    orv::viewText::XTextView &lines = text->get_XTextView();
    orv::find::XRamLayer &hits = lines.renderer.layerGroupSearch.layer_by_ID(1000);
    ASSERT_TRUE(orvtest::waitFor([&] { return hits.active_mark_index() == 0; }));

    EXPECT_TRUE(press(QStringLiteral("Right"), [&] { return hits.active_mark_index() == 1; }));
    EXPECT_TRUE(press(QStringLiteral("Left"), [&] { return hits.active_mark_index() == 0; }));
    EXPECT_EQ(view->currentIndex().row(), 0);

    ASSERT_TRUE(clickAt(lines.viewport()->mapToGlobal(QPoint(40, 10))));
    ASSERT_TRUE(orvtest::waitFor([&] { return lines.hasFocus(); }));
    const int top = lines.verticalScrollBar()->value();
    EXPECT_TRUE(
        press(QStringLiteral("Next"), [&] { return lines.verticalScrollBar()->value() > top; }));
    orvtest::spin(100);
    EXPECT_EQ(view->currentIndex().row(), 0) << "Page Down moved through the text, not the table";

    const QRect cell = view->visualRect(view->model()->index(2, 0));
    ASSERT_TRUE(clickAt(view->viewport()->mapToGlobal(cell.center())));
    ASSERT_TRUE(orvtest::waitFor([&] { return shows(view, 2); }));
    EXPECT_TRUE(press(QStringLiteral("End"), [&] { return shows(view, files); }));
}

} // namespace
