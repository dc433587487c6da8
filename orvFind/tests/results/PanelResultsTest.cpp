// The results panel: both modes, header clicks that flip the direction, double-click and context
// requests per mode, and the summary page with the user's path and query escaped.
#include "EventLoopWait.h"
#include "LogRecorder.h"
#include "ResultFile.h"
#include "TestDir.h"

#include "gui/previews/XContainerPreviews.h"
#include "gui/results/PanelResults.h"

#include <orv/OrvTime.h>
#include <orv/PreviewAscii.h>
#include <orv/PreviewHex.h>
#include <orv/XBrowser.h>
#include <orv/XDirInfo.h>
#include <orv/XPanelStacked.h>
#include <orv/XSplitter.h>
#include <orv/XTableViewClassic.h>
#include <orv/XTextView.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orv::find::XRam;
using orvFinder::FileResult;
using orvFinder::PanelResults;

namespace {

// Three files whose name, size, hits and path orders all differ.
struct Results
{
    // Writes the files c, a, B and then sets up the panel. The size gives the header real sections
    // for clickTitle to hit.
    Results()
    {
        make("x/c.txt", 10, 2);
        make("y/a.txt", 1234567, 3);
        make("z/B.txt", 0, 1);
        panel.setup();
        panel.resize(800, 600);
    }
    void make(const char *name, qint64 size, int hits)
    {
        const FileResult r = orvtest::writeResult(dir, name, size, 2020, hits);
        results.push_back(r);
        files.push_back(r.file_info);
    }
    // This and simple() hand over copies, so a test can switch between the modes and fill the
    // panel again from the same files.
    void full() { panel.setFileResults(std::vector<FileResult>(results)); }
    void simple() { panel.setFileResultsSimple(std::vector<QFileInfo>(files)); }
    // Reads the names from the model in row order, which is the order after the panel has sorted
    // them.
    std::string names()
    {
        std::string out;
        for (int r = 0; r < panel.resultModel().rowCount(); ++r)
            out += (r ? " " : "") + panel.resultModel().fromRow(r).fileName().toStdString();
        return out;
    }
    // A real click on a title, after the header has been painted.
    void clickTitle(int column)
    {
        panel.show();
        orv::XHeaderView &h = panel.table()->header();
        // Grabbing renders the header, so it has been laid out and painted before its section
        // positions are read.
        h.grab();
        QCoreApplication::processEvents();
        // The middle of the section, in viewport coordinates; close to an edge the press could be
        // taken as the start of a column resize.
        const QPoint p(h.sectionViewportPosition(column) + h.sectionSize(column) / 2,
                       h.height() / 2);
        QTest::mouseClick(h.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }

    orvtest::TestDir dir;
    std::vector<FileResult> results;
    std::vector<QFileInfo> files;
    // Declared last and so destroyed first, while the files it may still show exist.
    PanelResults panel;
};

} // namespace

TEST(PanelResults, ContentSearchShowsMostHitsFirstWithTheHitsColumn)
{
    Results t;
    t.full();
    EXPECT_TRUE(t.panel.flagHits);
    // The hits are 3, 2 and 1 for a, c and B, so this is the descending order of column 3.
    EXPECT_EQ(t.names(), "a.txt c.txt B.txt");
    EXPECT_FALSE(t.panel.table()->horizontalHeader()->isSectionHidden(3));
    EXPECT_EQ(t.panel.table()->header().activeColumn().index, 3);
    // 0 is the state in which the next click sorts ascending, which fits a column now shown in
    // descending order.
    EXPECT_EQ(t.panel.table()->header().activeColumn().sorting, 0);
    EXPECT_EQ(t.panel.table()->objectName(), QStringLiteral("tableResult"));
    EXPECT_EQ(t.panel.summaryPanel()->name(), QStringLiteral("resultSummary"));
}

TEST(PanelResults, PlainSearchSortsByPathAndHidesHits)
{
    Results t;
    t.simple();
    EXPECT_FALSE(t.panel.flagHits);
    // Path order by the folders x, y and z.
    EXPECT_EQ(t.names(), "c.txt a.txt B.txt");
    EXPECT_TRUE(t.panel.table()->horizontalHeader()->isSectionHidden(3));
    EXPECT_EQ(t.panel.table()->header().activeColumn().index, 4);
    // Path is already ascending here, so its state is 1 and the next click turns it to descending.
    EXPECT_EQ(t.panel.table()->header().activeColumn().sorting, 1);
    // A content search afterwards shows the Hits column again.
    t.full();
    EXPECT_FALSE(t.panel.table()->horizontalHeader()->isSectionHidden(3));
}

TEST(PanelResults, HeaderClicksFlipTheDirection)
{
    // One case is a mode, a series of clicked columns, the names expected after the last click and
    // the direction words logged on the way, one for each click.
    struct Case
    {
        const char *what;
        bool simple;
        std::vector<int> clicks;
        std::string order;
        std::vector<std::string> words;
    };
    // Every section starts in state 0 (first click ascending), except Path after a plain search.
    const Case cases[] = {
        {"size once: ascending", true, {1}, "B.txt c.txt a.txt", {"DOWN"}},
        {"size twice: descending", true, {1, 1}, "a.txt c.txt B.txt", {"DOWN", "UP"}},
        {"hits once after a content search: fewest first",
         false,
         {3},
         "B.txt c.txt a.txt",
         {"DOWN"}},
        {"path once after a plain search: descending", true, {4}, "B.txt a.txt c.txt", {"UP"}},
    };
    // One logger per test: the words of all cases come in case order.
    orvtest::LogCapture capture;
    std::vector<std::string> expectedWords;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new panel for each case, so the header states that earlier clicks have flipped do not
        // carry over.
        Results t;
        c.simple ? t.simple() : t.full();
        for (int column : c.clicks)
            t.clickTitle(column);
        EXPECT_EQ(t.names(), c.order);
        expectedWords.insert(expectedWords.end(), c.words.begin(), c.words.end());
    }
    std::vector<std::string> words;
    // Keeps what follows the last colon of each captured line, which is the direction word. DOWN
    // goes with an ascending sort and UP with a descending one.
    for (const std::string &line :
         capture.stop(QStringLiteral("PanelResults::onTableHeaderSelected")))
        words.push_back(line.substr(line.rfind(':') + 1));
    EXPECT_EQ(words, expectedWords);
}

