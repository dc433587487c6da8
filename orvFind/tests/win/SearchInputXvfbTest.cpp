// What the search window does with its inputs, on a virtual display with key and mouse events:
// the folder in the path field is the one searched, as it is when the search starts, a start the
// tree cannot show is refused, a refused input's note goes when that input changes or is hidden,
// a path refused on a result page is said there, long queries, patterns, paths and the file
// window's queries are taken whole, and a reversed date or size range is refused.
// With the keys of the X server: every stop of a Tab round shows the focus, the tree's cursor is
// on the folder chosen, a search row's key on a result page goes back to its row, and a month
// typed by its first letters stays.
#include "EventLoopWait.h"
#include "KeysOnScreen.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "SearchWindowXvfb.h"
#include "TestDir.h"

#include "gui/config/Bookmarks.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/details/PanPreviewAsc.h"
#include "gui/details/PanelSearch.h"
#include "gui/details/WinDetails.h"
#include "gui/win/FilterDescription.h"
#include "gui/win/WinFinder.h"

#include <orv/XComboBox.h>
#include <orv/XDateEdit.h>
#include <orv/XLineEdit.h>
#include <orv/XNode.h>
#include <orv/XTreeViewFiles.h>

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLocale>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

const QString red = QColor(Qt::red).name();

// The colour a field is painted in now.
QString fieldColour(QWidget *field)
{
    return orvtest::fieldPixel(field).name();
}

class SearchInputXvfb : public orvtest::SearchWindowXvfb
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the virtual display";
        winFinderConfig.flagConfirmQuit = false;
    }

    QLineEdit *pathField() const { return win->navigationBar->editPath; }

    // Alt with the key shows or hides a filter field.
    void toggleField(Qt::Key k, QWidget *field, bool shown)
    {
        key(k, Qt::AltModifier);
        ASSERT_TRUE(orvtest::waitFor([&] { return field->isVisible() == shown; }));
    }

    // The text of a line edit replaced by one pasted from the clipboard.
    static void paste(QLineEdit *edit, const QString &text)
    {
        QApplication::clipboard()->setText(text);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }

    // A click on the folder's row in the tree.
    void clickTreeRow(const QString &path)
    {
        orv::XTreeViewFiles *tree = win->tree();
        const QModelIndex index = tree->indexFromDir(path);
        ASSERT_TRUE(index.isValid());
        tree->scrollTo(index);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
        ASSERT_TRUE(orvtest::waitFor([&] { return selected() == path; }));
    }

    // A choice of an operator box taken with the arrow keys from its first item.
    static void choose(QComboBox *combo, const QString &text)
    {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), text);
    }

    // The year of a date field stepped with the arrow keys, as the user turns it.
    static void stepYear(QDateEdit *date, int years)
    {
        date->setFocus();
        QTest::keyClick(date, Qt::Key_End);
        for (int i = 0; i < std::abs(years); ++i)
            QTest::keyClick(date, years < 0 ? Qt::Key_Down : Qt::Key_Up);
    }

    // The search was refused: the field flashed, the note says why and nothing started.
    void expectRefused(QWidget *field, const QString &why)
    {
        EXPECT_EQ(fieldColour(field), red) << "the field flashes";
        EXPECT_EQ(note(), why);
        EXPECT_FALSE(win->is_search_busy()) << "nothing starts";
        EXPECT_EQ(win->search_state, 0u);
        EXPECT_TRUE(win->stack_top()->isCurrentWidget(win->pageSearch));
    }
};

// Two folders with a file each: a search of either lists only its own file.
struct TwoFolders
{
    TwoFolders()
    {
        tree.createFile(QStringLiteral("a/in-a.txt"), "apple\n");
        tree.createFile(QStringLiteral("b/in-b.txt"), "apple\n");
        tree.createFile(QStringLiteral(".hid/in-hid.txt"), "apple\n");
    }
    QString a() const { return tree.file(QStringLiteral("a")); }
    QString b() const { return tree.file(QStringLiteral("b")); }
    orvtest::TestDir tree;
};

} // namespace

