// The statistics page as the details window uses it: its controls, a count on the pool shown
// when done, a stop inside one huge line, a stopped run that never overwrites a newer report,
// and the page destroyed while a count runs.
#include "EventLoopWait.h"
#include "TestDir.h"

#include "gui/details/PanStats.h"
#include "gui/details/Stats.h"

#include <orv/XBrowser.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XLineEdit.h>
#include <orv/XThreadPool.h>
#include <orv/XTypedComboBox.h>

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <QThread>

using orvFinder::PanStats;
using orvFinder::Stats;

namespace {

// A stop ends the count within a few milliseconds; the count of words in the big line takes
// seconds without one (that a stop is asked once per piece shows StatsReport's test).
#ifdef ORV_SANITIZED_BUILD
constexpr qint64 stopLimitMs = 3000;
#else
constexpr qint64 stopLimitMs = 1000;
#endif

// A file of one line of mb MiB: short words, no line end.
QString bigOneLine(const orvtest::TestDir &dir, int mb)
{
    const QString path = dir.file("big.txt");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    QByteArray block;
    while (block.size() < (1 << 20))
        block += "lorem ipsum dolor sit amet ";
    block.truncate(1 << 20);
    for (int i = 0; i < mb; ++i)
        if (f.write(block) != block.size())
            return QString();
    return path;
}

QString pageText(const Stats &stats)
{
    return stats.browser()->toPlainText();
}

// A page on its own, as the tab holds it; without a window its panel goes with it.
struct Page
{
    Page() { stats.ini(); }
    Stats stats;
};

} // namespace

TEST(Stats, ControlsAfterIni)
{
    Stats stats;
    EXPECT_EQ(stats.widget_preview(), nullptr);
    stats.ini();
    ASSERT_NE(stats.widget_preview(), nullptr);
    EXPECT_EQ(stats.button_go()->text().toStdString(), "Create word len statistics");
    EXPECT_EQ(stats.line_show()->text().toStdString(), "50");
    EXPECT_FALSE(stats.check_all()->isChecked());
    EXPECT_EQ(stats.combo_length()->selected(), 3u);
    EXPECT_EQ(stats.combo_length()->count(), 20);
    EXPECT_EQ(stats.name().toStdString(), "Stats");
    EXPECT_EQ(stats.type().toStdString(), "Stats");
    EXPECT_EQ(stats.get_category(), 0x10000u);
    EXPECT_TRUE(stats.file_info().filePath().isEmpty());
    EXPECT_TRUE(stats.toString().isEmpty());
    // "All" disables the show count while it is checked.
    stats.check_all()->setChecked(true);
    EXPECT_FALSE(stats.line_show()->isEnabled());
    stats.check_all()->setChecked(false);
    EXPECT_TRUE(stats.line_show()->isEnabled());
}

TEST(Stats, CountRunsOnThePoolAndIsShown)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("four.txt", "abca");
    Page page;
    Stats &stats = page.stats;
    EXPECT_TRUE(stats.open_file(QFileInfo(path)));
    EXPECT_TRUE(pageText(stats).contains("Timestamp:"));
    EXPECT_FALSE(pageText(stats).contains("read "));
    stats.combo_length()->select(1);
    stats.button_go()->click();
    EXPECT_EQ(stats.button_go()->text().toStdString(), "Cancel...");
    EXPECT_TRUE(stats.is_running());
    ASSERT_TRUE(orvtest::waitFor([&] { return !stats.is_running(); }, 10000));
    EXPECT_TRUE(pageText(stats).contains("read 1 lines, found 4 symbols, 3 are unique"))
        << pageText(stats).toStdString();
    EXPECT_EQ(stats.button_go()->text().toStdString(), "Create word len statistics");
    // Switching away from the tab and back shows the empty page again.
    stats.open_file(QFileInfo(path));
    EXPECT_FALSE(pageText(stats).contains("read "));
}

// The show count limits the rows; "All" shows every row whatever the count says.
TEST(Stats, ShowCountAndAll)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("rows.txt", "aaabbc");
    Page page;
    Stats &stats = page.stats;
    stats.open_file(QFileInfo(path));
    stats.combo_length()->select(1);
    // The characters shown as table cells: each cell is a line of the page's text.
    const auto shownChars = [&] {
        stats.button_go()->click();
        EXPECT_TRUE(orvtest::waitFor([&] { return !stats.is_running(); }, 10000));
        const QStringList lines = pageText(stats).split('\n');
        QString shown;
        for (const char *c : {"a", "b", "c"})
            if (lines.contains(QString::fromLatin1(c)))
                shown += QString::fromLatin1(c);
        return shown.toStdString();
    };
    stats.line_show()->setText("1");
    EXPECT_EQ(shownChars(), "a");
    stats.line_show()->setText("2");
    EXPECT_EQ(shownChars(), "ab");
    stats.check_all()->setChecked(true);
    EXPECT_EQ(shownChars(), "abc");
}

