/*
 * Drives the text view as a user would and checks what it shows and reports: loading, wrapping,
 * selecting, scrolling, zooming and the context menu. Mouse and wheel events are sent straight to
 * the viewport, and listeners collect the answers. Selections and marks are byte ranges in the
 * UTF-8 text, with the end left out. A static size limit decides whether a text is cut at once or
 * on a worker, whose result arrives through the event loop, so tests of big texts must process
 * events before they look. Tests that change this limit set it to 4 MiB when they finish.
 */
#include "GuiTestSupport.h"
#include "LogRecorder.h"
#include "TestDir.h"

#include <orv/KernelGUI.h>
#include <orv/XAction.h>
#include <orv/XMenu.h>
#include <orv/XTextView.h>
#include <orv/XTextViewModel.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QScrollBar>
#include <QThread>
#include <QThreadPool>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <malloc.h>

using orv::XTools;
using orv::find::XRam;
using orv::viewText::MouseOverMark;
using orv::viewText::XTextView;
using orv::viewText::XTextViewModel_File;

namespace orv::viewText {
// The protected parts of the view the tests reach.
class XTextViewTestAccess
{
public:
    // The view's protected builder can be called from here only because this exact class, in this
    // namespace, is given access, so renaming or moving it breaks the build. Callers take
    // ownership of the menu.
    static XMenu *menu(XTextView &view) { return view.buildStandardContextMenu(); }
};
} // namespace orv::viewText

namespace {

QFont fixedFont(int pixels = 14)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A size in pixels does not depend on the screen's resolution, which keeps the measured
    // positions steady between machines.
    font.setPixelSize(pixels);
    return font;
}

// A view of a fixed font and size, shown offscreen.
struct ShownView
{
    ShownView(int width = 400, int height = 200)
    {
        view.setFont(fixedFont());
        view.resize(width, height);
        view.show();
    }
    // The viewport point over character chars of the row.
    QPoint at(int row, const QString &text, int chars) const
    {
        const QRect r = view.visualRect(view.model()->index(row, 0));
        // The extra pixel puts the point inside the character and not on its left edge. For
        // "0123456789" and chars = 5 the point lies on the "5".
        return QPoint(r.x() + XTools::width_str_pixel(view.fontMetrics(), text, chars) + 1,
                      r.center().y());
    }
    // buttons is the state after the event, so a release passes none there and names the left
    // button as the cause. A move has no cause.
    void mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons,
               Qt::MouseButton cause = Qt::NoButton)
    {
        QMouseEvent event(type, pos, view.viewport()->mapToGlobal(pos), cause, buttons,
                          Qt::NoModifier);
        // sendEvent returns after the view has handled the event, so a test can check its
        // listeners on the next line.
        QApplication::sendEvent(view.viewport(), &event);
    }
    XTextView view;
};

QByteArray linesOf(int count, int length)
{
    // length includes the line end, so linesOf(2000, 100) gives 2,000 lines of 99 characters and
    // 200,000 bytes in all.
    QByteArray line(length - 1, 'x');
    line += '\n';
    QByteArray all;
    all.reserve(count * length);
    for (int i = 0; i < count; ++i)
        all += line;
    return all;
}

// Small blocks of every arena and the blocks malloc maps on their own.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

TEST(TextView, LoadRefusesEmptyAndMissingPathsAndKeepsTheModel)
{
    XTextView view;
    view.setText(QStringLiteral("kept"), true);
    auto *before = view.getTextViewModel();
    orvtest::LogCapture log;
    EXPECT_FALSE(view.loadFile(QString(), false));
    EXPECT_FALSE(view.loadFile(QStringLiteral("/no/such/file.txt"), false));
    const auto texts = log.stop("XTextView::loadFile");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "XTextView::loadFile, sFile.isEmpty()");
    EXPECT_EQ(texts[1], "XTextView::loadFile, '/no/such/file.txt' does not exist");
    // A refused load must leave the very same model object in place, so the pointer is compared
    // and not just the text.
    EXPECT_EQ(view.getTextViewModel(), before);

    // Without a text model the look-ups answer neutral values.
    XTextView empty;
    EXPECT_FALSE(empty.lineInfoFromRamPos(3).isValid());
    EXPECT_EQ(empty.count_lines(), 0);
    EXPECT_EQ(empty.getText(100), QString());
    EXPECT_EQ(empty.getString(), QString());
    EXPECT_EQ(empty.getSelectedText(0), QString());
}

