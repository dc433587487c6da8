// The table views: header clicks and arrows, one-row selection, no editor on double click, the
// item table's header icons.
#include "GuiTestSupport.h"
#include "LogRecorder.h"

#include <orv/XTableViewClassic.h>
#include <orv/XTableWidget.h>

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Classic
{
    explicit Classic(bool rowSelection = true)
    {
        // The cells read "row/column", so row 2, column 1 holds "2/1". The model is declared
        // before the table and is therefore destroyed after it, so the view never outlives the
        // data it points to.
        model.setColumnCount(3);
        model.setRowCount(4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1/%2").arg(r).arg(c)));
        table.set_args(rowSelection, orv::XGrowableYes);
        table.setModel(&model);
        // Labels come after setModel, because the special header depends on a standard item model
        // being there. Columns 0 and 2 are marked sortable and column 1 is not, and the click
        // cases below build on that pattern.
        table.setHeaderLabelsExt({{"Name", true}, {"Kind", false}, {"Size", true}});
        table.resize(500, 300);
    }
    void paint()
    {
        table.show();
        // Grabbing renders the header at once, which gives it its title rectangles without waiting
        // for the window system to send a paint event.
        table.header().grab();
        QCoreApplication::processEvents();
    }
    QPoint titleCentre(int column)
    {
        const QHeaderView &h = table.header();
        // The point is in the header's own coordinates. A section at 100 with a width of 80 and a
        // header 24 high give (140, 12).
        return QPoint(h.sectionViewportPosition(column) + h.sectionSize(column) / 2,
                      h.height() / 2);
    }
    QPoint cellCentre(int row, int column)
    {
        return table.visualRect(model.index(row, column)).center();
    }

    QStandardItemModel model;
    orv::XTableViewClassic table;
};

} // namespace