TEST(PanelResults, DoubleClickAndContextHandTheRowOnPerMode)
{
    Results t;
    // One list for each listener, so a row handed on through the wrong one of the four shows up as
    // an entry too many.
    std::vector<QString> files, results, contextFiles, contextResults;
    t.panel.listenerDoubleClickedFile += [&](const QFileInfo &fi) {
        files.push_back(fi.fileName());
    };
    t.panel.listenerDoubleClickedResult += [&](const FileResult &r) {
        results.push_back(r.file_info.fileName());
    };
    t.panel.listenerContextMenuFile += [&](const QFileInfo &fi) {
        contextFiles.push_back(fi.fileName());
    };
    t.panel.listenerContextMenuResult += [&](const FileResult &r) {
        contextResults.push_back(r.file_info.fileName());
    };
    orv::XTableViewClassic *table = t.panel.table();
    auto doubleClick = [&](int row) {
        table->listenerDoubleClicked.fire(t.panel.resultModel().index(row, 0));
    };
    auto context = [&](int row) {
        // The request carries only a point, and that is (1, 1) each time; the file expected below
        // is that of the current row, so the row has to be made current first.
        table->setCurrentIndex(t.panel.resultModel().index(row, 0));
        emit table->customContextMenuRequested(QPoint(1, 1));
    };
    t.simple();
    doubleClick(1);
    // There is no row 7, so the index is invalid and nothing may be handed on; files keeps its
    // single entry.
    doubleClick(7);
    context(2);
    // A plain search shows c, a, B: row 1 is a.txt and row 2, used for the context request, is
    // B.txt.
    EXPECT_EQ(files, std::vector<QString> {"a.txt"});
    EXPECT_EQ(contextFiles, std::vector<QString> {"B.txt"});
    EXPECT_TRUE(results.empty());
    t.full();
    doubleClick(0);
    context(1);
    // The content search shows a, c, B, so the same kind of clicks now gives a.txt for row 0 and
    // c.txt for row 1.
    EXPECT_EQ(results, std::vector<QString> {"a.txt"});
    EXPECT_EQ(contextResults, std::vector<QString> {"c.txt"});
    // Still the one entry from the plain search: in full mode the file listener stays silent.
    EXPECT_EQ(files.size(), 1u);
}

