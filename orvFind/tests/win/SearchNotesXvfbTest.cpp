// The notes of a search that is less than complete, on a laptop-sized virtual display driven with
// key and mouse events: painted where they are read first, whatever the counts beside them take,
// what "Text Files only" passed over said on the result pages and the summary, and the counts,
// notes and refusals in each language of the shipped table.
#include "QtPrinters.h"
#include "SearchWindowXvfb.h"
#include "TestDir.h"

#include "gui/win/FilterDescription.h"

#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XPanelStacked.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QKeySequence>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolTip>

#include <ostream>
#include <string>

namespace {

class SearchNotesXvfb : public orvtest::SearchWindowXvfb
{
protected:
    // The window at the screen's width, with the filter switches of a first start: "Text Files
    // only" is on.
    void open(const QString &folder)
    {
        // The configuration as the program's start reads it, with its list of text suffixes.
        orv::XNode *app = orv::KernelGUI::kernelGui().getCreateNodeApplication();
        winFinderConfig.fromNode(app->getCreateNode(QStringLiteral("Config"), QString(), nullptr));
        ASSERT_EQ(winFinderConfig.filterBits, orvFinder::FILTER_TEXT_FILES);
        SearchWindowXvfb::open(folder, QSize(1024, 700), winFinderConfig.filterBits);
        ASSERT_EQ(win->width(), 1024);
    }

    // The tool tip that hovering over label shows.
    static QString hoverToolTip(QWidget *label)
    {
        const QPoint at = label->rect().center();
        QHelpEvent hover(QEvent::ToolTip, at, label->mapToGlobal(at));
        QApplication::sendEvent(label, &hover);
        orvtest::spin(50);
        const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return shown;
    }