TEST(TextView, WrapIsDetectedFromThreeByteCharacters)
{
    orvtest::TestDir dir;
    const QString cjk =
        dir.createFile(QStringLiteral("cjk.txt"), QStringLiteral("ab\u4e2d\n").toUtf8());
    const QString ascii = dir.createFile(QStringLiteral("ascii.txt"), "plain text\n");
    XTextView view;
    int loaded = 0;
    view.listenerFileLoaded += [&](XTextView *v) {
        EXPECT_EQ(v, &view);
        ++loaded;
    };
    // The file is small enough to be loaded before the call returns, so the wrap state and the
    // counter can be checked without processing events.
    ASSERT_TRUE(view.loadFile(ascii, true));
    EXPECT_FALSE(view.isWrap());
    ASSERT_TRUE(view.loadFile(cjk, true));
    // The character after "ab" takes three bytes in UTF-8, and that turns wrapping on when the
    // second argument asks for detection.
    EXPECT_TRUE(view.isWrap());
    EXPECT_TRUE(view.renderer.isChinese());
    // Without detection the earlier setting stays, so this plain ASCII file is still wrapped.
    ASSERT_TRUE(view.loadFile(ascii, false));
    EXPECT_TRUE(view.isWrap());
    EXPECT_EQ(loaded, 3);
}

TEST(TextView, WrappingRecutsToTheWidthAndKeepsTheRealLines)
{
    ShownView shown(300);
    XTextView &view = shown.view;
    view.setText(QString(400, QLatin1Char('w')) + QStringLiteral("\nshort\n"), true);
    EXPECT_EQ(view.count_lines(), 2);
    int resets = 0;
    // The listener is added after setText, so the reset caused by the first text is not part of
    // the count below.
    view.listenerModelReset += [&](XTextView *) {
        ++resets;
    };
    view.setWrap(true);
    // This text is below the size limit, so setWrap has already cut it anew when the rows are
    // counted.
    const int wide = view.count_lines();
    EXPECT_GT(wide, 2);
    EXPECT_EQ(view.count_real_lines(), 2);
    view.resize(150, 200);
    // A change of width is not acted on inside resize. The new cut comes later through the event
    // loop, so the test has to wait for more rows to appear.
    ASSERT_TRUE(orvtest::processUntil([&] { return view.count_lines() > wide; }));
    EXPECT_EQ(view.count_real_lines(), 2);
    view.setWrap(false);
    EXPECT_EQ(view.count_lines(), 2);
    // One reset each for wrapping on, the narrower width and wrapping off. The resize must not
    // cause several.
    EXPECT_EQ(resets, 3);
}