TEST(PanelResults, SummaryShowsThePathAndQueryAsText)
{
    orv::XFindStats stats;
    stats.filesTotal = 1234;
    stats.hits = 7;
    // A path that is itself markup. Put into the page unescaped, it would become a link that can
    // be clicked.
    const QString path = QStringLiteral("/tmp/<a href=\"file:///bin/sh\">x</a>");
    const QString pattern = QStringLiteral("<b>&");
    const QString html = PanelResults::summary_html(orv::getMicroseconds(), stats, path, &pattern);
    EXPECT_FALSE(html.contains(QStringLiteral("<a href"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Path:") + path.toHtmlEscaped() + " <br/>"));
    // The bold tags around the pattern belong to the page, while those of the pattern are escaped:
    // <b>& turns into &lt;b&gt;&amp;.
    EXPECT_TRUE(
        html.contains(QStringLiteral("Pattern <b>'&lt;b&gt;&amp;'</b> found 7 times<br/>")));
    // With filesMatched at 0 the line ends after the total; with 3, further down, it goes on with
    // ", found in files:3".
    EXPECT_TRUE(html.contains(QStringLiteral("Files total:1.234</p>"))) << "no file matched";
    EXPECT_TRUE(html.contains(QStringLiteral("background-color:#dedede;")));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC")));

    // The page shows the user's texts as they are, with no link in it.
    PanelResults panel;
    panel.setup();
    panel.show_summary(orv::getMicroseconds(), stats, path, pattern);
    // The plain text is what a reader sees after the browser has parsed the page, so the escapes
    // have to be gone again.
    const QString shown = panel.summaryBrowser()->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Path:") + path)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Pattern '<b>&' found 7 times")));
    EXPECT_FALSE(panel.summaryBrowser()->toHtml().contains(QStringLiteral("<a ")));

    stats.filesMatched = 3;
    const QString q = QStringLiteral("q");
    EXPECT_TRUE(PanelResults::summary_html(0, stats, QStringLiteral("/p"), &q)
                    .contains(QStringLiteral("Files total:1.234, found in files:3")));
    stats.filesMatched = 0;
    // The simple summary has no pattern line, and it names the number of files found even when
    // that is 0.
    panel.show_summary_simple(orv::getMicroseconds(), stats, QStringLiteral("/p"));
    EXPECT_FALSE(panel.summaryBrowser()->toPlainText().contains(QStringLiteral("Pattern")));
    EXPECT_TRUE(panel.summaryBrowser()->toPlainText().contains(
        QStringLiteral("Files total:1.234, found in files:0")));
}