    void clickButton(QWidget *page, const char *text)
    {
        orv::XButton *b = button(page, orv::xt(QString::fromUtf8(text)));
        ASSERT_NE(b, nullptr) << text;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

} // namespace

// Many hits, then Cancel halfway: the notes are painted in full at every width, the counts take
// what is left, hovering shows the whole text, and a path refused there is painted in full.
TEST_F(SearchNotesXvfb, AStoppedSearchOfManyHitsIsReadFirstAtEveryWidth)
{
    // Every line one hit, at its end, after the expression has backtracked from every x before
    // it: each file keeps the one worker a while.
    orvtest::TestDir tree;
    const QByteArray line = QByteArray(200, 'x') + "#x1\n";
    const QByteArray text = line.repeated((1 << 20) / line.size());
    const int files = 60;
    for (int i = 0; i < files; ++i)
        tree.createFile(QStringLiteral("part%1.txt").arg(i, 2, 10, QLatin1Char('0')), text);
    tree.createFile(QStringLiteral("Makefile"), line);
    tree.createFile(QStringLiteral("Kconfig"), line);
    open(tree.path());
    winFinderConfig.countThreads = 1;
    showContentField();
    QTest::mouseClick(regexButton(), Qt::LeftButton);
    ASSERT_TRUE(win->flag_regex);
    type(win->combo_filter_content->lineEdit(), QStringLiteral("(x)\\1*\\d"));

    clickFind();
    ASSERT_TRUE(orvtest::waitFor([&] { return win->orvFind.files_searched() >= 3; }));
    clickButton(win->pageContentSearch, "Cancel");
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(win->search_state, 4u);
    ASSERT_TRUE(win->stack_top()->isCurrentWidget(win->pageContentResult));
    const QString counts = win->labelContentStatus->text();
    ASSERT_TRUE(counts.startsWith(QStringLiteral("files-total:60 => "))) << counts.toStdString();
    const quint64 searched = win->orvFind.files_searched();
    ASSERT_LT(searched, quint64(files)) << "stopped halfway";
    const QString stopped = QStringLiteral("stopped: %1 of 60 files searched").arg(searched);
    const QString leftOut = QStringLiteral("2 left out by 'Text Files only'");
    const QString whole = counts + QStringLiteral(", ") + stopped + QStringLiteral(", ") + leftOut;
    EXPECT_EQ(win->labelContentNotes->text(), stopped + QStringLiteral(", ") + leftOut);
    QDir().mkpath(QStringLiteral(ORV_ARTIFACTS_DIR));
    EXPECT_TRUE(win->grab().save(QStringLiteral(ORV_ARTIFACTS_DIR "/search-notes-1024.png")));

    for (const int width : {1024, 1280, 1600}) {
        SCOPED_TRACE(width);
        win->resize(width, 700);
        ASSERT_TRUE(orvtest::waitFor([&] { return win->width() == width; }, 3000));
        orvtest::spin(50);
        EXPECT_TRUE(painted(win->pageContentResult, stopped));
        EXPECT_TRUE(painted(win->pageContentResult, leftOut));
        EXPECT_TRUE(painted(win->pageContentResult, QStringLiteral("files-total:")))
            << "the counts begin beside them";
        for (QWidget *label : {win->labelContentNotes, win->labelContentStatus})
            EXPECT_EQ(hoverToolTip(label), whole);
    }
    EXPECT_TRUE(painted(win->pageContentResult, counts)) << "at 1600 pixels all of it";

    // "Results" brings the summary, whose first line says it before the time and the counts.
    clickButton(win->pageContentResult, "Results");
    ASSERT_EQ(win->results()->stackedArea()->currentWidget(),
              static_cast<QWidget *>(win->results()->summaryPanel()));
    const QStringList summary = summaryText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(summary.size(), 3) << summaryText().toStdString();
    EXPECT_EQ(summary[0], QStringLiteral("Search Results"));
    EXPECT_EQ(summary[1], stopped);
    EXPECT_TRUE(summary[2].startsWith(QStringLiteral("Time:"))) << summary[2].toStdString();

    // A missing folder typed into the path field there is refused on the page, in full beside
    // the buttons while the notes stand aside, and the notes are back once the path is mended.
    win->resize(1024, 700);
    ASSERT_TRUE(orvtest::waitFor([&] { return win->width() == 1024; }, 3000));
    QLineEdit *path = win->navigationBar->editPath;
    const QString missing = tree.file(QStringLiteral("nowhere"));
    const QString refused = QStringLiteral("'%1': No such file or directory").arg(missing);
    type(path, missing);
    QTest::keyClick(path, Qt::Key_Return);
    EXPECT_TRUE(orvtest::waitFor([&] { return painted(win->pageContentResult, refused); }));
    type(path, tree.path());
    QTest::keyClick(path, Qt::Key_Return);
    EXPECT_TRUE(orvtest::waitFor([&] {
        return !painted(win->pageContentResult, refused)
            && painted(win->pageContentResult, stopped) && painted(win->pageContentResult, leftOut);
    }));

    // Notes longer than the row are cut as well, never a reason to widen the window.
    win->labelContentNotes->setString(stopped.repeated(12));
    orvtest::spin(50);
    EXPECT_EQ(win->width(), 1024);
    EXPECT_LE(win->minimumSizeHint().expandedTo(win->minimumSize()).width(), 1024);
}

// A tree like the kernel's: what "Text Files only" left out is counted on the result pages and
// the summary, for a content search and for a listing, and only what the other filters let by.
TEST_F(SearchNotesXvfb, WhatTextFilesOnlyLeftOutIsSaid)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("Kconfig"),
                    "config SMP\n\tbool \"Symmetric multi-processing support\"\n");
    tree.createFile(QStringLiteral("Makefile"), "# Symmetric multi-processing support\n");
    tree.createFile(QStringLiteral("arch/head.S"), "/* Symmetric multi-processing support */\n");
    tree.createFile(QStringLiteral("init/main.c"), "int main(void) { return 0; }\n");
    tree.createFile(QStringLiteral("Documentation/smp.txt"), "smp notes\n");
    open(tree.path());