TEST(Stats, InvalidShowCountStartsNothing)
{
    Page page;
    Stats &stats = page.stats;
    stats.line_show()->setText("x1");
    stats.button_go()->click();
    EXPECT_FALSE(stats.is_running());
    EXPECT_EQ(stats.tasks_alive(), 0);
    EXPECT_EQ(stats.button_go()->text().toStdString(), "Cancel...");
}

TEST(Stats, NoFileGivesTheProblemsPage)
{
    Page page;
    Stats &stats = page.stats;
    stats.button_go()->click();
    ASSERT_TRUE(orvtest::waitFor([&] { return !stats.is_running(); }, 10000));
    EXPECT_TRUE(pageText(stats).contains("Problems with '")) << pageText(stats).toStdString();
}

// A stop in a single 200 MB line: the stopped page at once, the task gone within the limit, for
// characters and for words.
TEST(Stats, StopInsideOneHugeLine)
{
    orvtest::TestDir dir;
    const QString path = bigOneLine(dir, 200);
    ASSERT_FALSE(path.isEmpty());
    for (unsigned length : {1u, 3u}) {
        SCOPED_TRACE(length);
        Page page;
        Stats &stats = page.stats;
        stats.open_file(QFileInfo(path));
        stats.combo_length()->select(length);
        stats.button_go()->click();
        ASSERT_TRUE(stats.is_running());
        orvtest::spin(150);
        ASSERT_EQ(stats.tasks_alive(), 1) << "the count ended before the stop";
        stats.button_go()->click();
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(stats.is_running());
        EXPECT_EQ(stats.button_go()->text().toStdString(), "Go");
        EXPECT_TRUE(pageText(stats).contains("Generating Statistics Stopped"));
        while (stats.tasks_alive() != 0 && clock.elapsed() < 10000)
            QThread::usleep(200);
        EXPECT_LT(clock.elapsed(), stopLimitMs);
        orvtest::spin(50);
        EXPECT_TRUE(pageText(stats).contains("Generating Statistics Stopped"));
    }
}

// Run 1 on the big file is stopped, run 2 on a small file is shown; run 1 ending later never
// replaces it.
TEST(Stats, StoppedRunNeverOverwritesANewerReport)
{
    orvtest::TestDir dir;
    const QString big = bigOneLine(dir, 64);
    const QString small = dir.createFile("small.txt", "abca");
    Page page;
    Stats &stats = page.stats;
    stats.combo_length()->select(1);
    stats.open_file(QFileInfo(big));
    stats.button_go()->click();
    orvtest::spin(20);
    stats.button_go()->click(); // stop
    stats.open_file(QFileInfo(small));
    stats.button_go()->click();
    ASSERT_TRUE(orvtest::waitFor([&] { return stats.tasks_alive() == 0; }, 20000));
    orvtest::spin(100);
    EXPECT_FALSE(stats.is_running());
    EXPECT_TRUE(pageText(stats).contains("read 1 lines, found 4 symbols, 3 are unique"))
        << pageText(stats).toStdString();
    EXPECT_FALSE(pageText(stats).contains("break!"));
    EXPECT_EQ(stats.button_go()->text().toStdString(), "Create word len statistics");
}

// The page goes while its count runs: the count stops and its report touches nothing.
TEST(Stats, DestroyedWhileCounting)
{
    orvtest::TestDir dir;
    const QString big = bigOneLine(dir, 64);
    {
        PanStats pan;
        pan.ini();
        pan.preview.open_file(QFileInfo(big));
        pan.preview.combo_length()->select(1);
        pan.preview.button_go()->click();
        orvtest::spin(20);
    }
    orv::XThreadPool::wait_for_all(10000);
    orvtest::spin(50);
}

TEST(PanStats, PageOfTheDetailsWindow)
{
    PanStats pan;
    EXPECT_EQ(pan.type_as_string().toStdString(), "PanPreviewStats");
    EXPECT_FALSE(pan.is_fallback());
    EXPECT_EQ(pan.get_preview(), &pan.preview);
    pan.ini();
    ASSERT_NE(pan.preview.widget_preview(), nullptr);
    EXPECT_EQ(pan.preview.widget_preview()->parentWidget(), &pan);
    EXPECT_EQ(pan.getMargins(), QMargins(0, 0, 0, 0));
    // No zoom and nothing on Return.
    pan.on_zoom(true);
    pan.on_enter();
    EXPECT_EQ(pan.preview.button_go()->text().toStdString(), "Create word len statistics");
}
