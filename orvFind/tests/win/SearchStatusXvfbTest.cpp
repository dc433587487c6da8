// What the main window says, on a real (virtual) display driven with key and mouse events, when
// a search is less than complete or does not start: a stopped scan and a stopped search, files and
// folders it could not read, a file at the mark cap, and queries and sizes that are refused.
#include "QtPrinters.h"
#include "SearchWindowXvfb.h"
#include "ShownWindow.h"
#include "TestDir.h"
#include "UnprivilegedHome.h"

#include "gui/details/PanPreviewAsc.h"
#include "gui/details/PanelSearch.h"

#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XPanelStacked.h>
#include <orv/XProgressBar.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

#include <functional>
#include <memory>

namespace {

using orvFinder::WinFinder;

class SearchStatusXvfb : public orvtest::SearchWindowXvfb
{
};

using orvtest::fieldPixel;

} // namespace

TEST_F(SearchStatusXvfb, AStoppedSearchKeepsItsResultsAndSaysSo)
{
    // Three small hits, and 64 MiB on which the expression backtracks along every line: the one
    // worker is still inside the large file when Cancel is clicked. Each line holds a digit and
    // the expression a back reference, so that no line is passed over before the matcher sees it.
    orvtest::TestDir tree;
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        tree.createFile(QString::fromUtf8(name), "x1\n");
    const QByteArray line = QByteArray(200, 'x') + "#1\n";
    QByteArray big;
    big.reserve((64 << 20) + 256);
    while (big.size() < (64 << 20))
        big += line;
    tree.createFile(QStringLiteral("big.txt"), big);
    big.clear();
    winFinderConfig.countThreads = 1;
    open(tree.path());
    showContentField();
    orv::XButton *regex = regexButton();
    ASSERT_NE(regex, nullptr);
    QTest::mouseClick(regex, Qt::LeftButton);
    ASSERT_TRUE(win->flag_regex);
    type(win->combo_filter_content->lineEdit(), QStringLiteral("(x)\\1*\\d"));

    // Escape right after the click lands before the scan's end is told (both run on this thread).
    clickFind();
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(win->search_state, 0u);
    EXPECT_TRUE(win->stack_top()->isCurrentWidget(win->pageSearch));
    EXPECT_EQ(note(), QStringLiteral("stopped while listing the files"));

    clickFind();
    EXPECT_EQ(note(), QString()) << "a new search clears the note";
    ASSERT_TRUE(orvtest::waitFor([&] { return win->search_state == 3; }));
    orv::XButton *cancel = button(win->pageContentSearch, orv::xt(QStringLiteral("Cancel")));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(win->search_state, 4u);
    EXPECT_TRUE(win->stack_top()->isCurrentWidget(win->pageContentResult));
    const QString status = win->labelContentStatus->text();
    const QString notes = win->labelContentNotes->text();
    EXPECT_TRUE(win->labelContentNotes->isVisible());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^stopped: ([0-3]) of 4 files searched$")).match(notes);
    ASSERT_TRUE(m.hasMatch()) << notes.toStdString();
    EXPECT_EQ(win->labelContentStatus->toolTip(), status + QStringLiteral(", ") + notes);
    const int searched = m.captured(1).toInt();
    EXPECT_LT(win->progressBar->value(), 100) << "where the stop left it";
    if (searched == 0) {
        EXPECT_TRUE(status.startsWith(orv::xt(QStringLiteral("Nothing found"))));
    } else {
        // The partial results stay, with the usual status text before the note.
        EXPECT_TRUE(status.startsWith(QStringLiteral("files-total:4 => "))) << status.toStdString();
        EXPECT_EQ(win->results()->table()->model()->rowCount(), searched);
        EXPECT_EQ(rowOf(QStringLiteral("big.txt")), -1);
    }
}