TEST(XTableViewClassic, HeaderClicksReachTheOwnerOnlyForACompletedClickOnASortableTitle)
{
    Classic t;
    std::vector<int> heard;
    t.table.listenerHeaderClicked += [&](int c) {
        heard.push_back(c);
    };
    orv::XHeaderView &h = t.table.header();
    struct Case
    {
        const char *what;
        int press, release;
        std::vector<int> expected;
    };
    // Before the first paint no title rectangle is known.
    QTest::mouseClick(h.viewport(), Qt::LeftButton, Qt::NoModifier, t.titleCentre(0));
    // The click went to a sortable title, so the silence here comes from the missing paint and not
    // from the column's flag.
    EXPECT_TRUE(heard.empty()) << "before painting";
    t.paint();
    const Case cases[] = {
        {"a sortable title", 2, 2, {2}},
        {"a title that is not sortable", 1, 1, {}},
        {"press on one title, release on another", 0, 2, {}},
        {"the first title", 0, 0, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        // Press and release are sent as separate events so that they can land on different titles.
        // Only when both hit the same sortable title does the listener hear the column.
        QTest::mousePress(h.viewport(), Qt::LeftButton, Qt::NoModifier, t.titleCentre(c.press));
        QTest::mouseRelease(h.viewport(), Qt::LeftButton, Qt::NoModifier, t.titleCentre(c.release));
        EXPECT_EQ(heard, c.expected);
    }
    // This depends on the order of the cases: the last one clicks column 0. A new case added at
    // the end changes the expected index.
    EXPECT_EQ(h.activeColumn().index, 0) << "the clicked title becomes the active column";
}

TEST(XTableViewClassic, SortArrowShowsOnTheActiveColumnOnly)
{
    Classic t;
    t.paint();
    orv::XHeaderView &h = t.table.header();
    // The 16-pixel arrow area at the right end of a title.
    auto arrowArea = [&](const QImage &img, int column) {
        // The area starts 21 pixels before the right edge of the section and stops 5 pixels before
        // it. A section at 200 with a width of 100 gives x = 279, so the copy covers 279 to 294.
        const int x = h.sectionViewportPosition(column) + h.sectionSize(column) - 26 + 5;
        // The copy counts image pixels, which match header coordinates only at a device pixel
        // ratio of 1.
        return img.copy(x, 2, 16, 16);
    };
    t.table.setSortColum(2, 1);
    const QImage down = h.grab().toImage();
    EXPECT_EQ(h.activeColumn().index, 2);
    EXPECT_EQ(h.sortingOf(2), 1);
    t.table.setSortColum(2, 0);
    const QImage up = h.grab().toImage();
    EXPECT_EQ(h.sortingOf(2), 0);
    EXPECT_NE(arrowArea(down, 2), arrowArea(up, 2)) << "down and up arrows differ";
    EXPECT_NE(arrowArea(down, 2), arrowArea(down, 0)) << "column 0 shows no arrow";
    // Column 0 looks the same in both pictures, so changing the direction redraws nothing in the
    // arrow area of an inactive column.
    EXPECT_EQ(arrowArea(down, 0), arrowArea(up, 0));
}

TEST(XTableViewClassic, RowSelectedFiresForExactlyOneSelectedRow)
{
    // The fixture's row selection is turned off so that the test can choose a mode that allows
    // several selected rows.
    Classic t(false);
    t.table.setSelectionBehavior(QAbstractItemView::SelectRows);
    t.table.setSelectionMode(QAbstractItemView::MultiSelection);
    std::vector<int> rows;
    t.table.listenerRowSelected += [&](int r) {
        rows.push_back(r);
    };
    QItemSelectionModel *sel = t.table.selectionModel();
    sel->select(t.model.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(rows, std::vector<int> {2});
    // Select adds to the selection, so rows 2 and 3 are now both selected and the list must stay
    // at its single entry.
    sel->select(t.model.index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(rows, std::vector<int> {2}) << "two rows selected: nothing";
}

TEST(XTableViewClassic, SingleRowSelectionByClickAndFixedRowHeight)
{
    Classic t;
    t.paint();
    std::vector<int> rows;
    t.table.listenerRowSelected += [&](int r) {
        rows.push_back(r);
    };
    QTest::mouseClick(t.table.viewport(), Qt::LeftButton, Qt::NoModifier, t.cellCentre(1, 2));
    // In a view that allows several rows, Ctrl would add row 3 to row 1. Here it moves the
    // selection instead, so the listener hears 3 and one row remains selected.
    QTest::mouseClick(t.table.viewport(), Qt::LeftButton, Qt::ControlModifier, t.cellCentre(3, 0));
    EXPECT_EQ(rows, (std::vector<int> {1, 3}));
    EXPECT_EQ(t.table.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(t.table.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_FALSE(t.table.verticalHeader()->isVisible());
}

TEST(XTableViewClassic, DoubleClickOpensNoEditor)
{
    Classic t;
    t.paint();
    std::vector<QModelIndex> heard;
    t.table.listenerDoubleClicked += [&](const QModelIndex &i) {
        heard.push_back(i);
    };
    const QPoint p = t.cellCentre(2, 0);
    QTest::mouseClick(t.table.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(t.table.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    // Qt's default editor for text is a line edit placed inside the view, and findChildren
    // searches all levels, so an opened editor would be found here.
    EXPECT_EQ(t.table.findChildren<QLineEdit *>().size(), 0) << "no editor";
    // This has to stop the test on failure, because front() on an empty vector is undefined.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.front(), t.model.index(2, 0));
}

TEST(XTableViewClassic, LabelsNeedAStandardModel)
{
    orv::XTableViewClassic table;
    table.setHeaderLabelsExt({{"Name", true}});
    // No model was set, so the labels call left Qt's own horizontal header in place and the cast
    // gives null.
    EXPECT_EQ(qobject_cast<orv::XHeaderView *>(table.horizontalHeader()), nullptr);
    // Callers still get a header object, with ERROR lines.
    orvtest::LogCapture capture;
    orv::XHeaderView &spare = table.header();
    EXPECT_EQ(&spare, &table.header());
    table.setSortColum(1, 1);
    // Three lines per call, with no, one and two leading blanks.
    int lines = 0;
    for (const std::string &line : capture.stop())
        lines += line.find("XTableViewClassic::header, empty header !") != std::string::npos;
    // Nine lines mean three header look-ups: the two direct calls above and one made inside
    // setSortColum. The capture starts after the labels call, so nothing logged there is counted.
    EXPECT_EQ(lines, 9);
}

TEST(XTableWidget, SortColumnSetsOneArrowAndClearsTheOthers)
{
    orv::XTableWidget table;
    table.set_rows_columns(2, 3);
    for (int c = 0; c < 3; ++c)
        table.setHeader(c, QStringLiteral("c%1").arg(c));
    // Column 0 gets the arrow first, so that the null icon expected there later proves that the
    // second call removed it.
    table.set_sort_column(0, false);
    table.set_sort_column(1, true);
    EXPECT_TRUE(table.horizontalHeaderItem(0)->icon().isNull());
    EXPECT_FALSE(table.horizontalHeaderItem(1)->icon().isNull());
    EXPECT_TRUE(table.horizontalHeaderItem(2)->icon().isNull());
    // The arrow is carried by the item's icon, so the title text must come back unchanged.
    EXPECT_EQ(table.getHeader(1), QStringLiteral("c1"));
}

TEST(XTableWidget, HeaderWithoutItemIsEmptyAndRowsAreFixed)
{
    orv::XTableWidget table;
    table.set_rows_columns(2, 2);
    EXPECT_EQ(table.getHeader(1), QString());
    table.set_row_height_fixed(18);
    EXPECT_EQ(table.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    std::vector<int> clicked;
    table.listenerSectionClicked += [&](int c) {
        clicked.push_back(c);
    };
    // Emitting the signal directly makes it possible to name section 5, which a table of two
    // columns does not have. Only the existing section 1 may reach the listener.
    emit table.horizontalHeader()->sectionClicked(1);
    emit table.horizontalHeader()->sectionClicked(5);
    EXPECT_EQ(clicked, std::vector<int> {1});
}