    struct Case
    {
        const char *what;
        const char *query; // empty: a listing without content query
        const char *pattern; // empty: the pattern field stays closed
        QString counts; // the result page's counts
        QStringList found; // the result table
        int leftOut;
    };
    const Case cases[] = {
        {"the kernel's phrase is only in files without a text suffix",
         "\"Symmetric multi-processing support\"",
         "",
         QStringLiteral("Nothing found"),
         {},
         3},
        {"a content search with a hit", "smp{i}", "", QString(), {"smp.txt"}, 3},
        {"a listing",
         "",
         "",
         QStringLiteral("files: total:5, files match:2"),
         {"main.c", "smp.txt"},
         3},
        {"a file the pattern keeps out is not counted",
         "",
         "*.S,*.txt",
         QStringLiteral("files: total:5, files match:1"),
         {"smp.txt"},
         1},
    };
    bool contentShown = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const bool content = *c.query != '\0';
        if (content != contentShown) {
            key(Qt::Key_C, Qt::AltModifier);
            ASSERT_TRUE(orvtest::waitFor(
                [&] { return win->combo_filter_content->isVisible() == content; }));
            contentShown = content;
        }
        if (content)
            type(win->combo_filter_content->lineEdit(), QString::fromUtf8(c.query));
        if (*c.pattern) {
            key(Qt::Key_P, Qt::AltModifier);
            ASSERT_TRUE(orvtest::waitFor([&] { return win->combo_pattern->isVisible(); }));
            type(win->combo_pattern->lineEdit(), QString::fromUtf8(c.pattern));
        }
        clickFind();
        ASSERT_TRUE(waitIdle());
        QWidget *page = content ? win->pageContentResult : win->pageScanResult;
        ASSERT_TRUE(win->stack_top()->isCurrentWidget(page));
        orv::XLabel *counts = content ? win->labelContentStatus : win->labelScanFiles;
        orv::XLabel *notes = content ? win->labelContentNotes : win->labelScanNotes;
        if (!c.counts.isEmpty()) {
            EXPECT_EQ(counts->text(), c.counts);
        }
        const QString note = QStringLiteral("%1 left out by 'Text Files only'").arg(c.leftOut);
        EXPECT_EQ(notes->text(), note);
        EXPECT_TRUE(painted(page, note));
        EXPECT_EQ(hoverToolTip(counts), counts->text() + QStringLiteral(", ") + note);

        // The shown page's own button: a listing leaves the content page's as it was.
        orv::XButton *results = button(page, orv::xt(QStringLiteral("Results")));
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->isEnabled(), !c.found.isEmpty());
        if (!c.found.isEmpty()) {
            QStringList found;
            for (int r = 0; r < win->results()->table()->model()->rowCount(); ++r)
                found << cell(r, 0);
            found.sort();
            EXPECT_EQ(found, c.found);
            // "Results" brings the summary page, which says it too.
            clickButton(page, "Results");
            EXPECT_EQ(win->results()->stackedArea()->currentWidget(),
                      static_cast<QWidget *>(win->results()->summaryPanel()));
            EXPECT_TRUE(summaryText().contains(
                QStringLiteral("Left out by 'Text Files only':%1").arg(c.leftOut)))
                << summaryText().toStdString();
            EXPECT_FALSE(summaryText().contains(QStringLiteral("stopped")))
                << "a search that ran to its end";
        }
        clickButton(page, "Back");
        ASSERT_TRUE(win->stack_top()->isCurrentWidget(win->pageSearch));
    }
}