// A scan stopped while it lists the files, by Escape or a click on Cancel, says so at once on the
// search page it returns to, in the note and the status line, and the note stays when the scan
// has ended.
TEST_F(SearchStatusXvfb, AScanStoppedWhileItListsSaysSoInTheNoteAndTheStatus)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("a.txt"), "apple\n");
    winFinderConfig.flagStatusBar = true;
    const auto statusBarOff = qScopeGuard([] { winFinderConfig.flagStatusBar = false; });
    const QString stopped = QStringLiteral("stopped while listing the files");
    struct Case
    {
        const char *what;
        bool content;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"a listing, Escape", false,
         [&] {
             key(Qt::Key_Escape);
         }},
        {"a content search, Cancel clicked", true,
         [&] {
             orv::XButton *cancel = button(win->pageScan, orv::xt(QStringLiteral("Cancel")));
             ASSERT_NE(cancel, nullptr);
             QTest::mouseClick(cancel, Qt::LeftButton);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open(tree.path());
        ASSERT_TRUE(win->status_label->isVisible());
        ASSERT_NE(win->status_label->text(), stopped);
        if (c.content) {
            showContentField();
            type(win->combo_filter_content->lineEdit(), QStringLiteral("apple"));
        }
        {
            orvtest::HeldPool held;
            ASSERT_TRUE(held.wait());
            clickFind();
            ASSERT_EQ(win->search_state, 1u);
            ASSERT_TRUE(win->stack_top()->isCurrentWidget(win->pageScan));
            c.stop();
            EXPECT_TRUE(win->is_search_busy()) << "the scan has not ended yet";
            EXPECT_TRUE(win->stack_top()->isCurrentWidget(win->pageSearch));
            EXPECT_EQ(note(), stopped);
            EXPECT_EQ(win->status_label->text(), stopped);
            EXPECT_TRUE(orvtest::waitFor([&] { return painted(win->pageSearch, stopped); }));
        }
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(win->search_state, 0u);
        EXPECT_EQ(note(), stopped) << "the scan's end leaves the note";
        EXPECT_EQ(win->status_label->text(), stopped);
        win->close();
        ASSERT_TRUE(orvtest::waitDeleted(win));
    }
}

// Last in a process of its own: it gives up root, so that a folder and a file can be unreadable.
TEST_F(SearchStatusXvfb, FilesAndFoldersNotSearchedAreCountedWhereTheUserLooks)
{
    ASSERT_TRUE(orvtest::dropRootRightsKeepingHome());
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("open.txt"), "apple\n");
    const QString locked = tree.createFile(QStringLiteral("locked.txt"), "apple\n");
    tree.createFile(QStringLiteral("closed/inner.txt"), "apple\n");
    const QString closed = tree.file(QStringLiteral("closed"));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::Permissions()));
    const QFileDevice::Permissions folder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    struct Restore
    {
        ~Restore()
        {
            QFile::setPermissions(closedPath, folderPermissions);
            QFile::setPermissions(lockedPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QString closedPath;
        QString lockedPath;
        QFileDevice::Permissions folderPermissions;
    } restore {closed, locked, folder};
    if (QFileInfo(locked).isReadable())
        GTEST_SKIP() << "files stay readable for this user";
    open(tree.path());

    // A listing without content query: the folder it could not read.
    clickFind();
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(win->stack_top()->isCurrentWidget(win->pageScanResult));
    EXPECT_EQ(win->labelScanFiles->text(), QStringLiteral("files: total:2, files match:2"));
    EXPECT_EQ(win->labelScanNotes->text(), QStringLiteral("1 not searched (see log: Ctrl+L)"));
    EXPECT_TRUE(win->labelScanNotes->isVisible());
    EXPECT_TRUE(summaryText().contains(QStringLiteral("folders that could not be read:1")))
        << summaryText().toStdString();

    // Back, and a content search: the file it could not open as well.
    QTest::mouseClick(button(win->pageScanResult, orv::xt(QStringLiteral("Back"))),
                      Qt::LeftButton);
    ASSERT_TRUE(win->stack_top()->isCurrentWidget(win->pageSearch));
    ASSERT_NO_FATAL_FAILURE(searchContent(QStringLiteral("apple")));
    const QString status = win->labelContentStatus->text();
    EXPECT_TRUE(status.startsWith(QStringLiteral("files-total:2 => "))) << status.toStdString();
    EXPECT_TRUE(status.endsWith(QStringLiteral(" sec"))) << status.toStdString();
    EXPECT_EQ(win->labelContentNotes->text(), QStringLiteral("2 not searched (see log: Ctrl+L)"));
    EXPECT_EQ(win->progressBar->value(), 100) << "at its end, with the file it could not read";
    EXPECT_EQ(win->results()->table()->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("open.txt"));

    // "Results" brings the summary page, with the counts by reason.
    QTest::mouseClick(win->buttonContentResults, Qt::LeftButton);
    EXPECT_TRUE(win->stack_right()->isCurrentWidget(win->results()));
    EXPECT_EQ(win->results()->stackedArea()->currentWidget(),
              static_cast<QWidget *>(win->results()->summaryPanel()));
    const QString summary = summaryText();
    EXPECT_TRUE(summary.contains(QStringLiteral("Not searched:2 (see log: Ctrl+L)")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("files that could not be read:1")));
    EXPECT_TRUE(summary.contains(QStringLiteral("folders that could not be read:1")));
}

TEST_F(SearchStatusXvfb, AFileAtTheMarkCapCountsAsAtLeast)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("many.txt"), QByteArray("apple\n").repeated(120000));
    tree.createFile(QStringLiteral("one.txt"), "apple\n");
    open(tree.path());
    ASSERT_NO_FATAL_FAILURE(searchContent(QStringLiteral("apple")));
    const int many = rowOf(QStringLiteral("many.txt"));
    ASSERT_GE(many, 0);
    EXPECT_EQ(cell(many, 3), QStringLiteral("100.000+"));
    EXPECT_EQ(cell(rowOf(QStringLiteral("one.txt")), 3), QStringLiteral("1"));
    EXPECT_TRUE(win->labelContentStatus->text().contains(QStringLiteral("match-total:100.001+ - ")))
        << win->labelContentStatus->text().toStdString();
    EXPECT_TRUE(win->labelContentStatus->toolTip().contains(QStringLiteral("match-total:100.001+")))
        << win->labelContentStatus->toolTip().toStdString();

    // "Results" brings the summary page: the same "at least", and how many files were capped.
    QTest::mouseClick(win->buttonContentResults, Qt::LeftButton);
    ASSERT_EQ(win->results()->stackedArea()->currentWidget(),
              static_cast<QWidget *>(win->results()->summaryPanel()));
    const QString summary = summaryText();
    EXPECT_TRUE(summary.contains(QStringLiteral("Pattern 'apple' found 100.001+ times\n")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("\nFiles capped at 100.000 hits:1")))
        << summary.toStdString();

    // The file's own window, opened by a double click on its row, counts the same way.
    orvFinder::WinDetails *details = openFileWindow(many);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->fileInfo.fileName(), QStringLiteral("many.txt"));
    EXPECT_EQ(details->panAsc->panSearch[0]->labelHits->text(), QStringLiteral("100.000+"));
}