TEST(TextView, SelectionGesturesGiveByteRanges)
{
    ShownView shown;
    XTextView &view = shown.view;
    const QString text = QStringLiteral("0123456789");
    view.set_args(text, orv::XGrowableNo, 0, true);
    std::vector<XRam> ranges;
    view.listenerSelection += [&](const XRam &r) {
        ranges.push_back(r);
    };
    shown.mouse(QEvent::MouseButtonPress, shown.at(0, text, 5), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(ranges.size(), 1u);
    // A press alone already selects the character under it, here the byte at 5.
    EXPECT_TRUE(ranges.back().isEquals(XRam(5, 6)));
    // Leftwards: from the mouse up to the anchor.
    shown.mouse(QEvent::MouseMove, shown.at(0, text, 2), Qt::LeftButton);
    EXPECT_TRUE(ranges.back().isEquals(XRam(2, 5)));
    // Rightwards: from the anchor to just after the character under the mouse.
    shown.mouse(QEvent::MouseMove, shown.at(0, text, 7), Qt::LeftButton);
    EXPECT_TRUE(ranges.back().isEquals(XRam(5, 8)));
    shown.mouse(QEvent::MouseButtonRelease, shown.at(0, text, 8), Qt::NoButton, Qt::LeftButton);
    // The release extends the range as well: character 8 was not under the last move, yet it is
    // included.
    EXPECT_TRUE(ranges.back().isEquals(XRam(5, 9)));
    EXPECT_EQ(view.getSelectedText(0), QStringLiteral("5678"));
    EXPECT_TRUE(view.hasSelectedText(0));

    // A press beside the text keeps the selection only with multi-select.
    const QPoint beside(view.viewport()->width() - 5, shown.at(0, text, 0).y());
    view.setMultiSelect(true);
    shown.mouse(QEvent::MouseButtonPress, beside, Qt::LeftButton, Qt::LeftButton);
    // With multi-select on, a complete click beside the text leaves the range 5 to 9 as it was.
    shown.mouse(QEvent::MouseButtonRelease, beside, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(view.hasSelectedText(0));
    view.setMultiSelect(false);
    shown.mouse(QEvent::MouseButtonPress, beside, Qt::LeftButton, Qt::LeftButton);
    // Without multi-select the press alone clears the selection, so no release is needed before
    // the check.
    EXPECT_FALSE(view.hasSelectedText(0));
    EXPECT_EQ(view.getSelectedText(0), QString());
}

TEST(TextView, MouseOverMarksAreByteRanges)
{
    ShownView shown(600);
    XTextView &view = shown.view;
    const QString text = QStringLiteral("Hi there. \u4e2d\u6587 words here.");
    view.setText(text + QStringLiteral("\nnext"), true);
    MouseOverMark seen;
    view.listenerMouseOverMark += [&](const MouseOverMark &m) {
        seen = m;
    };
    const int nBytes = QStringLiteral("Hi there. \u4e2d").toUtf8().size();
    shown.mouse(QEvent::MouseMove, shown.at(0, text, 10), Qt::NoButton);
    // Ten one-byte characters stand before this one, and it takes three bytes itself, which gives
    // 10 to 13.
    EXPECT_TRUE(seen.markChar.isEquals(XRam(10, 13))) << seen.toString().toStdString();
    EXPECT_TRUE(seen.markLine.isEquals(XRam(0, text.toUtf8().size())));
    // The text is not wrapped, so the row under the mouse is the whole paragraph and both marks
    // are equal.
    EXPECT_TRUE(seen.markParagraph.isEquals(seen.markLine));
    shown.mouse(QEvent::MouseMove, shown.at(0, text, 4), Qt::NoButton);
    // The word "there" covers bytes 3 to 7. The full stop at 8 belongs neither to the word nor to
    // the sentence, so both marks end there.
    EXPECT_TRUE(seen.markWord.isEquals(XRam(3, 8))) << seen.toString().toStdString();
    EXPECT_TRUE(seen.markSentence.isEquals(XRam(0, 8))) << seen.toString().toStdString();
    EXPECT_EQ(view.renderer.mouseOverRow, 0);
    EXPECT_GT(nBytes, 10);
}

// Under the mouse in a Latin-1 row: each byte that is not UTF-8 is one character of one byte, so
// the marks hold the bytes of what the mouse is over.
TEST(TextView, MouseMarksOfARowWithBytesThatAreNotUtf8)
{
    orvtest::TestDir dir;
    // The literal is split after \xDF because a hex escape takes every hex digit that follows, and
    // the "e" would otherwise become part of the number.
    const QByteArray row = "M\xFCnchen, 3. M\xE4rz. Gr\xFC\xDF"
                           "e an Dr. Wei\xDF. Bis bald";
    ShownView shown(600);
    XTextView &view = shown.view;
    ASSERT_TRUE(view.loadFile(dir.createFile(QStringLiteral("latin1.txt"), row + "\n"), false));
    // Each bad byte decodes to one replacement character, so a character index in this string is
    // also the byte offset in the row. The searches in row and in text below rely on that.
    const QString text = QString::fromUtf8(row);
    MouseOverMark seen;
    view.listenerMouseOverMark += [&](const MouseOverMark &m) {
        seen = m;
    };
    auto bytesOf = [&](const XRam &m) {
        // The marks are byte offsets, so they are applied to the raw row first and decoded
        // afterwards. Applying them to a re-encoded string would be wrong, since a replacement
        // character takes three bytes there.
        return QString::fromUtf8(row.mid(m.start, m.end - m.start));
    };
    const int r = text.indexOf(QStringLiteral("Dr")) + 1;
    shown.mouse(QEvent::MouseMove, shown.at(0, text, r), Qt::NoButton);
    EXPECT_TRUE(seen.markChar.isEquals(XRam(row.indexOf("Dr") + 1, row.indexOf("Dr") + 2)))
        << seen.toString().toStdString();
    EXPECT_EQ(bytesOf(seen.markWord), QStringLiteral("Dr"));
    // A sentence begins right after the previous full stop, so the leading space is part of it.
    // The full stop in "Dr." ends it like any other.
    EXPECT_EQ(bytesOf(seen.markSentence), QStringLiteral(" Gr\uFFFD\uFFFDe an Dr"));
    // The letter that is not UTF-8 is one byte long, not the three of a replacement character.
    std::vector<XRam> selected;
    view.listenerSelection += [&](const XRam &m) {
        selected.push_back(m);
    };
    shown.mouse(QEvent::MouseButtonPress, shown.at(0, text, 1), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_TRUE(selected.back().isEquals(XRam(1, 2)));
}

TEST(TextView, ScrollToRamMovesTheMarkIntoSight)
{
    ShownView shown(200);
    XTextView &view = shown.view;
    const QString line = QString(600, QLatin1Char('m'));
    view.setText(QStringLiteral("top\n") + line, true);
    // The scroll bar needs its range before the test can scroll, so pending layout work is given
    // time to run.
    orvtest::processFor(50);
    QScrollBar *bar = view.horizontalScrollBar();
    // "top" and its line end take four bytes, so 4 is the start of the long line and the mark
    // covers its characters 300 to 304.
    view.scrollToRam(XRam(4 + 300, 4 + 305));
    const int xb = XTools::width_str_pixel(view.fontMetrics(), line, 305);
    ASSERT_GE(bar->maximum(), xb - view.viewport()->width());
    // Scrolling right stops as soon as the end of the mark touches the right edge of the viewport,
    // so the bar stands at that pixel position minus the visible width.
    EXPECT_EQ(bar->value(), xb - view.viewport()->width());
    view.scrollToRam(XRam(4 + 2, 4 + 3));
    // Characters this close to the start are visible with the bar at 0, so the view goes all the
    // way back to the left.
    EXPECT_EQ(bar->value(), 0);
    orvtest::LogCapture log;
    view.scrollToRam(XRam(100000, 100001));
    // The text has 604 bytes, so this position is in no row and the call leaves one log line.
    EXPECT_EQ(log.stop("XTextView::scrollToRam").size(), 1u);
}

TEST(TextView, RowsLieAtFixedStepsAndScrollByRows)
{
    ShownView shown(400, 200);
    XTextView &view = shown.view;
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    view.setText(text, true);
    orvtest::processFor(50);
    const int rows = view.model()->rowCount();
    ASSERT_GE(rows, 1000);
    const int h = view.visualRect(view.model()->index(0, 0)).height();
    ASSERT_GT(h, 0);
    // Only whole rows count as a page. A viewport 190 pixels high with rows of 17 pixels gives 11.
    const int page = view.viewport()->height() / h;
    QScrollBar *bar = view.verticalScrollBar();
    EXPECT_EQ(bar->pageStep(), page);
    // At the maximum the last row is still completely visible. With 1,000 rows and a page of 11
    // the bar ends at 989, which shows rows 989 to 999.
    EXPECT_EQ(bar->maximum(), rows - page);
    for (const int value : {0, 17, bar->maximum()}) {
        SCOPED_TRACE(value);
        bar->setValue(value);
        for (const int row : {value, value + page / 2, value + page - 1}) {
            SCOPED_TRACE(row);
            const QRect r = view.visualRect(view.model()->index(row, 0));
            // The bar counts rows and not pixels, so the row with the number of its value sits at
            // the top edge.
            EXPECT_EQ(r.top(), (row - value) * h);
            EXPECT_EQ(r.height(), h);
            // Rows are at least as wide as the viewport, so a point beside the text still belongs
            // to a row.
            EXPECT_GE(r.width(), view.viewport()->width());
            EXPECT_EQ(view.indexAt(QPoint(5, r.top() + h / 2)).row(), row);
            // QRect::bottom() is the last pixel inside the rectangle, so it must still give this
            // row and not the next.
            EXPECT_EQ(view.indexAt(QPoint(5, r.bottom())).row(), row);
        }
    }
    EXPECT_FALSE(view.visualRect(QModelIndex()).isValid());
    // Out of sight below: the row comes in at the bottom; above: at the top; in sight: no move.
    bar->setValue(0);
    EXPECT_FALSE(view.indexAt(QPoint(5, -1)).isValid());
    view.scrollToRow(500);
    // The target becomes the last whole row. With a page of 11 the bar goes to 490, which shows
    // rows 490 to 500.
    EXPECT_EQ(bar->value(), 500 - page + 1);
    view.scrollToRow(10);
    EXPECT_EQ(bar->value(), 10);
    view.scrollToRow(10 + page - 1);
    // This is the last whole row in sight, so it is the edge case in which the bar must not move.
    EXPECT_EQ(bar->value(), 10);
    bar->setValue(3);
    view.scrollTo(view.model()->index(400, 0), QAbstractItemView::PositionAtCenter);
    // Half a page goes above the target, rounded down: a page of 11 puts the bar at 395 for row
    // 400.
    EXPECT_EQ(bar->value(), 400 - page / 2);
}

TEST(TextView, CtrlWheelZoomsBetweenFiveAndFortyEight)
{
    ShownView shown;
    XTextView &view = shown.view;
    view.setText(QStringLiteral("zoom"), true);
    auto wheel = [&](int delta) {
        const QPoint p(10, 10);
        QWheelEvent event(p, view.viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    };
    // The view takes the Ctrl state from here and not from the wheel event, as the last check of
    // this test shows.
    orv::KernelGUI::set_modifier(Qt::ControlModifier);
    struct Case
    {
        int size;
        int delta;
        int expected;
    };
    // A delta of 120 is one notch and changes the size by one. The first two cases start at the
    // limits and must stay there, and the last one steps exactly onto the lower limit.
    for (const Case c : {Case {48, 120, 48}, Case {5, -120, 5}, Case {20, 120, 21},
                         Case {20, -120, 19}, Case {6, -120, 5}}) {
        SCOPED_TRACE(c.size);
        // The size is set anew for each case, so no case depends on the result of the one before.
        view.setFont(XTools::getMonoFont(c.size));
        wheel(c.delta);
        EXPECT_EQ(XTools::fontSize(&view, 12), c.expected);
    }
    orv::KernelGUI::set_modifier(0);
    view.setFont(XTools::getMonoFont(20));
    wheel(120);
    // The event still carries the Ctrl modifier, but the shared state was cleared above, so the
    // size stays at 20.
    EXPECT_EQ(XTools::fontSize(&view, 12), 20);
}

TEST(TextView, StandardContextMenuIsBuilt)
{
    ShownView shown;
    XTextView &view = shown.view;
    const QString text = QStringLiteral("abcdefghijkl");
    view.set_args(text, orv::XGrowableNo, 0, true);
    std::unique_ptr<orv::XMenu> bare(orv::viewText::XTextViewTestAccess::menu(view));
    // With nothing selected the entry for copying the selection is left out, and copy all, a
    // separator and the wrap switch remain.
    ASSERT_EQ(bare->actions().size(), 3);
    EXPECT_EQ(bare->actions()[0]->text(), QStringLiteral("Copy all"));
    shown.mouse(QEvent::MouseButtonPress, shown.at(0, text, 0), Qt::LeftButton, Qt::LeftButton);
    // Releasing on character 9 selects characters 0 to 9. The menu text is expected to show the
    // first eight of these ten, followed by dots.
    shown.mouse(QEvent::MouseButtonRelease, shown.at(0, text, 9), Qt::NoButton, Qt::LeftButton);
    std::unique_ptr<orv::XMenu> menu(orv::viewText::XTextViewTestAccess::menu(view));
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Copy 'abcdefgh...'"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Copy all"));
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), QStringLiteral("Wrap Lines"));
    EXPECT_TRUE(actions[3]->isCheckable());
    EXPECT_FALSE(actions[3]->isChecked());
}