// A folder typed into the path field is searched only when the tree can go there: a missing one
// and one the tree does not show are refused with Return, in the note beside the filter fields,
// and the search button then refuses too instead of searching the tree's previous folder; one
// typed without Return is taken to the tree by the search and searched.
TEST_F(SearchInputXvfb, ThePathFieldAndTheSearchedFolderAgree)
{
    const TwoFolders folders;
    open(folders.a());
    struct Case
    {
        const char *what;
        QString typed;
        QString why; // empty: the typed folder is searched
    };
    const QString missing = folders.tree.file(QStringLiteral("nowhere"));
    const QString typo = folders.a() + QStringLiteral("/typo");
    const QString hidden = folders.tree.file(QStringLiteral(".hid"));
    const Case cases[] = {
        {"a folder that does not exist", missing,
         QStringLiteral("'%1': No such file or directory").arg(missing)},
        {"a missing folder under the shown one", typo,
         QStringLiteral("'%1': No such file or directory").arg(typo)},
        {"a folder the tree does not show", hidden,
         QStringLiteral("'%1': not shown in the folder tree").arg(hidden)},
        {"a folder typed without Return", folders.b(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        type(pathField(), c.typed);
        if (!c.why.isEmpty()) {
            QTest::keyClick(pathField(), Qt::Key_Return);
            expectRefused(pathField(), c.why);
            EXPECT_EQ(pathField()->text(), c.typed) << "the typed path stays to be mended";
            EXPECT_EQ(selected(), folders.a());
            // The flash ends before the next click, so that a second flash can be seen.
            ASSERT_TRUE(orvtest::waitFor([&] { return fieldColour(pathField()) != red; }, 3000));
            clickFind();
            expectRefused(pathField(), c.why);
            EXPECT_EQ(selected(), folders.a());
            clickTreeRow(folders.a());
            continue;
        }
        clickFind();
        EXPECT_EQ(rows(), QStringList {QStringLiteral("in-b.txt")});
        EXPECT_EQ(selected(), folders.b());
        EXPECT_EQ(note(), QString());
        backToTheSearchPage();
    }
}

// A start (the program's "--file") that the tree cannot show is refused as the same path typed
// into the path field is: the note says why, the field keeps the path, and neither Return nor the
// search button searches the tree's root instead; the same path typed afterwards is refused too.
TEST_F(SearchInputXvfb, AStartTheTreeCannotShowIsRefused)
{
    const TwoFolders folders;
    const QString missing = folders.a() + QStringLiteral("/typo");
    // Hidden files are off (no filter flag is set).
    const QString dotFolder = folders.tree.file(QStringLiteral(".hid"));
    // Under the system's folders that the tree leaves out, as the program's configuration has it.
    const QString proc = QStringLiteral("/proc/self");
    const auto keptFilter = winFinderConfig.filter;
    winFinderConfig.filter = WinFinderConfig::default_filter_dirs();
    winFinderConfig.flagUseFilter = true;
    const auto restore = qScopeGuard([&] { winFinderConfig.filter = keptFilter; });
    struct Case
    {
        const char *what;
        QString start;
        QString why;
    };
    const Case cases[] = {
        {"a missing folder", missing,
         QStringLiteral("'%1': No such file or directory").arg(missing)},
        {"a folder of the system's own", proc,
         QStringLiteral("'%1': not shown in the folder tree").arg(proc)},
        {"a dot folder", dotFolder,
         QStringLiteral("'%1': not shown in the folder tree").arg(dotFolder)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        orvtest::mainWindowNode()->setUInt(QStringLiteral("filterFlags"), 0);
        win = orvtest::openMainWindow(c.start);
        win->resize(1200, 600);
        ASSERT_TRUE(orvtest::showActive(win));
        ASSERT_TRUE(orvtest::waitFor([&] { return note() == c.why; })) << note().toStdString();
        EXPECT_EQ(pathField()->text(), c.start);
        EXPECT_EQ(pathField()->toolTip(), c.why.mid(c.start.size() + 4));
        ASSERT_TRUE(orvtest::waitFor([&] { return fieldColour(pathField()) != red; }, 3000));
        win->tree()->setFocus();
        key(Qt::Key_Return);
        expectRefused(pathField(), c.why);
        ASSERT_TRUE(orvtest::waitFor([&] { return fieldColour(pathField()) != red; }, 3000));
        clickFind();
        expectRefused(pathField(), c.why);
        EXPECT_EQ(pathField()->text(), c.start);
        ASSERT_TRUE(orvtest::waitFor([&] { return fieldColour(pathField()) != red; }, 3000));
        type(pathField(), c.start);
        QTest::keyClick(pathField(), Qt::Key_Return);
        expectRefused(pathField(), c.why);
        EXPECT_EQ(selected(), QString()) << "nothing selected on the way";
        win->close();
        ASSERT_TRUE(orvtest::waitDeleted(win));
    }
}

// Each refusal's note stays while other inputs change and goes when the input it speaks of is
// changed or hidden; a stopped scan's note goes when the folder changes.
TEST_F(SearchInputXvfb, AnOldNoteGoesWithItsInput)
{
    const TwoFolders folders;
    open(folders.a());
    QLineEdit *query = nullptr;
    struct Case
    {
        const char *what;
        std::function<void()> refuse; // brings the note
        std::function<void()> unrelated; // a change of another input: the note stays
        std::function<void()> clear; // a change of its input: the note goes
    };
    const auto showQuery = [&] {
        toggleField(Qt::Key_C, win->combo_filter_content, true);
        query = win->combo_filter_content->lineEdit();
        type(query, QStringLiteral("(apple"));
        clickFind();
    };
    const auto showSize = [&] {
        toggleField(Qt::Key_S, win->editSize1, true);
        type(win->editSize1, QStringLiteral("1M"));
        clickFind();
    };
    const auto reverseDates = [&] {
        toggleField(Qt::Key_T, win->panelTime, true);
        choose(win->combo_time, QStringLiteral(">.<"));
        stepYear(win->date2, -2);
        clickFind();
    };
    const auto typeMissingPath = [&] {
        type(pathField(), folders.tree.file(QStringLiteral("nowhere")));
        QTest::keyClick(pathField(), Qt::Key_Return);
    };
    const Case cases[] = {
        {"brackets, the content field closed", showQuery, [&] { clickTreeRow(folders.b()); },
         [&] {
             toggleField(Qt::Key_C, win->combo_filter_content, false);
         }},
        {"brackets, the query mended", showQuery,
         [&] { toggleField(Qt::Key_P, win->combo_pattern, true); },
         [&] {
             query->setFocus();
             QTest::keyClick(query, Qt::Key_End);
             QTest::keyClick(query, Qt::Key_ParenRight);
         }},
        {"brackets, the regular-expression switch", showQuery, [] {},
         [&] {
             QTest::mouseClick(regexButton(), Qt::LeftButton);
         }},
        {"size, the size field closed", showSize,
         [&] { toggleField(Qt::Key_N, win->combo_not_pattern, true); },
         [&] {
             toggleField(Qt::Key_S, win->editSize1, false);
         }},
        {"size, the size mended", showSize, [] {},
         [&] {
             QTest::keyClick(win->editSize1, Qt::Key_Backspace);
         }},
        {"dates, the date turned back", reverseDates, [&] { clickTreeRow(folders.b()); },
         [&] {
             stepYear(win->date2, 2);
         }},
        {"dates, the time field closed", reverseDates, [] {},
         [&] {
             toggleField(Qt::Key_T, win->panelTime, false);
         }},
        {"path, another folder chosen in the tree", typeMissingPath,
         [&] { toggleField(Qt::Key_C, win->combo_filter_content, true); },
         [&] {
             clickTreeRow(folders.b());
         }},
        {"stopped scan, another folder",
         [&] {
             clickFind();
             key(Qt::Key_Escape);
             ASSERT_TRUE(waitIdle());
         },
         [] {},
         [&] {
             clickTreeRow(folders.b());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.refuse();
        ASSERT_TRUE(waitIdle());
        const QString said = note();
        ASSERT_NE(said, QString());
        c.unrelated();
        orvtest::spin(20);
        EXPECT_EQ(note(), said) << "another input leaves the note";
        c.clear();
        orvtest::spin(20);
        EXPECT_EQ(note(), QString());
        // Back to the start: no filter, the first folder.
        win->filter_flags.set_flags(0, true);
        win->flag_regex = false;
        clickTreeRow(folders.a());
    }
}

// Queries and patterns longer than a line edit takes by default are pasted and searched whole: a
// term of 40,000 x's finds only the file that holds that many, a regular expression of 100,000
// characters compiles, and a pattern list of 40,000 characters keeps its last pattern. The long
// texts in the fields' lists do not widen the window.
TEST_F(SearchInputXvfb, LongQueriesAreSearchedWhole)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("x32767.txt"), QByteArray(32767, 'x') + "\n");
    tree.createFile(QStringLiteral("x40000.txt"), QByteArray(40000, 'x') + "\n");
    tree.createFile(QStringLiteral("q.txt"), "q\n");
    tree.createFile(QStringLiteral("keep.log"), "kept\n");
    open(tree.path());
    const int screenWidth = win->screen()->availableGeometry().width();

    // Wildcard patterns that name no file, as many as make the list longer than 32,767.
    QString names;
    for (int i = 0; names.size() < 40000; ++i)
        names += QStringLiteral("n%1.none,").arg(i);
    struct Case
    {
        const char *what;
        Qt::Key field; // with Alt shows it
        QComboBox *combo;
        bool regex;
        QString text;
        QStringList rows;
    };
    const Case cases[] = {
        {"a term of 40,000 characters",
         Qt::Key_C,
         win->combo_filter_content,
         false,
         QString(40000, QLatin1Char('x')),
         {QStringLiteral("x40000.txt")}},
        {"a regular expression of 100,000 characters",
         Qt::Key_C,
         win->combo_filter_content,
         true,
         QStringLiteral("([") + QString(99996, QLatin1Char('q')) + QStringLiteral("])"),
         {QStringLiteral("q.txt")}},
        {"a name pattern list of 40,000 characters",
         Qt::Key_P,
         win->combo_pattern,
         false,
         names + QStringLiteral("x4*"),
         {QStringLiteral("x40000.txt")}},
        {"a NOT pattern list of 40,000 characters",
         Qt::Key_N,
         win->combo_not_pattern,
         false,
         names + QStringLiteral("*.txt"),
         {QStringLiteral("keep.log")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        toggleField(c.field, c.combo, true);
        if (c.regex != bool(win->flag_regex))
            QTest::mouseClick(regexButton(), Qt::LeftButton);
        paste(c.combo->lineEdit(), c.text);
        EXPECT_EQ(c.combo->currentText().size(), c.text.size()) << "the whole text is pasted";
        QTest::keyClick(c.combo->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(note(), QString());
        if (c.combo == win->combo_filter_content) {
            EXPECT_EQ(win->editContentPattern->text().size(), c.text.size())
                << "the result page shows the query searched";
        }
        backToTheSearchPage();
        toggleField(c.field, c.combo, false);
        EXPECT_LE(win->width(), screenWidth);
        EXPECT_LE(win->minimumSizeHint().width(), 1024) << "the list's long item";
    }
}

// A pasted text longer than a line edit takes by default stays whole in the path field, which
// refuses it in the system's words, and in the file window's search row, which searches it (a
// term of 100,000 x's is not in the file of 40,000, its first 32,767 would be) or, as an
// expression too large, refuses it in the engine's words. The long texts do not widen the
// windows.
TEST_F(SearchInputXvfb, LongPastesStayWholeInThePathFieldAndTheFileWindow)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("x40000.txt"), QByteArray(40000, 'x') + "\n");
    open(tree.path());
    const int screenWidth = win->screen()->availableGeometry().width();

    const QString path = tree.path() + QLatin1Char('/') + QString(100000, QLatin1Char('p'));
    paste(pathField(), path);
    EXPECT_EQ(pathField()->text().size(), path.size()) << "the whole path is pasted";
    QTest::keyClick(pathField(), Qt::Key_Return);
    // The text covers the field's colour: the note and the search say it.
    EXPECT_EQ(note(), QStringLiteral("'%1': File name too long").arg(path));
    clickFind();
    EXPECT_EQ(note(), QStringLiteral("'%1': File name too long").arg(path));
    EXPECT_FALSE(win->is_search_busy());
    EXPECT_EQ(pathField()->text(), path);
    EXPECT_LE(win->width(), screenWidth);
    type(pathField(), tree.path());

    toggleField(Qt::Key_C, win->combo_filter_content, true);
    const QString term(40000, QLatin1Char('x'));
    paste(win->combo_filter_content->lineEdit(), term);
    QTest::keyClick(win->combo_filter_content->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(rows(), QStringList {QStringLiteral("x40000.txt")});
    orvFinder::WinDetails *details = openFileWindow(0);
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(orvtest::showActive(details));
    orvFinder::PanelSearch *row = details->panAsc->panSearch[0];
    QLineEdit *query = row->comboPattern->lineEdit();
    EXPECT_EQ(query->text(), term) << "the query the window is opened with";
    EXPECT_EQ(row->labelHits->text(), QStringLiteral("1"));

    const QString longer(100000, QLatin1Char('x'));
    paste(query, longer);
    EXPECT_EQ(query->text().size(), longer.size()) << "the whole text is pasted";
    QTest::keyClick(query, Qt::Key_Return);
    ASSERT_TRUE(orvtest::waitFor([&] { return row->labelHits->text() == QStringLiteral("0"); }))
        << row->labelHits->text().toStdString();
    EXPECT_EQ(query->text(), longer);
    // As an expression it is more than the engine takes: refused in the engine's words.
    QTest::mouseClick(row->buttonRegEx, Qt::LeftButton);
    ASSERT_TRUE(row->buttonRegEx->isChecked());
    query->setFocus();
    QTest::keyClick(query, Qt::Key_Return);
    EXPECT_EQ(row->comboPattern->toolTip(),
              QStringLiteral("the regular expression does not compile: regular expression is too "
                             "large at offset 100000"));
    EXPECT_FALSE(details->panAsc->is_searching(0));
    EXPECT_EQ(query->text(), longer);
    EXPECT_LE(details->frameGeometry().width(), screenWidth);
}

// A refusal's note shortens a long path in its middle, so that the reason beside it is painted
// whole, and takes only the room that the bottom row's buttons leave: a pasted path of 100,000
// characters, and a missing start under a long path in a window of 800 pixels.
TEST_F(SearchInputXvfb, ARefusalShowsItsReasonAndTheButtonsKeepTheirSize)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("docs/a.txt"), "apple\n");
    const QString docs = tree.file(QStringLiteral("docs"));
    struct Case
    {
        const char *what;
        QString start; // the program's start; empty: the docs folder, and the path pasted
        QString path;
        int width;
        unsigned filterFlags;
        QString why;
        bool whole = true; // the reason is painted whole
    };
    const QString missing =
        docs + QStringLiteral("/Documents/projects/2024/reports/quarterly/summer/typo");
    const Case cases[] = {
        {"a pasted path of 100,000 characters", QString(),
         docs + QLatin1Char('/') + QString(100000, QLatin1Char('p')), 1200, 0,
         QStringLiteral("File name too long")},
        {"a missing start in a window of 800 pixels", missing, missing, 800, 0,
         QStringLiteral("No such file or directory")},
        {"the same with the name pattern fields shown", missing, missing, 800,
         orvFinder::FILTER_PATTERN | orvFinder::FILTER_NOT_PATTERN,
         QStringLiteral("No such file or directory")},
        // Less room than the words around the path need: they come first, cut at the end.
        {"every filter field shown in a window of 1024 pixels", missing, missing, 1024,
         orvFinder::FILTER_PATTERN | orvFinder::FILTER_NOT_PATTERN | orvFinder::FILTER_TIME
             | orvFinder::FILTER_SIZE,
         QStringLiteral("No such file or directory"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.start.isEmpty()) {
            open(docs, QSize(c.width, 600), c.filterFlags);
            paste(pathField(), c.path);
            QTest::keyClick(pathField(), Qt::Key_Return);
        } else {
            orvtest::mainWindowNode()->setUInt(QStringLiteral("filterFlags"), c.filterFlags);
            win = orvtest::openMainWindow(c.start);
            win->resize(c.width, 600);
            ASSERT_TRUE(orvtest::showActive(win));
        }
        const QString said = QStringLiteral("'%1': %2").arg(c.path, c.why);
        ASSERT_TRUE(orvtest::waitFor([&] { return note() == said; }))
            << note().left(200).toStdString();
        ASSERT_TRUE(orvtest::waitFor([&] { return win->width() == c.width; }, 3000))
            << "the note does not widen the window: " << win->width();
        // The path loses its middle; its start and the whole reason are painted, once the row
        // has given the note its room.
        EXPECT_TRUE(orvtest::waitFor([&] {
            return c.whole
                ? painted(win->pageSearch, QStringLiteral("': ") + c.why)
                : paintedText(win->labelSearchNote).startsWith(QStringLiteral("'\u2026': "));
        }));
        const QString shown = paintedText(win->labelSearchNote);
        // Its ends, for a message of a text that may be 100,000 characters long.
        const std::string ends =
            (shown.left(60) + QStringLiteral(" … ") + shown.right(60)).toStdString();
        if (c.whole) {
            EXPECT_TRUE(shown.startsWith(QLatin1Char('\'') + c.path.left(2))) << ends;
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << ends;
            EXPECT_TRUE(shown.endsWith(QStringLiteral("': ") + c.why)) << ends;
            EXPECT_TRUE(painted(win->pageSearch, QStringLiteral("': ") + c.why)) << ends;
        } else {
            EXPECT_TRUE(shown.startsWith(QStringLiteral("'\u2026': ") + c.why.left(2))) << ends;
        }
        EXPECT_EQ(win->labelSearchNote->toolTip(), said) << "the tool tip holds all of it";

        const QList<orv::XButton *> buttons =
            win->buttonFind->parentWidget()->findChildren<orv::XButton *>();
        ASSERT_EQ(buttons.size(), 10);
        QList<int> widths;
        for (orv::XButton *b : buttons)
            widths << b->width();
        // The path mended: the note goes, and the buttons are as wide as without it.
        type(pathField(), docs);
        QTest::keyClick(pathField(), Qt::Key_Return);
        ASSERT_TRUE(orvtest::waitFor([&] { return note().isEmpty() && selected() == docs; }));
        // The row laid out again without the note: every button has its room.
        EXPECT_TRUE(orvtest::waitFor([&] {
            return std::all_of(buttons.begin(), buttons.end(),
                               [](orv::XButton *b) { return b->width() >= b->sizeHint().width(); });
        }));
        EXPECT_EQ(win->width(), c.width);
        for (int i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(widths[i], buttons[i]->width()) << "button " << i;
            EXPECT_GE(buttons[i]->width(), buttons[i]->sizeHint().width()) << "button " << i;
        }
        win->close();
        ASSERT_TRUE(orvtest::waitDeleted(win));
    }
}

// A date range whose first day is after its second and a size range whose first bound is larger
// are refused as a size that does not read is; equal bounds search.
TEST_F(SearchInputXvfb, AReversedRangeIsRefused)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("k.txt"), QByteArray(1000, 'k'));
    open(tree.path());
    struct Case
    {
        const char *what;
        Qt::Key field;
        QWidget *shown;
        std::function<void()> reverse;
        QWidget *flashed;
        std::function<QString()> why;
        std::function<void()> equal; // the bounds made equal
    };
    const Case cases[] = {
        {"dates", Qt::Key_T, win->panelTime,
         [&] {
             choose(win->combo_time, QStringLiteral(">.<"));
             stepYear(win->date2, -6);
         },
         win->date2,
         [&] {
             return QStringLiteral("date range reversed: '%1' is after '%2'")
                 .arg(win->date1->text(), win->date2->text());
         },
         [&] {
             stepYear(win->date2, 6);
         }},
        {"sizes", Qt::Key_S, win->panelSize,
         [&] {
             choose(win->combo_size, QStringLiteral("<.>"));
             type(win->editSize1, QStringLiteral("2 kb"));
             type(win->editSize2, QStringLiteral("1 kb"));
         },
         win->editSize2,
         [] { return QStringLiteral("size range reversed: '2 kb' is larger than '1 kb'"); },
         [&] {
             type(win->editSize1, QStringLiteral("1 kb"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        toggleField(c.field, c.shown, true);
        c.reverse();
        orvtest::spin(50);
        ASSERT_NE(fieldColour(c.flashed), red);
        clickFind();
        expectRefused(c.flashed, c.why());
        c.equal();
        clickFind();
        EXPECT_EQ(rows(), QStringList {QStringLiteral("k.txt")});
        backToTheSearchPage();
        toggleField(c.field, c.shown, false);
    }
}

namespace {

// The fields a typed text can land in, as the user reads them back.
enum class Field { Content, Pattern, NotPattern, Date, Size, Path };

const char *fieldName(Field f)
{
    static const char *const names[] = {"content", "name pattern", "NOT pattern",
                                        "date",    "size",         "path"};
    return names[int(f)];
}

} // namespace

// From a start with the switches of the last run (the content field and the name pattern shown,
// each with its text), every Alt key that shows or hides a search row is pressed and a text typed
// at once: a row a key shows takes the cursor with its text selected, so the typed text replaces
// it; a row hidden while it held the cursor gives it to the next shown search field (the next row
// below, else above, else the path field), where the text is added. No other field changes.
TEST_F(SearchInputXvfb, AKeyThatShowsASearchRowPutsTheCursorInIt)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("k.txt"), "k\n");
    const QString folder = tree.path();
    const QString pattern = QStringLiteral("*.rst,*.txt");
    const QString query = QStringLiteral("old query");
    const QString notPattern = QStringLiteral("*.bak");
    // The date fields start at today and show the month by its name: the next month is typed.
    const int month = QDate::currentDate().month() % 12 + 1;
    const QString monthName = QLocale().monthName(month);
    struct Step
    {
        Qt::Key key; // with Alt
        QString typed;
        Field lands;
        QString text; // the field's text afterwards
    };
    struct Case
    {
        const char *what;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"Alt+C twice: the content field hidden and shown again",
         {{Qt::Key_C, "x", Field::Pattern, pattern + "x"},
          {Qt::Key_C, "new query", Field::Content, "new query"}}},
        {"Alt+P, Alt+C: no search row is left, the path field takes the cursor",
         {{Qt::Key_P, "x", Field::Content, query + "x"},
          {Qt::Key_C, "/k", Field::Path, folder + "/k"},
          {Qt::Key_P, "*.md", Field::Pattern, "*.md"}}},
        {"Alt+S, Alt+S: the size field, then the row above",
         {{Qt::Key_S, "200kb", Field::Size, "200kb"},
          {Qt::Key_S, "y", Field::Pattern, pattern + "y"}}},
        {"Alt+T, Alt+T: the first date field with its month, then the row above",
         {{Qt::Key_T, monthName, Field::Date, QString::number(month)},
          {Qt::Key_T, "w", Field::Pattern, pattern + "w"}}},
        {"Alt+S, Alt+N, Alt+N: the NOT pattern field, then the next row below",
         {{Qt::Key_S, "1kb", Field::Size, "1kb"},
          {Qt::Key_N, "*.log", Field::NotPattern, "*.log"},
          {Qt::Key_N, "2", Field::Size, "1kb2"}}},
        {"Alt+P, Alt+N, Alt+C: a row hidden without the cursor leaves it; the content field "
         "hidden with it gives it to the next shown row below",
         {{Qt::Key_P, "", Field::Content, query},
          {Qt::Key_N, "*.log", Field::NotPattern, "*.log"},
          {Qt::Key_C, "x", Field::NotPattern, "*.logx"},
          {Qt::Key_C, "new", Field::Content, "new"},
          {Qt::Key_C, "y", Field::NotPattern, "*.logxy"}}},
        {"Alt+0: every row hidden, the path field takes the cursor; Alt+C shows the content",
         {{Qt::Key_0, "/k", Field::Path, folder + "/k"},
          {Qt::Key_C, "apple", Field::Content, "apple"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        orv::XNode *history = orvtest::mainWindowNode()->getCreateNode(
            QStringLiteral("SearchHistory"), QString(), nullptr);
        const std::pair<const char *, QString> stored[] = {
            {"PatternFile", pattern}, {"NPatternFile", notPattern}, {"Content", query}};
        for (const auto &s : stored)
            history->getCreateNode(QLatin1String(s.first), QString(), nullptr)
                ->setString(QStringLiteral("currText"), s.second);
        open(folder, QSize(1200, 600), orvFinder::FILTER_PATTERN | orvFinder::FILTER_CONTENT);
        ASSERT_TRUE(orvtest::waitFor([&] { return win->combo_filter_content->isVisible(); }));
        ASSERT_EQ(win->combo_pattern->currentText(), pattern);
        ASSERT_EQ(win->combo_filter_content->currentText(), query);
        const auto text = [&](Field f) -> QString {
            switch (f) {
            case Field::Content:
                return win->combo_filter_content->currentText();
            case Field::Pattern:
                return win->combo_pattern->currentText();
            case Field::NotPattern:
                return win->combo_not_pattern->currentText();
            // The month, the first part of the date, which a typed month name changes.
            case Field::Date:
                return QString::number(win->date1->date().month());
            case Field::Size:
                return win->editSize1->text();
            case Field::Path:
                return pathField()->text();
            }
            return QString();
        };
        const Field all[] = {Field::Content, Field::Pattern, Field::NotPattern,
                             Field::Date,    Field::Size,    Field::Path};
        for (const Step &s : c.steps) {
            SCOPED_TRACE(QKeySequence(Qt::ALT | s.key).toString().toStdString() + ", typed '"
                         + s.typed.toStdString() + "'");
            std::map<Field, QString> before;
            for (Field f : all)
                before[f] = text(f);
            key(s.key, Qt::AltModifier);
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "the cursor is somewhere";
            QTest::keyClicks(focus, s.typed);
            for (Field f : all) {
                SCOPED_TRACE(fieldName(f));
                EXPECT_EQ(text(f), f == s.lands ? s.text : before[f]);
            }
        }
        win->close();
        ASSERT_TRUE(orvtest::waitDeleted(win));
    }
}

namespace {

// The states of the window a user tabs through: its first start on no folder, where the right side
// shows the fields of an unknown file and the hex view; a folder's listing; and the two result
// pages.
enum class Shown { NoFolder, Listing, ListingResults, ContentResults };

} // namespace

// Tab round the window from the path field, with the keys of the X server: every stop lies in
// sight and is painted otherwise while it has the focus (a pane gets a ring, a field or button the
// style's mark), no stop comes twice, and Tab leaves every stop. The page of an unknown file's
// fields and the result pages' panes used to take the focus without showing it, and the tree
// showed it on a row scrolled out of sight.
TEST_F(SearchInputXvfb, EveryStopOfTheWindowShowsTheFocus)
{
    if (!orvtest::hasXdotool())
        GTEST_SKIP() << "needs xdotool";
    const TwoFolders folders;
    const struct
    {
        const char *what;
        Shown shown;
    } cases[] = {
        {"the first start on no folder", Shown::NoFolder},
        {"a folder's listing", Shown::Listing},
        {"a listing's results", Shown::ListingResults},
        {"a content search's results", Shown::ContentResults},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.shown == Shown::NoFolder) {
            orvtest::mainWindowNode()->setUInt(QStringLiteral("filterFlags"), 0);
            win = orvtest::openMainWindow(QString());
            win->resize(1200, 600);
            ASSERT_TRUE(orvtest::showActive(win));
        } else {
            open(folders.a());
        }
        if (c.shown == Shown::ListingResults) {
            clickFind();
            EXPECT_EQ(rows(), QStringList {QStringLiteral("in-a.txt")});
        }
        if (c.shown == Shown::ContentResults)
            searchContent(QStringLiteral("apple"));
        pathField()->setFocus();
        orvtest::expectFocusShownRound(orvtest::tabRound(), 5);
        win->close();
        ASSERT_TRUE(orvtest::waitDeleted(win));
    }
}

// However the window goes to a folder (the path field and Return, a bookmark, the history, the
// start folder), the tree's keyboard cursor is on it: Tab into the tree from the path field finds
// the folder's row in sight, and Down goes to the row below it, not below the tree's first row.
TEST_F(SearchInputXvfb, TheTreesCursorFollowsTheFolderChosen)
{
    if (!orvtest::hasXdotool())
        GTEST_SKIP() << "needs xdotool";
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("a/in-a.txt"), "a\n");
    const QString chosen = tree.createDir(QStringLiteral("b"));
    const QString below = tree.createDir(QStringLiteral("c"));
    tree.createFile(QStringLiteral("c/in-c.txt"), "c\n");
    orv::XTree &bookmarks = Bookmarks::instance();
    const std::vector<Bookmark> keptBookmarks = Bookmarks::from_tree(bookmarks);
    const auto restore = qScopeGuard([&] { Bookmarks::to_tree(bookmarks, keptBookmarks); });
    Bookmarks::to_tree(bookmarks, {Bookmark {QStringLiteral("b"), chosen}});

    const auto typePath = [&](const QString &path) {
        pathField()->setFocus();
        ASSERT_TRUE(orvtest::pressKeys(QStringLiteral("ctrl+a BackSpace")));
        ASSERT_TRUE(orvtest::typeText(path));
        ASSERT_TRUE(orvtest::pressKeys(QStringLiteral("Return")));
        ASSERT_TRUE(orvtest::waitFor([&] { return selected() == path; }))
            << selected().toStdString();
    };
    const struct
    {
        const char *what;
        QString start;
        std::function<void()> choose;
    } cases[] = {
        {"the path field and Return", tree.path(),
         [&] {
             typePath(chosen);
         }},
        {"a bookmark (Alt+B, Down, Return)", tree.path(),
         [&] {
             // The menu runs a loop of its own: its keys come from a timer.
             QTimer menuKeys;
             QObject::connect(&menuKeys, &QTimer::timeout, [&] {
                 QWidget *menu = QApplication::activePopupWidget();
                 if (menu && menu->isVisible() && menu->isActiveWindow()) {
                     menuKeys.stop();
                     orvtest::pressKeys(QStringLiteral("Down Return"));
                 }
             });
             menuKeys.start(20);
             ASSERT_TRUE(orvtest::pressKeys(QStringLiteral("alt+b")));
             ASSERT_TRUE(orvtest::waitFor([&] { return !menuKeys.isActive(); }));
         }},
        {"the history (Alt+Left)", tree.path(),
         [&] {
             typePath(chosen);
             typePath(below);
             ASSERT_TRUE(orvtest::pressKeys(QStringLiteral("alt+Left")));
         }},
        {"the start folder", chosen,
         [] {
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open(c.start);
        c.choose();
        ASSERT_TRUE(orvtest::waitFor([&] { return selected() == chosen; }))
            << selected().toStdString();
        orv::XTreeViewFiles *view = win->tree();
        const auto cursor = [&] {
            return view->fileFromModelIndex(view->currentIndex());
        };
        const auto inSight = [&] {
            return view->viewport()->rect().contains(view->visualRect(view->currentIndex()));
        };
        pathField()->setFocus();
        for (int i = 0; i < 4 && !view->hasFocus(); ++i) {
            QWidget *at = QApplication::focusWidget();
            ASSERT_TRUE(orvtest::pressKeys(QStringLiteral("Tab")));
            orvtest::focusAfter(at);
        }
        ASSERT_TRUE(view->hasFocus()) << orvtest::widgetName(QApplication::focusWidget());
        EXPECT_EQ(cursor().absoluteFilePath(), chosen);
        EXPECT_TRUE(orvtest::waitFor(inSight)) << "the cursor's row is in sight";
        // The tree lists the folder's rows as it reads them: the one below is there before Down.
        ASSERT_TRUE(orvtest::waitFor([&] {
            return view->fileFromModelIndex(view->indexBelow(view->currentIndex()))
                       .absoluteFilePath()
                == below;
        }));
        ASSERT_TRUE(orvtest::pressKeys(QStringLiteral("Down")));
        EXPECT_TRUE(orvtest::waitFor([&] { return selected() == below; }))
            << selected().toStdString();
        EXPECT_EQ(cursor().absoluteFilePath(), below);
        win->close();
        ASSERT_TRUE(orvtest::waitDeleted(win));
    }
}

// On a result page, each key of a search row goes back to the search page, with that row shown
// and the cursor in it, its text selected, as the key does on the search page: a row that was
// shown stays, instead of going without a word. Keys of the X server, after a listing and after a
// content search; Alt+0 goes back before it hides the rows.
TEST_F(SearchInputXvfb, OnAResultPageARowsKeyGoesBackToTheRow)
{
    if (!orvtest::hasXdotool())
        GTEST_SKIP() << "needs xdotool";
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("main.c"), "int main;\n");
    const struct
    {
        const char *key;
        std::function<QWidget *()> field;
    } keys[] = {
        {"alt+p",
         [&] {
             return static_cast<QWidget *>(win->combo_pattern->lineEdit());
         }},
        {"alt+n",
         [&] {
             return static_cast<QWidget *>(win->combo_not_pattern->lineEdit());
         }},
        {"alt+s",
         [&] {
             return static_cast<QWidget *>(win->editSize1);
         }},
        {"alt+c",
         [&] {
             return static_cast<QWidget *>(win->combo_filter_content->lineEdit());
         }},
        // Last: a date row left shown would keep the file out of the next search.
        {"alt+t",
         [&] {
             return static_cast<QWidget *>(win->date1);
         }},
    };
    for (const bool content : {false, true}) {
        SCOPED_TRACE(content ? "content search" : "listing");
        open(tree.path(), QSize(1200, 600), orvFinder::FILTER_PATTERN | orvFinder::FILTER_CONTENT);
        ASSERT_TRUE(orvtest::waitFor([&] { return win->combo_pattern->isVisible(); }));
        type(win->combo_pattern->lineEdit(), QStringLiteral("*.c"));
        type(win->combo_filter_content->lineEdit(), content ? QStringLiteral("main") : QString());
        for (const auto &k : keys) {
            SCOPED_TRACE(k.key);
            clickFind();
            ASSERT_EQ(rows(), QStringList {QStringLiteral("main.c")});
            ASSERT_TRUE(orvtest::pressKeys(QString::fromLatin1(k.key)));
            ASSERT_TRUE(orvtest::waitFor([&] { return k.field()->hasFocus(); }))
                << orvtest::widgetName(QApplication::focusWidget());
            EXPECT_TRUE(win->stack_top()->isCurrentWidget(win->pageSearch));
            EXPECT_TRUE(k.field()->isVisible());
            if (auto *edit = qobject_cast<QLineEdit *>(k.field())) {
                EXPECT_EQ(edit->selectedText(), edit->text());
            }
            EXPECT_EQ(win->combo_pattern->currentText(), QStringLiteral("*.c"))
                << "the name pattern stays";
            EXPECT_TRUE(win->combo_pattern->isVisible());
            EXPECT_TRUE(win->combo_filter_content->isVisible());
        }
        win->close();
        ASSERT_TRUE(orvtest::waitDeleted(win));
    }
    // Alt+0 goes back as well, so that the rows it hides go where the user sees them.
    open(tree.path(), QSize(1200, 600), orvFinder::FILTER_PATTERN);
    clickFind();
    ASSERT_EQ(rows(), QStringList {QStringLiteral("main.c")});
    ASSERT_TRUE(orvtest::pressKeys(QStringLiteral("alt+0")));
    EXPECT_TRUE(orvtest::waitFor([&] {
        return win->stack_top()->isCurrentWidget(win->pageSearch)
            && !win->combo_pattern->isVisible();
    }));
}

// A month typed by its first letters, in capitals or not, or by its whole name, over the date's
// month (Alt+T selects it) is the date's month when the field is left by a click on another
// field, by Tab (which goes on to the day) or by Return, which searches: the typed month stays.
TEST_F(SearchInputXvfb, ATypedMonthStays)
{
    if (!orvtest::hasXdotool())
        GTEST_SKIP() << "needs xdotool";
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("k.txt"), "k\n");
    // A month of 31 days: today's day is in it, whatever today is.
    const int month = QDate::currentDate().month() == 1 ? 3 : 1;
    const QString name = QLocale().monthName(month);
    enum class Leave { Click, Tab, Return };
    const struct
    {
        const char *what;
        QString typed;
        Leave leave;
    } cases[] = {
        {"its first letters, a click on the name field", name.left(3), Leave::Click},
        {"its first letters in small letters, Tab", name.left(3).toLower(), Leave::Tab},
        {"its first letters, Return", name.left(3), Leave::Return},
        {"its whole name, a click on the name field", name, Leave::Click},
    };
    open(tree.path(), QSize(1200, 600), orvFinder::FILTER_PATTERN);
    ASSERT_TRUE(orvtest::waitFor([&] { return win->combo_pattern->isVisible(); }));
    const QDate today = QDate::currentDate();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        win->date1->setDate(today);
        ASSERT_TRUE(orvtest::pressKeys(QStringLiteral("alt+t")));
        ASSERT_TRUE(orvtest::waitFor([&] { return win->date1->hasFocus(); }));
        ASSERT_TRUE(orvtest::typeText(c.typed));
        switch (c.leave) {
        case Leave::Click:
            ASSERT_TRUE(orvtest::clickOn(win->combo_pattern));
            ASSERT_TRUE(orvtest::waitFor([&] { return !win->date1->hasFocus(); }));
            break;
        case Leave::Tab:
            ASSERT_TRUE(orvtest::pressKeys(QStringLiteral("Tab")));
            ASSERT_TRUE(orvtest::waitFor(
                [&] { return win->date1->currentSection() == QDateTimeEdit::DaySection; }));
            break;
        case Leave::Return:
            ASSERT_TRUE(orvtest::pressKeys(QStringLiteral("Return")));
            rows();
            backToTheSearchPage();
            break;
        }
        EXPECT_EQ(win->date1->date(), QDate(today.year(), month, today.day()));
        EXPECT_TRUE(win->date1->text().startsWith(name)) << win->date1->text().toStdString();
        // Alt+T again hides the row for the next case.
        ASSERT_TRUE(orvtest::pressKeys(QStringLiteral("alt+t")));
        ASSERT_TRUE(orvtest::waitFor([&] { return !win->date1->isVisible(); }));
    }
}

// A folder changed between two searches of one window, as in a shell: files added (one in a
// subfolder), removed, renamed, written to and emptied, a folder renamed. Each search, by content
// and by name, finds the folder as it is when it starts, with the files' sizes of then; the
// folders' times lie long past before each change, so that the listing of the search before would
// still hold had nothing changed.
TEST_F(SearchInputXvfb, EachSearchFindsTheFolderAsItIsWhenItStarts)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("a.txt"), "apple\n");
    tree.createFile(QStringLiteral("sub/pear.txt"), "pear\n");
    tree.createFile(QStringLiteral("empty.txt"));
    open(tree.path());
    const QDir top(tree.path());
    // The rows as "path size", and by content with the hits.
    const auto search = [&](bool byContent) {
        if (win->combo_filter_content->isVisible() != byContent)
            toggleField(Qt::Key_C, win->combo_filter_content, byContent);
        if (byContent)
            type(win->combo_filter_content->lineEdit(), QStringLiteral("apple"));
        clickFind();
        QStringList got;
        if (!rows().isEmpty()) {
            for (int r = 0; r < win->results()->table()->model()->rowCount(); ++r)
                got << top.relativeFilePath(cell(r, 4) + QLatin1Char('/') + cell(r, 0))
                        + QLatin1Char(' ') + cell(r, 1)
                        + (byContent ? QLatin1Char(' ') + cell(r, 3) : QString());
        }
        got.sort();
        backToTheSearchPage();
        return got;
    };
    const auto rename = [&](const char *from, const char *to) {
        ASSERT_TRUE(QFile::rename(tree.file(QLatin1String(from)), tree.file(QLatin1String(to))));
    };
    const auto write = [&](const char *name, const QByteArray &text) {
        // In place, as an editor that keeps the file does: the folder does not change.
        QFile f(tree.file(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(f.write(text), text.size());
    };
    struct Case
    {
        const char *what;
        std::function<void()> change;
        QStringList byContent;
        QStringList byName;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, {"a.txt 6 1"}, {"a.txt 6", "empty.txt 0", "sub/pear.txt 5"}},
        {"a file added, and one in a subfolder",
         [&] {
             tree.createFile(QStringLiteral("b.txt"), "apple apple\n");
             tree.createFile(QStringLiteral("sub/c.txt"), "apple\n");
         },
         {"a.txt 6 1", "b.txt 12 2", "sub/c.txt 6 1"},
         {"a.txt 6", "b.txt 12", "empty.txt 0", "sub/c.txt 6", "sub/pear.txt 5"}},
        {"a file removed",
         [&] { ASSERT_TRUE(QFile::remove(tree.file(QStringLiteral("a.txt")))); },
         {"b.txt 12 2", "sub/c.txt 6 1"},
         {"b.txt 12", "empty.txt 0", "sub/c.txt 6", "sub/pear.txt 5"}},
        {"a file renamed",
         [&] { rename("b.txt", "d.txt"); },
         {"d.txt 12 2", "sub/c.txt 6 1"},
         {"d.txt 12", "empty.txt 0", "sub/c.txt 6", "sub/pear.txt 5"}},
        {"a folder renamed",
         [&] { rename("sub", "dir"); },
         {"d.txt 12 2", "dir/c.txt 6 1"},
         {"d.txt 12", "dir/c.txt 6", "dir/pear.txt 5", "empty.txt 0"}},
        {"an empty file written to",
         [&] { write("empty.txt", "apple pie\n"); },
         {"d.txt 12 2", "dir/c.txt 6 1", "empty.txt 10 1"},
         {"d.txt 12", "dir/c.txt 6", "dir/pear.txt 5", "empty.txt 10"}},
        {"a file emptied",
         [&] { write("d.txt", QByteArray()); },
         {"dir/c.txt 6 1", "empty.txt 10 1"},
         {"d.txt 0", "dir/c.txt 6", "dir/pear.txt 5", "empty.txt 10"}},
    };
    QStringList before = cases[0].byName;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(tree.ageFolders());
        // The listing of this search is kept for the next.
        EXPECT_EQ(search(false), before);
        c.change();
        EXPECT_EQ(search(true), c.byContent);
        EXPECT_EQ(search(false), c.byName);
        before = c.byName;
    }
}

// Refresh (F5, and the button beside the path field) has the next search list its folder from
// disk, as the log says, also where every folder is as its listing saw it; without it, the next
// search takes the listing of the search before.
TEST_F(SearchInputXvfb, RefreshHasTheNextSearchListTheFolderFromDisk)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("a.txt"), "apple\n");
    ASSERT_TRUE(tree.ageFolders());
    open(tree.path());
    orv::XButton *refresh = nullptr;
    for (orv::XButton *b : win->navigationBar->findChildren<orv::XButton *>())
        if (b->toolTip() == orv::xt(QStringLiteral("Refresh [ F5 ]")))
            refresh = b;
    ASSERT_NE(refresh, nullptr);
    clickFind();
    ASSERT_EQ(rows(), QStringList {QStringLiteral("a.txt")});
    backToTheSearchPage();
    const std::string fromCache =
        "XDirInfo::scan_dir, <<<" + tree.path().toStdString() + ">>> from cache";
    struct Case
    {
        const char *what;
        std::function<void()> refresh;
        bool fromCache;
    };
    const Case cases[] = {
        {"no refresh", [] {}, true},
        {"F5", [&] { key(Qt::Key_F5); }, false},
        {"the refresh button", [&] { QTest::mouseClick(refresh, Qt::LeftButton); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.refresh();
        orvtest::LogCapture log;
        ASSERT_TRUE(log.started);
        clickFind();
        EXPECT_EQ(rows(), QStringList {QStringLiteral("a.txt")});
        const std::vector<std::string> lines = log.stop(QStringLiteral("XDirInfo::scan_dir"));
        EXPECT_EQ(orvtest::anyLineContains(lines, fromCache), c.fromCache);
        backToTheSearchPage();
    }
}

// A path typed on a result page that the search would refuse is refused there, in the words the
// search page uses, painted first in the page's row; the results stay, the path stays to be
// mended, and the note goes once it is.
TEST_F(SearchInputXvfb, APathRefusedOnAResultPageIsSaidThere)
{
    const TwoFolders folders;
    open(folders.a());
    const QString missing = folders.tree.file(QStringLiteral("nowhere"));
    const QString hidden = folders.tree.file(QStringLiteral(".hid"));
    struct Case
    {
        const char *what;
        bool byContent;
        QString typed;
        QString why;
    };
    const Case cases[] = {
        {"a missing folder, after a search by name", false, missing,
         QStringLiteral("'%1': No such file or directory").arg(missing)},
        {"a folder the tree does not show, after a search by content", true, hidden,
         QStringLiteral("'%1': not shown in the folder tree").arg(hidden)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (win->combo_filter_content->isVisible() != c.byContent)
            toggleField(Qt::Key_C, win->combo_filter_content, c.byContent);
        if (c.byContent)
            type(win->combo_filter_content->lineEdit(), QStringLiteral("apple"));
        clickFind();
        ASSERT_EQ(rows(), QStringList {QStringLiteral("in-a.txt")});
        QWidget *page = c.byContent ? static_cast<QWidget *>(win->pageContentResult)
                                    : static_cast<QWidget *>(win->pageScanResult);
        type(pathField(), c.typed);
        QTest::keyClick(pathField(), Qt::Key_Return);
        EXPECT_EQ(fieldColour(pathField()), red) << "the field flashes";
        EXPECT_TRUE(win->stack_top()->isCurrentWidget(page)) << "the page stays";
        EXPECT_TRUE(orvtest::waitFor([&] { return painted(page, c.why); }));
        EXPECT_EQ(pathField()->text(), c.typed);
        EXPECT_EQ(rows(), QStringList {QStringLiteral("in-a.txt")}) << "the results stay";
        type(pathField(), folders.a());
        QTest::keyClick(pathField(), Qt::Key_Return);
        EXPECT_TRUE(orvtest::waitFor([&] { return !painted(page, c.why); }));
        EXPECT_EQ(note(), QString());
        EXPECT_EQ(selected(), folders.a());
        backToTheSearchPage();
    }
}