TEST_F(SearchStatusXvfb, ABadQueryOrSizeFlashesItsFieldSaysWhyAndStartsNothing)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("a.txt"), "apple\n");
    open(tree.path());
    showContentField();
    QLineEdit *query = win->combo_filter_content->lineEdit();
    const QColor red(Qt::red);

    struct Case
    {
        const char *what;
        std::function<void()> enter; // what the user types or switches
        QWidget *field; // the field that flashes
        QString why; // the note of the search page
    };
    const Case cases[] = {
        {"a quote left open", [&] { type(query, QStringLiteral("\"never closed")); },
         win->combo_filter_content, QStringLiteral("a double quote is not closed")},
        {"a regular expression that does not compile",
         [&] {
             QTest::mouseClick(regexButton(), Qt::LeftButton);
             type(query, QStringLiteral("["));
         },
         win->combo_filter_content,
         QStringLiteral("the regular expression does not compile: missing terminating ] for "
                        "character class at offset 1")},
        {"a size with a unit that does not read",
         [&] {
             key(Qt::Key_C, Qt::AltModifier); // the content query is left out
             ASSERT_TRUE(orvtest::waitFor([&] { return !win->combo_filter_content->isVisible(); }));
             key(Qt::Key_S, Qt::AltModifier);
             ASSERT_TRUE(orvtest::waitFor([&] { return win->editSize1->isVisible(); }));
             type(win->editSize1, QStringLiteral("1M"));
         },
         win->editSize1,
         QStringLiteral("size '1M' does not read: a number of bytes, or a number with kb, mb or "
                        "gb")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.enter();
        orvtest::spin(50);
        const QColor normal = fieldPixel(c.field);
        ASSERT_NE(normal, red);
        clickFind();
        EXPECT_EQ(fieldPixel(c.field), red) << "the field flashes";
        EXPECT_EQ(note(), c.why);
        EXPECT_FALSE(win->is_search_busy()) << "nothing starts";
        EXPECT_EQ(win->search_state, 0u);
        EXPECT_TRUE(win->stack_top()->isCurrentWidget(win->pageSearch));
        EXPECT_TRUE(orvtest::waitFor([&] { return fieldPixel(c.field) == normal; }, 3000))
            << "and comes back to its own colour";
        EXPECT_EQ(note(), c.why) << "the note stays until the next search";
    }
    const QString artifacts = QStringLiteral(ORV_ARTIFACTS_DIR);
    QDir().mkpath(artifacts);
    EXPECT_TRUE(win->grab().save(artifacts + QStringLiteral("/search-refused.png")));

    // A size that reads: the search runs and the note goes.
    type(win->editSize1, QStringLiteral("1 kb"));
    clickFind();
    EXPECT_EQ(note(), QString());
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(win->stack_top()->isCurrentWidget(win->pageScanResult));
}