TEST(TextView, FontKeepsTheThemeBackground)
{
    XTextView view;
    view.setFont(fixedFont());
    // The expected colour follows the theme in use, so the test holds in both the dark and the
    // light style.
    const QString expected =
        orv::KernelGUI::isOrvStyleDark() ? QStringLiteral("#232629") : QStringLiteral("#ffffff");
    EXPECT_TRUE(view.styleSheet().contains(QStringLiteral("background-color:") + expected))
        << view.styleSheet().toStdString();
}

// A big file is mapped and cut on a worker; the window keeps its previous text meanwhile.
TEST(TextView, BigFilesLoadOffTheGuiThread)
{
    orvtest::TestDir dir;
    const QString path =
        dir.createFile(QStringLiteral("big.txt"), linesOf(64 * 1024 * 1024 / 100, 100));
    // The file has 671,088 lines of 100 bytes, far above this limit of 1 MiB, so its load goes to
    // a worker. The short text set below stays under the limit and is shown at once.
    XTextView::setSyncLoadLimit(1024 * 1024);
    XTextView view;
    view.setText(QStringLiteral("previous"), true);
    auto *previous = view.getTextViewModel();
    int loaded = 0;
    view.listenerFileLoaded += [&](XTextView *) {
        ++loaded;
    };
    malloc_trim(0);
    // The temporary text that was written to the file is already freed here, so it does not count
    // as memory in use before the load.
    const size_t before = heapInUse();
    // True means only that the load has begun. The next three checks see the old model, its single
    // line and no call of the listener.
    ASSERT_TRUE(view.loadFile(path, false));
    EXPECT_EQ(view.getTextViewModel(), previous);
    EXPECT_EQ(view.count_lines(), 1);
    EXPECT_EQ(loaded, 0);
    ASSERT_TRUE(orvtest::processUntil([&] { return loaded == 1; }, 60000));
    auto *model = qobject_cast<XTextViewModel_File *>(view.getTextViewModel());
    ASSERT_TRUE(model);
    EXPECT_NE(model->rowsCutOn(), QThread::currentThread());
    EXPECT_EQ(view.count_lines(), 64 * 1024 * 1024 / 100);
    const size_t records = model->lineInfos().size() * sizeof(orv::XLineInfo);
    // The sizes are unsigned, so the smaller value is subtracted to get 0 and not a huge number if
    // the heap has shrunk.
    const size_t growth = heapInUse() - std::min(before, heapInUse());
    // Beyond the row records only 16 MiB may be added. A heap copy of the file's 64 MiB would go
    // over that, so the text has to stay out of the heap.
    EXPECT_LE(growth, records + 16u * 1024 * 1024) << "records " << records;

    // The same rows as the reader on this thread.
    std::unique_ptr<XTextViewModel_File> here(XTextViewModel_File::openFile(path));
    ASSERT_TRUE(here);
    ASSERT_EQ(here->lineInfos().size(), model->lineInfos().size());
    // Comparing every 9,973rd row samples the whole file without 671,088 separate checks.
    for (size_t i = 0; i < model->lineInfos().size(); i += 9973)
        EXPECT_EQ(here->lineInfos()[i].posMemory, model->lineInfos()[i].posMemory);

    // An overtaken load is never installed.
    ASSERT_TRUE(view.loadFile(path, false));
    // The new text arrives while the second load is still pending and takes its place.
    view.setText(QStringLiteral("newer"), true);
    ASSERT_TRUE(orvtest::processUntil([&] { return !view.isBusy(); }, 60000));
    // After the view stops being busy, a little more time gives a late result the chance to arrive
    // and be noticed.
    orvtest::processFor(20);
    EXPECT_EQ(view.getString(), QStringLiteral("newer"));
    EXPECT_EQ(loaded, 1);
    XTextView::setSyncLoadLimit(4 * 1024 * 1024);
}