TEST(PanelResults, SummaryListsWhatWasNotSearchedByReason)
{
    orv::XFindStats stats;
    stats.filesTotal = 10;
    const QString q = QStringLiteral("q");
    // With all counters at zero the whole section is left out, heading included.
    EXPECT_FALSE(PanelResults::summary_html(0, stats, QStringLiteral("/p"), &q)
                     .contains(QStringLiteral("Not searched")))
        << "nothing passed over, nothing said";
    stats.countNotSearched(orv::NotSearched::Unreadable);
    stats.countNotSearched(orv::NotSearched::Unreadable);
    stats.countNotSearched(orv::NotSearched::FolderUnreadable);
    stats.countNotSearched(orv::NotSearched::NotRegularFile);
    stats.countNotSearched(orv::NotSearched::LinkLoop);
    stats.countNotSearched(orv::NotSearched::LinkLoop);
    PanelResults panel;
    panel.setup();
    panel.show_summary(orv::getMicroseconds(), stats, QStringLiteral("/p"), q);
    const QString shown = panel.summaryBrowser()->toPlainText();
    // The total over the reasons counted above: 2 unreadable files, 1 folder, 1 that is not a
    // regular file and 2 link loops.
    EXPECT_TRUE(shown.contains(QStringLiteral("Not searched:6 (see log: Ctrl+L)")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("files that could not be read:2")));
    EXPECT_TRUE(shown.contains(QStringLiteral("folders that could not be read:1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("links to what is not a regular file:1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("link loops:2")));
    EXPECT_FALSE(shown.contains(QStringLiteral("gone since the scan")))
        << "only reasons that occurred";
    // The simple summary reports what was passed over as well, from the same statistics.
    panel.show_summary_simple(orv::getMicroseconds(), stats, QStringLiteral("/p"));
    EXPECT_TRUE(panel.summaryBrowser()->toPlainText().contains(QStringLiteral("Not searched:6")));
}

TEST(PanelResults, ViewModeZeroShowsTheSummaryAndOtherValuesChangeNothing)
{
    PanelResults panel;
    panel.setup();
    orv::XPanelStacked *stacked = panel.stackedArea();
    // An extra page that no view mode selects. With it in front, mode 2 must leave it there and
    // mode 0 must replace it with the summary.
    auto *other = new QWidget();
    stacked->add_widget(other);
    stacked->setCurrentWidget(other);
    panel.set_view_mode(2);
    EXPECT_EQ(stacked->currentWidget(), other);
    panel.set_view_mode(0);
    EXPECT_EQ(stacked->currentWidget(), panel.summaryPanel());
    // A vertical splitter places its parts one above the other: the table on top and the stacked
    // area below.
    EXPECT_EQ(panel.splitterResults()->orientation(), Qt::Vertical);
    EXPECT_EQ(panel.splitterResults()->widget(0), panel.table());
    EXPECT_EQ(panel.splitterResults()->widget(1), stacked);
}

TEST(PanelResults, OpensNothingItselfAndAsksTheWindowAbove)
{
    PanelResults panel;
    panel.setup();
    EXPECT_EQ(panel.name(), QStringLiteral("Results"));
    // The panel stands alone here, with no opener above it to ask, so the request is refused with
    // false.
    EXPECT_FALSE(panel.open_file(QFileInfo(QStringLiteral("/tmp"))));
    EXPECT_EQ(panel.fileOpener_parent(), nullptr);
}

namespace {

// A text file of many lines with one hit far down, so the view must scroll to show it.
struct TextHit
{
    TextHit()
    {
        QByteArray text;
        for (int i = 0; i < 3000; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        // The line break in the search text makes sure that the whole line is matched. Its offset
        // is 23890: 10 lines of 7 bytes, 90 of 8, 900 of 9 and 1500 of 10 come before it.
        const int at = text.indexOf("line 2500\n");
        path = dir.createFile("far.txt", text);
        result.file_info = QFileInfo(path);
        result.layer.add_mark(XRam(at, at + 9));
        result.layer.add_mark(XRam(at + 10, at + 19));
        panel.setup();
        panel.resize(800, 600);
        panel.show();
    }
    // The cast gives null if the preview registered for txt is of another type, so a test should
    // check the result before relying on it.
    orv::PreviewAscii *text() const
    {
        return dynamic_cast<orv::PreviewAscii *>(
            panel.previews()->preview_by_extension(QStringLiteral("txt")));
    }
    // The first row of the model that holds the file.
    int rowOf(const QString &file)
    {
        for (int r = 0; r < panel.resultModel().rowCount(); ++r)
            if (panel.resultModel().fromRow(r).absoluteFilePath() == file)
                return r;
        return -1;
    }

    // Declared before the panel, so the folder is still there when the panel is destroyed.
    orvtest::TestDir dir;
    QString path;
    FileResult result;
    PanelResults panel;
};

} // namespace

TEST(PanelResults, SelectedResultShowsItsFileWithTheHitLayerInGreen)
{
    TextHit t;
    orv::PreviewAscii *text = t.text();
    ASSERT_NE(text, nullptr);
    t.panel.setFileResults({t.result});
    // Puts the summary in front, so the check below proves that selecting a row brings the
    // previews back.
    t.panel.set_view_mode(0);
    t.panel.table()->selectRow(t.rowOf(t.path));

    EXPECT_EQ(t.panel.stackedArea()->currentWidget(), t.panel.previews());
    EXPECT_EQ(t.panel.previews()->currentWidget(), text->widget_preview());
    EXPECT_EQ(text->file_info().absoluteFilePath(), t.path);
    orv::find::XRamLayerGroup &group = text->get_XTextView().renderer.layerGroupSearch;
    // The panel stores its hits in the view's search group under the layer ID 1000; asserted
    // because the layer is fetched by that ID next.
    ASSERT_TRUE(group.contains_layer(1000));
    orv::find::XRamLayer &layer = group.layer_by_ID(1000);
    ASSERT_EQ(layer.size(), 2u);
    EXPECT_EQ(layer.arMarkRam[0].start, t.result.layer.arMarkRam[0].start);
    EXPECT_EQ(layer.color_background(), QColor(Qt::green).rgba());
    EXPECT_EQ(layer.active_mark_index(), 0);
    // Loaded inside open_file: the scroll still comes, once the hits are in place.
    orv::viewText::XTextView &view = text->get_XTextView();
    // Right after the selection the view has not moved yet. The wait that follows processes
    // events, and only then does the scroll arrive.
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(orvtest::waitFor([&] { return view.verticalScrollBar()->value() > 2000; }));

    // A second selection replaces the marks rather than adding to them.
    t.panel.table()->clearSelection();
    // Selecting a row that is already selected would change nothing, so the selection is cleared
    // first. If the marks were added instead of replaced, the layer would hold four.
    t.panel.table()->selectRow(t.rowOf(t.path));
    EXPECT_EQ(group.layer_by_ID(1000).size(), 2u);
}

TEST(PanelResults, ScrollToTheFirstHitComesAfterTheFileHasLoaded)
{
    // Loaded on a worker, so the hits are in place long before the rows are.
    orv::viewText::XTextView::setSyncLoadLimit(0);
    TextHit t;
    orv::PreviewAscii *text = t.text();
    ASSERT_NE(text, nullptr);
    orv::viewText::XTextView &view = text->get_XTextView();
    // Invalid until the listener starts it, so it serves both as the sign that the file has loaded
    // and as the clock for the delay after it.
    QElapsedTimer sinceLoad;
    int valueAtLoad = -1;
    view.listenerFileLoaded += [&](orv::viewText::XTextView *) {
        sinceLoad.start();
        // Records the scroll position at the moment of loading, so the test can tell a scroll made
        // too early from one made afterwards.
        valueAtLoad = view.verticalScrollBar()->value();
    };
    t.panel.setFileResults({t.result});
    t.panel.table()->selectRow(0);
    const bool loaded = orvtest::waitFor([&] { return sinceLoad.isValid(); });
    // Restored before the result is asserted, because a failed ASSERT leaves the test at once and
    // would skip this line.
    orv::viewText::XTextView::setSyncLoadLimit(4 * 1024 * 1024);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(valueAtLoad, 0);
    ASSERT_TRUE(orvtest::waitFor([&] { return view.verticalScrollBar()->value() > 0; }));
    // The scroll comes with a delay, at least 150 ms after the file has loaded.
    EXPECT_GE(sinceLoad.elapsed(), 150);
    // The hit's line is on screen: the top row is near it.
    const int top = view.verticalScrollBar()->value();
    // The scroll bar counts in rows. The hit is in row 2500, counted from 0, so the top row may be
    // a little above it but not below.
    EXPECT_GT(top, 2000);
    EXPECT_LE(top, 2500);
}

TEST(PanelResults, BinaryResultGoesToTheHexPreview)
{
    TextHit t;
    // The file is still a .txt: the flag in its layer, and not the extension, sends it to the
    // hexadecimal preview.
    t.result.layer.set_binary_file(true);
    t.panel.setFileResults({t.result});
    t.panel.table()->selectRow(0);
    orv::PreviewHex *hex = t.panel.previews()->preview_hex();
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(t.panel.previews()->currentWidget(), hex->widget_preview());
    EXPECT_EQ(hex->file_info().absoluteFilePath(), t.path);
    EXPECT_EQ(t.panel.stackedArea()->currentWidget(), t.panel.previews());
}

TEST(PanelResults, ScanRowGoesToThePreviewOfItsTypeAndModeOneShowsThePreviews)
{
    TextHit t;
    // A plain file info has no hit layer, so here the extension decides which preview is used.
    t.panel.setFileResultsSimple({QFileInfo(t.path)});
    t.panel.set_view_mode(0);
    // Mode 1 brings the previews forward although no row is selected.
    t.panel.set_view_mode(1);
    EXPECT_EQ(t.panel.stackedArea()->currentWidget(), t.panel.previews());
    // Back to the summary, so the next check can only pass if the selection itself switches the
    // page.
    t.panel.set_view_mode(0);
    t.panel.table()->selectRow(0);
    EXPECT_EQ(t.panel.stackedArea()->currentWidget(), t.panel.previews());
    EXPECT_EQ(t.text()->file_info().absoluteFilePath(), t.path);
    EXPECT_EQ(t.panel.previews()->currentWidget(), t.text()->widget_preview());
    EXPECT_EQ(t.panel.previewChooser().getName(), QStringLiteral("CONTEXT-RESULT"));
}

TEST(PanelResults, PreviewDoubleClickActsAsTheCurrentRowsDoubleClick)
{
    TextHit t;
    int results = 0;
    int files = 0;
    t.panel.listenerDoubleClickedResult += [&](const FileResult &r) {
        EXPECT_EQ(r.file_info.absoluteFilePath(), t.path);
        ++results;
    };
    t.panel.listenerDoubleClickedFile += [&](const QFileInfo &f) {
        EXPECT_EQ(f.absoluteFilePath(), t.path);
        ++files;
    };
    t.panel.setFileResults({t.result});
    // The double click in the preview names no row; it acts on the current one, so a row has to be
    // selected first.
    t.panel.table()->selectRow(0);
    // Fires the listener of the preview itself, as a double click inside the text would.
    t.text()->listenerDoubleClick.fire(t.text());
    EXPECT_EQ(results, 1);
    // The same file is now shown in the other mode. The row is selected again after the new list
    // is set, and the double click must reach the file listener.
    t.panel.setFileResultsSimple({QFileInfo(t.path)});
    t.panel.table()->selectRow(0);
    t.text()->listenerDoubleClick.fire(t.text());
    EXPECT_EQ(files, 1);
    // Unchanged from the first half, so the second double click was not reported through both
    // listeners.
    EXPECT_EQ(results, 1);
}