// A folder the tree's filter leaves out ("Filter main directories", on by default) is not
// searched while the filter is on, and the result pages and the summary say how many folders were
// left out; with the filter switched off in the navigation bar the search goes through it.
TEST_F(SearchNotesXvfb, FoldersTheTreeLeavesOutAreNotSearchedAndSaid)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("a.txt"), "apple\n");
    tree.createFile(QStringLiteral("system/b.txt"), "apple\n");
    tree.createFile(QStringLiteral("system/deeper/c.txt"), "apple\n");
    const auto keptFilter = winFinderConfig.filter;
    const bool keptUse = winFinderConfig.flagUseFilter;
    const auto restore = qScopeGuard([&] {
        winFinderConfig.filter = keptFilter;
        winFinderConfig.flagUseFilter = keptUse;
    });
    // As the configuration's folder filter names /proc, /sys, /dev and /run.
    winFinderConfig.filter = {QFileInfo(tree.file(QStringLiteral("system")))};
    winFinderConfig.flagUseFilter = true;
    orvtest::SearchWindowXvfb::open(tree.path());
    ASSERT_TRUE(win->prop_filter.get());

    const QString leftOut = QStringLiteral("1 folder left out by the tree's filter");
    struct Case
    {
        const char *what;
        const char *query; // empty: a listing
        bool filter;
        QStringList found;
        QString note; // empty: none
    };
    const Case cases[] = {
        {"a content search, the filter on", "apple", true, {"a.txt"}, leftOut},
        {"a listing, the filter on", "", true, {"a.txt"}, leftOut},
        {"a content search, the filter off", "apple", false, {"a.txt", "b.txt", "c.txt"}, {}},
        {"a listing, the filter off", "", false, {"a.txt", "b.txt", "c.txt"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (win->prop_filter.get() != c.filter)
            QTest::mouseClick(win->navigationBar->buttonFilter, Qt::LeftButton);
        ASSERT_EQ(win->prop_filter.get(), c.filter);
        const bool content = *c.query != '\0';
        if (content != win->combo_filter_content->isVisible()) {
            key(Qt::Key_C, Qt::AltModifier);
            ASSERT_TRUE(orvtest::waitFor(
                [&] { return win->combo_filter_content->isVisible() == content; }));
        }
        if (content)
            type(win->combo_filter_content->lineEdit(), QString::fromUtf8(c.query));
        clickFind();
        EXPECT_EQ(rows(), c.found);
        QWidget *page = content ? win->pageContentResult : win->pageScanResult;
        ASSERT_TRUE(win->stack_top()->isCurrentWidget(page));
        orv::XLabel *notes = content ? win->labelContentNotes : win->labelScanNotes;
        EXPECT_EQ(notes->text(), c.note);
        if (!c.note.isEmpty()) {
            EXPECT_TRUE(painted(page, c.note));
        }
        clickButton(page, "Results");
        EXPECT_EQ(summaryText().contains(leftOut), !c.note.isEmpty())
            << summaryText().toStdString();
        clickButton(page, "Back");
        ASSERT_TRUE(win->stack_top()->isCurrentWidget(win->pageSearch));
    }
}

namespace {

// One language of the shipped table and what the result page and a refusal say in it.
struct Spoken
{
    const char *lang;
    const char *counts; // a regular expression of the counts
    const char *notSearched;
    const char *leftOut;
    const char *sizeRefused;
    const char *scope; // the result page's name of the search's scope
    const char *stoppedScan;
};

void PrintTo(const Spoken &s, std::ostream *out)
{
    *out << s.lang;
}

class SearchNotesSpokenXvfb : public SearchNotesXvfb, public ::testing::WithParamInterface<Spoken>
{
protected:
    void SetUp() override
    {
        orv::XTools::set_lang_path(QStringLiteral(":/ov/lang/lang.xml"));
        ASSERT_TRUE(orv::XTools::lang_ini(false));
        ASSERT_TRUE(orv::XTools::set_lang(QString::fromLatin1(GetParam().lang)));
    }

    void TearDown() override
    {
        SearchNotesXvfb::TearDown();
        orv::XTools::set_lang(QStringLiteral("en"));
    }
};

} // namespace

// The counts, the notes and a refusal in the window's language, with their numbers filled in and
// every letter as the table has it; the note of files not searched names the log window's key.
TEST_P(SearchNotesSpokenXvfb, CountsNotesAndRefusalsKeepTheirLetters)
{
    const Spoken &s = GetParam();
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("a.txt"), "apple\n");
    tree.createFile(QStringLiteral("b.txt"), "pear\n");
    tree.createFile(QStringLiteral("Makefile"), "apple\n");
    // Listed, but no regular file: not searched.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), tree.file(QStringLiteral("null.txt"))));
    open(tree.path());
    ASSERT_NO_FATAL_FAILURE(searchContent(QStringLiteral("apple")));
    const QString counts = win->labelContentStatus->text();
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8(s.counts)).match(counts).hasMatch())
        << counts.toStdString();
    const QString notes =
        QString::fromUtf8(s.notSearched) + QStringLiteral(", ") + QString::fromUtf8(s.leftOut);
    EXPECT_EQ(win->labelContentNotes->text(), notes);
    EXPECT_EQ(hoverToolTip(win->labelContentNotes), counts + QStringLiteral(", ") + notes);
    EXPECT_EQ(win->buttonContentScope->text(), QString::fromUtf8(s.scope));
    // The key the note names is the one that opens the log window.
    auto *log = win->findChild<QAction *>(QStringLiteral("orv.tools.log.window.toggle"));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    for (const QString &shown : {counts, notes})
        for (const char *garbled : {"\xc3\x83", "\xc3\x90", "\xc3\x91", "\xc3\x82"})
            EXPECT_FALSE(shown.contains(QString::fromUtf8(garbled))) << shown.toStdString();

    // Back, and a size that does not read.
    key(Qt::Key_Escape);
    ASSERT_TRUE(
        orvtest::waitFor([&] { return win->stack_top()->isCurrentWidget(win->pageSearch); }));
    key(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(orvtest::waitFor([&] { return win->editSize1->isVisible(); }));
    type(win->editSize1, QStringLiteral("1M"));
    clickFind();
    EXPECT_EQ(note(), QString::fromUtf8(s.sizeRefused));
    EXPECT_EQ(hoverToolTip(win->labelSearchNote), QString::fromUtf8(s.sizeRefused));

    // The size put away, and a scan stopped while it lists the files.
    key(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(orvtest::waitFor([&] { return !win->editSize1->isVisible(); }));
    EXPECT_EQ(note(), QString());
    {
        orvtest::HeldPool held;
        ASSERT_TRUE(held.wait());
        clickFind();
        ASSERT_EQ(win->search_state, 1u);
        key(Qt::Key_Escape);
        EXPECT_EQ(note(), QString::fromUtf8(s.stoppedScan));
    }
    ASSERT_TRUE(waitIdle());
}

INSTANTIATE_TEST_SUITE_P(
    ShippedTable, SearchNotesSpokenXvfb,
    ::testing::Values(
        Spoken {"en", "^files-total:3 => [^,]+, files-match:1, match-total:1 - [0-9.,]+ sec$",
                "1 not searched (see log: Ctrl+L)", "1 left out by 'Text Files only'",
                "size '1M' does not read: a number of bytes, or a number with kb, mb or gb",
                "Paragraph", "stopped while listing the files"},
        Spoken {
            "de",
            "^Dateien gesamt:3 => [^,]+, Dateien mit Treffern:1, Treffer gesamt:1 - [0-9.,]+ s$",
            "1 nicht durchsucht (siehe Log: Strg+L)", "1 durch 'Nur Textdateien' ausgelassen",
            "Größe '1M' ist nicht lesbar: eine Zahl von Bytes oder eine Zahl mit kb, mb oder "
            "gb",
            "Absatz", "beim Auflisten der Dateien abgebrochen"},
        Spoken {"ru",
                "^всего файлов:3 => [^,]+, совпавших файлов:1, всего совпадений:1 - [0-9.,]+ сек$",
                "1 не просмотрено (см. журнал: Ctrl+L)",
                "1 пропущено фильтром 'Только текстовые файлы'",
                "размер '1M' не читается: число байтов или число с kb, mb или gb", "Абзац",
                "остановлено во время составления списка файлов"}),
    [](const ::testing::TestParamInfo<Spoken> &info) { return std::string(info.param.lang); });
