/*
 * Exercises the string list view and the ruler that paints row labels beside it, from selection,
 * wheel and key handling to label text, width and scroll following. A ruler is attached to its
 * view first; checkWidth then brings the view's row count and font into it, and later moves of the
 * view's scroll bar are expected to reach the ruler's bar. Layout and scroll ranges settle in the
 * event loop, so it is run before they are read. Models on the stack are passed with false and
 * taken out of the view before the test ends.
 */
#include "GuiTestSupport.h"
#include "LogRecorder.h"
#include "PaintedTexts.h"

#include <orv/KernelGUI.h>
#include <orv/NumberFormat.h>
#include <orv/XListView.h>
#include <orv/XRuler.h>
#include <orv/XStringListModel.h>
#include <orv/XTextView.h>
#include <orv/XUniformListView.h>

#include <QApplication>
#include <QFontDatabase>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <malloc.h>

using orv::XListView;
using orv::XRuler;
using orv::XStringListView;

namespace {

// A model whose size is just a number. The row texts come from the base class, which answers "some
// string:2" for row 2, so a test can ask for millions of rows without building any strings.
class Rows : public orv::XStringListModel
{
public:
    explicit Rows(int n)
        : count(n)
    { }
    int rowCount(const QModelIndex & = QModelIndex()) const override { return count; }
    unsigned int longestLine() const override { return 10; }
    void shrink(int n)
    {
        beginResetModel();
        count = n;
        endResetModel();
    }
    int count;
};

// Small blocks of every arena and the blocks malloc maps on their own.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The row at the top of the view's viewport.
int topRow(const QAbstractItemView &view)
{
    // Gives -1 when no row lies at that point, because an invalid index has row -1.
    return view.indexAt(QPoint(1, 0)).row();
}

// The ruler beside the view it follows, both shown.
void showBeside(XListView &view, XRuler &ruler, int height)
{
    view.resize(200, height);
    ruler.resize(60, height);
    // The ruler is attached before either widget is shown; running the events afterwards lets both
    // lay out at their new size before a caller reads a scroll range.
    ruler.setListView(&view);
    view.show();
    ruler.show();
    orvtest::processFor(20);
}

void wheel(QWidget *target, int delta)
{
    const QPoint p(5, 5);
    // The angle delta is in Qt's eighths of a degree, so -120 is one notch towards the user, which
    // scrolls down. The event itself carries no modifier, whatever keys a test pretends are held.
    QWheelEvent event(p, target->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST(ListView, SelectedRowAndRowChecks)
{
    XStringListView view;
    Rows rows(5);
    view.setModelStringList(&rows, false);
    EXPECT_EQ(view.get_selected_row(), -1);
    view.select_row(3);
    EXPECT_EQ(view.get_selected_row(), 3);
    // Row 9 is outside 0 to 4, so the call must leave the selection at 3 rather than clear it.
    view.select_row(9);
    EXPECT_EQ(view.get_selected_row(), 3);
    EXPECT_EQ(view.modelStringList()->stringAtRow(2), QStringLiteral("some string:2"));
    EXPECT_EQ(view.model()->data(view.model()->index(4, 0), Qt::DisplayRole).toString(),
              QStringLiteral("some string:4"));
    orvtest::LogCapture log;
    // These are the nearest rows outside the valid range on either side; each must be refused with
    // one log entry.
    view.scrollToRow(-1);
    view.scrollToRow(5);
    const auto texts = log.stop("XListView::scrollToRow");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "XListView::scrollToRow, row:-1, model size:5");
    EXPECT_EQ(texts[1], "XListView::scrollToRow, row:5, model size:5");
    // Locals are destroyed in reverse order, so the model goes before the view. Detaching it here
    // keeps the view from holding a dead model, and false keeps it from deleting an object on the
    // stack.
    view.setModelStringList(nullptr, false);
}

TEST(ListView, CtrlWheelIsReportedAndDoesNotScroll)
{
    XStringListView view;
    Rows rows(500);
    view.setModelStringList(&rows, false);
    view.resize(100, 100);
    view.show();
    orvtest::processFor(20);
    std::vector<bool> forward;
    view.listenerWheelForward += [&](bool f) {
        forward.push_back(f);
    };
    // The wheel event says Qt::NoModifier, so the view can learn of the held Ctrl key only from
    // KernelGUI. That state outlives the event and has to be reset before the second, plain wheel
    // turn.
    orv::KernelGUI::set_modifier(Qt::ControlModifier);
    wheel(view.viewport(), -120);
    orv::KernelGUI::set_modifier(0);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    wheel(view.viewport(), -120);
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
    // Both turns are reported, the one with Ctrl and the one that scrolled, and a turn downwards
    // is reported as false.
    EXPECT_EQ(forward, (std::vector<bool> {false, false}));
    view.setModelStringList(nullptr, false);
}

TEST(ListView, KeysReachTheirListsOnce)
{
    XListView view;
    int presses = 0;
    int releases = 0;
    view.listenerKeyPress += [&](const orv::XOrvKeyEvent &e) {
        ++presses;
        e.setConsumed(true);
    };
    view.listenerKeyRelease += [&](const orv::XOrvKeyEvent &) {
        ++releases;
    };
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QApplication::sendEvent(&view, &release);
    // One event sent to the view must give one call: a second count would mean that the key also
    // reached the listeners by another route.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
}

TEST(ListView, MaxLineLengthDelegateAndWrapping)
{
    XStringListView view;
    Rows rows(3);
    view.setModelStringList(&rows, false);
    view.setMaxLineLength(300);
    auto *delegate = qobject_cast<orv::MaxLineLenDelegate *>(view.itemDelegate());
    ASSERT_TRUE(delegate);
    view.setMaxLineLength(300);
    // Setting the same length again must keep the installed delegate, or the pointer taken above
    // would no longer be the view's.
    EXPECT_EQ(view.itemDelegate(), delegate);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    EXPECT_EQ(delegate->sizeHint(option, rows.index(0, 0)).width(), 300);
    view.setItemsWrap(true);
    EXPECT_TRUE(view.isItemsWrap());
    EXPECT_FALSE(view.uniformItemSizes());
    // With wrapping on, the width is no longer pinned to the maximum line length, and rows may
    // differ in height, hence no uniform item sizes.
    EXPECT_NE(delegate->sizeHint(option, rows.index(0, 0)).width(), 300);
    view.setModelStringList(nullptr, false);
}

TEST(ListView, SetModelStringListDeletesTheOldModelOnlyWhenAsked)
{
    XStringListView view;
    // A QPointer turns null when its object is deleted, which is how the checks below see whether
    // a model survived being replaced.
    QPointer<Rows> first = new Rows(1);
    view.setModelStringList(first, false);
    QPointer<Rows> second = new Rows(2);
    view.setModelStringList(second, false);
    EXPECT_TRUE(first);
    // The flag concerns the model being replaced, not the one passed in: second is deleted here,
    // while first, kept alive by the earlier false, is installed again.
    view.setModelStringList(first, true);
    EXPECT_FALSE(second);
    EXPECT_EQ(view.model(), first.data());
    view.setModelStringList(new Rows(3), true);
    EXPECT_FALSE(first);
    view.setModelStringList(nullptr, true);
}

TEST(Ruler, LabelsFollowAndWidth)
{
    XStringListView view;
    Rows rows(2000);
    view.setModelStringList(&rows, false);
    view.resize(200, 100);
    XRuler ruler;
    EXPECT_EQ(ruler.set_args(7), &ruler);
    orvtest::LogCapture log;
    // Called before any view is attached, so it only logs. The second of the two setListView calls
    // below finds a view already set and logs as well, which makes two entries in this order.
    ruler.checkWidth();
    ruler.setListView(&view);
    ruler.setListView(&view);
    const auto texts = log.stop("XRuler::");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "XRuler::checkWidth, listView == nullptr !");
    EXPECT_EQ(texts[1], "XRuler::setListView, listView != nullptr, ALREADY SET !");

    ruler.setRowCount(5);
    EXPECT_EQ(ruler.toolTip(), QStringLiteral("5 lines"));
    EXPECT_EQ(ruler.model()->rowCount(), 5);
    // The count of 5 set by hand does not last: checkWidth takes the row count from the view's
    // model again, here 2000, along with the view's font.
    ruler.checkWidth();
    EXPECT_EQ(ruler.rowCount(), 2000);
    EXPECT_EQ(ruler.font(), view.font());
    QAbstractItemModel *labels = ruler.model();
    EXPECT_EQ(labels->data(labels->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("1"));
    // Labels count from one, so row 1233 reads 1234, in the grouping that format1000 gives.
    EXPECT_EQ(labels->data(labels->index(1233, 0), Qt::DisplayRole).toString(),
              orv::format1000(1234));
    EXPECT_EQ(labels->data(labels->index(0, 0), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight));
    EXPECT_EQ(labels->data(labels->index(0, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(240, 240, 240));
    EXPECT_FALSE(labels->data(labels->index(0, 0), Qt::ToolTipRole).isValid());
    // The width is measured on the number after the last label, 2001 for 2000 rows, plus 10
    // pixels.
    EXPECT_EQ(ruler.maximumWidth(),
              ruler.fontMetrics().horizontalAdvance(orv::format1000(2001)) + 10);
    // The creator receives the row counted from zero, so row 3 gives "r3" and not "r4". It takes
    // effect in the model already in use.
    ruler.set_row_count_creator([](int row) { return QVariant(QStringLiteral("r%1").arg(row)); });
    EXPECT_EQ(labels->data(labels->index(3, 0), Qt::DisplayRole).toString(), QStringLiteral("r3"));

    view.show();
    ruler.show();
    orvtest::processFor(20);
    view.verticalScrollBar()->setValue(40);
    EXPECT_EQ(ruler.verticalScrollBar()->value(), 40);
    wheel(ruler.viewport(), -120);
    // The ruler follows the view but cannot be scrolled itself; a wheel turn over it that moved
    // its bar would part the labels from their rows.
    EXPECT_EQ(ruler.verticalScrollBar()->value(), 40);
    EXPECT_EQ(ruler.focusPolicy(), Qt::NoFocus);
    view.setModelStringList(nullptr, false);
}

// The ruler's width holds its widest label as its items paint it: in the view's font, small or
// large, in pixels or points, and in a style whose items keep wider margins.
TEST(Ruler, FourDigitLabelsArePaintedWholeInEveryFontAndStyle)
{
    // Declared ahead of the loop because setStyle does not take ownership: the style has to
    // outlive the ruler that uses it.
    orvtest::WideItemMargins wide;
    XStringListView view;
    Rows rows(1500);
    view.setModelStringList(&rows, false);
    QFont points = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    points.setPointSize(12);
    QFont pixels = points;
    pixels.setPixelSize(12);
    QFont large = points;
    large.setPixelSize(30);
    const struct
    {
        const char *what;
        QFont font;
        QStyle *style;
    } cases[] = {
        {"12 points", points, nullptr},
        {"12 pixels", pixels, nullptr},
        {"30 pixels", large, nullptr},
        {"12 points, wide item margins", points, &wide},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        XRuler ruler;
        if (c.style)
            ruler.setStyle(c.style);
        showBeside(view, ruler, 300);
        // The font changes only after the ruler is attached and shown, so the width has to come
        // from the checkWidth call that follows.
        view.setFont(c.font);
        ruler.checkWidth();
        EXPECT_EQ(ruler.minimumWidth(), ruler.maximumWidth()) << "never squeezed";
        // Brings row 1400 into view, whose label is 1401, so that labels of four digits are the
        // ones painted.
        view.verticalScrollBar()->setValue(1400);
        orvtest::processFor(20);
        const QStringList painted = orvtest::paintedTexts(ruler.viewport());
        EXPECT_TRUE(painted.contains(orv::format1000(1401)))
            << painted.join(QStringLiteral(" | ")).toStdString();
        // U+2026 is the ellipsis Qt puts in place of the text it cuts off when an item is too
        // narrow.
        for (const QString &label : painted)
            EXPECT_FALSE(label.contains(QChar(0x2026))) << label.toStdString();
    }
    view.setModelStringList(nullptr, false);
}

// Beside a view of a million rows that Qt lays out the ruler ends on the view's value.
TEST(Ruler, FollowsAViewOfManyRows)
{
    XStringListView view;
    Rows rows(1000000);
    view.setModelStringList(&rows, false);
    XRuler ruler;
    showBeside(view, ruler, 100);
    orvtest::processFor(30);
    ruler.checkWidth();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    // The ruler may reach the view's value only after more of its rows are laid out, so equality
    // is awaited instead of checked at once.
    ASSERT_TRUE(orvtest::processUntil(
        [&] { return ruler.verticalScrollBar()->value() == view.verticalScrollBar()->value(); },
        10000));
    view.setModelStringList(nullptr, false);
}

// Beside ten million rows the ruler computes the places of its labels: its scroll range covers
// every row as soon as it is laid out, and it adds no record per row to the heap (Qt's list layout
// keeps two ints a row, 80 MB here).
TEST(Ruler, TenMillionRowsKeepNoRecordPerRow)
{
    const int count = 10000000;
    for (const auto mode : {QAbstractItemView::ScrollPerItem, QAbstractItemView::ScrollPerPixel}) {
        SCOPED_TRACE(mode);
        orv::XUniformListView view;
        Rows rows(count);
        view.setModelStringList(&rows, false);
        view.setVerticalScrollMode(mode);
        XRuler ruler;
        // Both need the same mode: a scroll value counts rows in one and pixels in the other, and
        // the values are compared directly below.
        ruler.setVerticalScrollMode(mode);
        showBeside(view, ruler, 100);

        malloc_trim(0);
        const size_t before = heapInUse();
        ruler.checkWidth();
        orvtest::processFor(20);
        // The sizes are unsigned, so a heap that shrank would wrap to a huge growth; taking the
        // smaller value as the base gives 0 instead.
        const size_t growth = heapInUse() - std::min(before, heapInUse());
        EXPECT_LT(growth, 4u * 1024 * 1024);

        QAbstractItemModel *labels = ruler.model();
        ASSERT_EQ(labels->rowCount(), count);
        const int h = ruler.visualRect(labels->index(0, 0)).height();
        ASSERT_GT(h, 0);
        const int port = ruler.viewport()->height();
        QScrollBar *bar = ruler.verticalScrollBar();
        // With a port of 100 and labels 17 high, five whole rows fit: the maximum is 9,999,995 by
        // item and 170,000,000 - 100 = 169,999,900 by pixel. The pixel product fits an int only
        // while a label is at most 214 pixels high.
        if (mode == QAbstractItemView::ScrollPerItem)
            EXPECT_EQ(bar->maximum(), count - port / h);
        else
            EXPECT_EQ(bar->maximum(), count * h - port);

        for (const int value :
             {0, view.verticalScrollBar()->maximum() / 3, view.verticalScrollBar()->maximum()}) {
            SCOPED_TRACE(value);
            view.verticalScrollBar()->setValue(value);
            EXPECT_EQ(bar->value(), value);
            EXPECT_EQ(topRow(ruler), topRow(view));
        }
        // At the end the last label is in sight.
        const QRect last = ruler.visualRect(labels->index(count - 1, 0));
        EXPECT_GE(last.top(), 0);
        EXPECT_LE(last.bottom(), port - 1);
        view.setModelStringList(nullptr, false);
    }
}

// The ruler beside the text view shows the label of the text's top row wherever the text is
// scrolled, down to its last page; the text view's horizontal bar makes its viewport the shorter.
TEST(Ruler, StaysScrolledWithTheTextView)
{
    orv::viewText::XTextView view;
    view.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    XRuler ruler;
    showBeside(view, ruler, 150);
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("line %1 with enough words to be wider than the view\n").arg(i);
    view.setText(text, true);
    orvtest::processFor(50);
    ruler.checkWidth();
    orvtest::processFor(20);
    // Without this bar both viewports would be equally high and the last page would prove nothing.
    ASSERT_TRUE(view.horizontalScrollBar()->isVisible());
    // Labels as high as the rows, so every label sits beside its row.
    const int h = view.visualRect(view.model()->index(0, 0)).height();
    EXPECT_EQ(ruler.visualRect(ruler.model()->index(0, 0)).height(), h);
    QScrollBar *bar = view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The end is the hard part. If the view fits 9 of 3000 rows and the taller ruler 10, the view
    // scrolls to 2991 while the ruler's own range would stop at 2990, so the last value must still
    // be reachable in the ruler.
    for (const int value : {0, 17, bar->maximum() / 2, bar->maximum() - 1, bar->maximum()}) {
        SCOPED_TRACE(value);
        bar->setValue(value);
        EXPECT_EQ(ruler.verticalScrollBar()->value(), value);
        EXPECT_EQ(topRow(ruler), topRow(view));
    }
    // A move of the text by keys or by a row scrolled into sight moves the ruler too.
    view.scrollToRow(1000);
    EXPECT_EQ(topRow(ruler), topRow(view));
}
