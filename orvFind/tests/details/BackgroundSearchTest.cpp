// Searches of the text page on the pool: a file searched on a pool thread and never on the GUI
// thread, a newer search replacing an older one, a stop, a page that goes or shows another file
// while its search runs.
#include "BlockingWatch.h"
#include "DetailsFixture.h"
#include "LongTextFile.h"

#include "gui/details/WinDetails.h"

#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XLabel.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using orvFinder::PanPreviewAsc;
using orvtest::TextPage;

namespace {

// A text file of the given size made once per test process: "alpha" on three lines at the
// start, "omega" on two at the end, plain lines between.
class SizedFile : public ::testing::Test
{
protected:
    static void make(qint64 mib)
    {
        dir = new orvtest::TestDir;
        path = new QString(dir->file(QStringLiteral("long.txt")));
        ASSERT_TRUE(orvtest::writeLongText(*path, mib));
    }
    static void TearDownTestSuite()
    {
        delete path;
        delete dir;
        path = nullptr;
        dir = nullptr;
    }
    static bool idle(int ms = 60000)
    {
        return orvtest::waitFor([] { return PanPreviewAsc::searches_running() == 0; }, ms);
    }

    static orvtest::TestDir *dir;
    static QString *path;
};

orvtest::TestDir *SizedFile::dir = nullptr;
QString *SizedFile::path = nullptr;

// A file whose regular-expression search lasts a few hundred milliseconds: long enough to stop
// or to close the window while it runs; small, since each test process makes its own.
class LongFile : public SizedFile
{
protected:
    static void SetUpTestSuite() { make(32); }
};

} // namespace

// The search runs on a pool thread: the GUI thread searches nothing and gets the result by its
// event loop. (The pauses of the GUI thread during a search of 100 MB are a figure of
// orv_gui_gaps_bench.)
TEST_F(LongFile, SearchingInPanelTwoRunsOnThePool)
{
    TextPage t;
    t.page->bitsConfig.set_flag(PanPreviewAsc::BitSearchLayer2, true, true, true);
    t.page->preview.open_file(QFileInfo(*path));
    ASSERT_TRUE(orvtest::waitFor([&] { return !t.page->textView->isBusy(); }, 60000));
    orvFinder::PanelSearch *panel = t.page->panSearch[1];
    ASSERT_FALSE(panel->buttonRegEx->isHidden());
    panel->buttonRegEx->setChecked(true);
    orvtest::BlockingWatch gui;
    panel->comboPattern->setEditText(QStringLiteral("om[e]ga"));
    panel->buttonFind->click();
    EXPECT_TRUE(t.page->is_searching(1));
    ASSERT_TRUE(orvtest::waitFor([&] { return !t.page->is_searching(1); }, 120000));
    // The scroll to the hit and the slider's colouring come later.
    orvtest::spin(300);
    EXPECT_EQ(t.layer(1001).size(), 2u);
    EXPECT_EQ(panel->labelHits->text(), QStringLiteral("2"));
    EXPECT_EQ(gui.here(), 0u) << "the GUI thread searched";
    EXPECT_GE(gui.everywhere(), 1u) << "the search went by the engine";
    EXPECT_TRUE(idle());
}

TEST_F(LongFile, ANewerSearchOfThePanelReplacesTheOlderOne)
{
    TextPage t;
    t.page->preview.open_file(QFileInfo(*path));
    t.page->panSearch[1]->comboPattern->setEditText(QStringLiteral("alpha"));
    t.page->on_search(t.page->panSearch[1]);
    t.page->panSearch[1]->comboPattern->setEditText(QStringLiteral("omega"));
    t.page->on_search(t.page->panSearch[1]);
    ASSERT_TRUE(orvtest::waitFor([&] { return !t.page->is_searching(1); }, 120000));
    ASSERT_TRUE(idle());
    orvtest::spin(50);
    // Only the newer result, also after the older worker has ended.
    EXPECT_EQ(t.layer(1001).size(), 2u);
    EXPECT_EQ(t.page->panSearch[1]->comboPattern->currentText(), QStringLiteral("omega"));
    EXPECT_EQ(t.page->panSearch[1]->comboPattern->get_string_items(),
              std::vector<QString> {QStringLiteral("omega")});
}

TEST_F(LongFile, TheDeleteButtonStopsARunningSearch)
{
    TextPage t;
    t.page->preview.open_file(QFileInfo(*path));
    t.page->panSearch[0]->buttonRegEx->setChecked(true);
    t.page->panSearch[0]->comboPattern->setEditText(QStringLiteral("om[e]ga"));
    t.page->on_search(t.page->panSearch[0]);
    ASSERT_TRUE(t.page->is_searching(0));
    orvtest::spin(30);
    t.page->panSearch[0]->buttonDelete->click();
    EXPECT_FALSE(t.page->is_searching(0));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(idle());
    std::cout << "[ stopped  ] the search ended " << clock.elapsed() << " ms after the stop\n";
    orvtest::spin(50);
    EXPECT_FALSE(t.hasLayer(1000) && t.layer(1000).size() > 0);
}

TEST_F(LongFile, APageClosedOrShowingAnotherFileDropsItsSearch)
{
    {
        auto t = std::make_unique<TextPage>();
        t->page->preview.open_file(QFileInfo(*path));
        t->page->panSearch[1]->comboPattern->setEditText(QStringLiteral("omega"));
        t->page->on_search(t->page->panSearch[1]);
        ASSERT_TRUE(t->page->is_searching(1));
        t.reset();
    }
    ASSERT_TRUE(idle());
    orvtest::spin(50);

    TextPage t;
    t.page->preview.open_file(QFileInfo(*path));
    t.page->panSearch[1]->comboPattern->setEditText(QStringLiteral("omega"));
    t.page->on_search(t.page->panSearch[1]);
    // The file changes under the search: its hits belong to the other file.
    t.page->preview.open_file(QFileInfo(t.path));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(orvtest::waitFor([&] { return !t.page->is_searching(1); }));
    EXPECT_FALSE(t.hasLayer(1001) && t.layer(1001).size() > 0);
}

TEST_F(LongFile, ClosingTheDetailsWindowDuringASearchIsClean)
{
    orv::XNode node;
    QPointer<orvFinder::WinDetails> win(new orvFinder::WinDetails());
    win->setup(&node, true);
    win->set_file(QFileInfo(*path), false);
    win->show();
    orvFinder::PanelSearch *panel = win->panAsc->panSearch[1];
    panel->buttonRegEx->setChecked(true);
    panel->comboPattern->setEditText(QStringLiteral("om[e]ga"));
    win->panAsc->on_search(panel);
    ASSERT_TRUE(win->panAsc->is_searching(1));
    win->close();
    ASSERT_TRUE(orvtest::waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return win.isNull();
    }));
    // The worker stops in the file and posts nothing to the gone window.
    EXPECT_TRUE(idle(10000));
    orvtest::spin(50);
    // Its state was saved on the way out.
    EXPECT_NE(node.query(QStringLiteral("PreviewAsc")), nullptr);
}

TEST(BackgroundSearch, AFileThatVanishedBeforeTheSearchGivesNoHits)
{
    TextPage t;
    ASSERT_TRUE(QFile::remove(t.path));
    ASSERT_TRUE(t.search(0, QStringLiteral("needle")));
    EXPECT_EQ(t.layer(1000).size(), 0u);
    EXPECT_EQ(t.page->panSearch[0]->labelHits->text(), QStringLiteral("0"));
}