// Re-cuts of a big text run on a worker; the newest one wins.
TEST(TextView, BigTextsAreRecutOffTheGuiThread)
{
    ShownView shown(300);
    XTextView &view = shown.view;
    // The text is set before the limit is lowered, so this first cut is done on the test's thread.
    // Only the changes of wrapping that follow go to a worker.
    view.setText(QString::fromLatin1(linesOf(2000, 100)), true);
    XTextView::setSyncLoadLimit(1024);
    int resets = 0;
    view.listenerModelReset += [&](XTextView *) {
        ++resets;
    };
    view.setWrap(true);
    EXPECT_TRUE(view.isBusy());
    // Until the worker's rows are installed, the view keeps answering with the old 2,000.
    EXPECT_EQ(view.count_lines(), 2000);
    ASSERT_TRUE(orvtest::processUntil([&] { return !view.isBusy(); }, 20000));
    EXPECT_GT(view.count_lines(), 2000);
    EXPECT_EQ(resets, 1);
    // Three changes follow each other without the event loop running in between. The final state
    // is unwrapped, and just one more reset is expected for all three, which brings the total to
    // 2.
    view.setWrap(false);
    view.setWrap(true);
    view.setWrap(false);
    ASSERT_TRUE(orvtest::processUntil([&] { return !view.isBusy(); }, 20000));
    EXPECT_EQ(view.count_lines(), 2000);
    EXPECT_EQ(resets, 2);
    XTextView::setSyncLoadLimit(4 * 1024 * 1024);
}

// A view closed while its file is still being cut leaves the worker's result unclaimed.
TEST(TextView, ViewGoneBeforeItsLoadEnds)
{
    orvtest::TestDir dir;
    // These 10,000,000 bytes lie far above the limit set next, so the load is handed to a worker.
    const QString path = dir.createFile(QStringLiteral("gone.txt"), linesOf(200000, 50));
    XTextView::setSyncLoadLimit(1024);
    auto *view = new XTextView;
    // The counter is a local of the test and not part of the view, so it can still be read after
    // the view is deleted.
    int loaded = 0;
    view->listenerFileLoaded += [&](XTextView *) {
        ++loaded;
    };
    ASSERT_TRUE(view->loadFile(path, true));
    delete view;
    // Waiting for the pool makes sure that the worker has finished its cut after the view was
    // deleted, and before events are processed.
    QThreadPool::globalInstance()->waitForDone();
    // Anything the worker queued for the GUI thread is delivered here, when the view no longer
    // exists. The listener must stay silent.
    orvtest::processFor(50);
    EXPECT_EQ(loaded, 0);
    XTextView::setSyncLoadLimit(4 * 1024 * 1024);
}
