// The guide: F1, the search panel's help button and Alt+A open the page of the interface's
// language, and each language's page holds the same sections.
#include "EventLoopWait.h"
#include "MainWindow.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/win/WinFinder.h"

#include <orv/KernelGUI.h>
#include <orv/XBrowser.h>
#include <orv/XBrowserWindow.h>
#include <orv/XButton.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>

namespace {

using orvFinder::WinFinder;

// Holds the level-two headings a language's page must show, in page order. The test compares the
// whole list, so a section that is added, renamed or moved needs the same change here in each
// language.
struct Guide
{
    const char *lang;
    QStringList headings;
};

// The English entry has to stay first: the first page the test opens becomes the measure for the
// tables and lists of the others.
const Guide guides[] = {
    {"en",
     {"Searching", "Filters", "The content query language", "Results and previews", "Keys",
      "Opening files with other programs", "Settings and backups", "Numbers"}},
    {"de",
     {"Suchen", "Filter", "Die Abfragesprache für Inhalte", "Ergebnisse und Vorschauen", "Tasten",
      "Dateien mit anderen Programmen öffnen", "Einstellungen und Sicherungen", "Zahlen"}},
    {"ru",
     {"Поиск", "Фильтры", "Язык запросов к содержимому", "Результаты и просмотр", "Клавиши",
      "Открытие файлов другими программами", "Настройки и резервные копии", "Числа"}},
};

// What a page is made of: its headings, the rows of each table and the items of its lists.
struct Shape
{
    QString title;
    QStringList headings;
    // Holds one row count per table, in the order of the root frame's children, so two pages match
    // only if their tables also come in the same order.
    QList<int> tableRows;
    int listItems = 0;
};

// Walks the text blocks once for headings and list items, then the root frame's direct children
// for tables. Block iteration also passes through table cells, so a list inside a cell counts,
// while a table nested in another table does not.
Shape shapeOf(const QTextDocument &doc)
{
    Shape s;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The level is 0 for a plain paragraph, which therefore falls through both branches.
        const int level = b.blockFormat().headingLevel();
        if (level == 1)
            s.title = b.text();
        else if (level == 2)
            s.headings << b.text();
        if (b.textList())
            ++s.listItems;
    }
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            s.tableRows << table->rows();
    }
    return s;
}

// Collected anew at each call, because help windows come and go while the event loop runs. A kept
// list could hold deleted windows.
QList<orv::XBrowserWindow *> browserWindows()
{
    QList<orv::XBrowserWindow *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *b = qobject_cast<orv::XBrowserWindow *>(w))
            found << b;
    }
    return found;
}

// The interface language and the command are process-wide, so SetUp() saves them and TearDown()
// puts them back for the tests that follow.
class HelpPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        langBefore = orv::XTools::lang;
        // The program runs as its command, as a start of the application does; the help window
        // keeps its state under that command's node.
        commandBefore = orv::KernelGUI::kernelGui().getCommand();
        orv::KernelGUI::kernelGui().setCommand(QStringLiteral("app"));
        // This is the version the page title is checked for below.
        qputenv("ORVFINDER_VERSION", "4.5.6");
        // A file variable in the environment must not reach the page's placeholders.
        qputenv("O_PATH", "/not/this");
        winFinderConfig.flagConfirmQuit = false;
    }

    void TearDown() override
    {
        // An ASSERT that fails leaves the test body early, so a help window may still be open
        // here.
        closeBrowsers();
        orv::XTools::lang = langBefore;
        orv::KernelGUI::kernelGui().setCommand(commandBefore);
        qunsetenv("O_PATH");
    }

    void openWindow(const QString &lang)
    {
        // The language must be set before the window is built, and helpButton() later looks up its
        // tool tip in the same language.
        orv::XTools::lang = lang;
        win = orvtest::showMainWindow(tree.path(), QSize(1000, 600));
        win->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    }

    void closeWindow()
    {
        // The pointer clears itself when the window is deleted, so closing twice, or after a
        // failed start, does nothing.
        if (!win)
            return;
        win->close();
        EXPECT_TRUE(orvtest::waitDeleted(win));
    }

    // Runs the way in and gives the one help window it opened.
    orv::XBrowserWindow *opened(const std::function<void()> &way)
    {
        // A window left from an earlier way in would satisfy the wait below at once, so there must
        // be none at the start.
        EXPECT_TRUE(browserWindows().isEmpty());
        // Keys reach the window that is active, as they do for the user.
        win->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(win));
        way();
        // The result of the wait needs no check: after a timeout the list is empty and the caller
        // gets null, just as it does for two windows.
        orvtest::waitFor([] { return !browserWindows().isEmpty(); }, 5000);
        const QList<orv::XBrowserWindow *> found = browserWindows();
        return found.size() == 1 ? found.first() : nullptr;
    }

    // Waits for the deletion of each window, not just its closing, since browserWindows() would
    // still find a closed one that is not deleted yet.
    void closeBrowsers()
    {
        for (orv::XBrowserWindow *b : browserWindows()) {
            QPointer<orv::XBrowserWindow> p(b);
            b->close();
            EXPECT_TRUE(orvtest::waitDeleted(p));
        }
    }

    // Finds the button by its translated tool tip, or gives null when no button carries it.
    orv::XButton *helpButton() const
    {
        const QString tip = orv::xt(QStringLiteral("Help"));
        for (orv::XButton *b : win->findChildren<orv::XButton *>()) {
            if (b->toolTip() == tip)
                return b;
        }
        return nullptr;
    }

    orvtest::TestDir tree;
    QPointer<WinFinder> win;
    QString langBefore;
    QString commandBefore;
};

TEST_F(HelpPageTest, EveryWayInShowsTheGuideOfTheInterfaceLanguage)
{
    Shape english;
    for (const Guide &g : guides) {
        SCOPED_TRACE(g.lang);
        openWindow(QString::fromLatin1(g.lang));
        ASSERT_TRUE(win);
        struct Way
        {
            const char *name;
            std::function<void()> run;
        };
        // An ASSERT inside one of these functions leaves only that function. If the button is
        // missing, opened() then runs into its timeout and gives null, which stops the test.
        const Way ways[] = {
            {"F1",
             [this] {
                 QTest::keyClick(win, Qt::Key_F1);
             }},
            {"help button",
             [this] {
                 orv::XButton *button = helpButton();
                 ASSERT_NE(button, nullptr);
                 button->click();
             }},
            {"Alt+A",
             [this] {
                 QTest::keyClick(win, Qt::Key_A, Qt::AltModifier);
             }},
        };
        for (const Way &way : ways) {
            SCOPED_TRACE(way.name);
            orv::XBrowserWindow *help = opened(way.run);
            ASSERT_NE(help, nullptr) << "one help window";
            EXPECT_EQ(help->windowTitle(), QStringLiteral("About Orvane Vireve"));
            ASSERT_NE(help->getBrowser(), nullptr);
            // The document belongs to the help window and is gone after closeBrowsers(). The Shape
            // is a copy, so the English one can outlive its window.
            const QTextDocument &doc = *help->getBrowser()->document();
            const Shape shape = shapeOf(doc);
            EXPECT_EQ(shape.title, QStringLiteral("Orvane Vireve 4.5.6"));
            EXPECT_EQ(shape.headings, g.headings);
            // The placeholders must stand in the text unexpanded. If the page replaced them,
            // "$(O_PATH)" would read "/not/this", the value from SetUp().
            const QString text = doc.toPlainText();
            for (const char *placeholder :
                 {"$(O_PATH)", "$(O_DIR)", "$(O_FILE)", "$(O_SUFFIX)", "$(O_BASE)"})
                EXPECT_TRUE(text.contains(QLatin1String(placeholder))) << placeholder;
            for (const char *key : {"Alt+C", "Alt+F", "Alt+B", "F2", "F1", "Alt+A"})
                EXPECT_TRUE(text.contains(QLatin1String(key))) << key;
            EXPECT_TRUE(text.contains(QStringLiteral("~/.local/share/orvaneEngine/orvFind/")));
            EXPECT_TRUE(text.contains(QStringLiteral("1.006")));
            EXPECT_TRUE(text.contains(QStringLiteral("0,549.154")));
            // Filled by F1 in English; the other eight of the nine rounds (three languages, three
            // ways in) are compared with it.
            if (english.headings.isEmpty()) {
                english = shape;
            } else {
                // The translations carry every row and item of the English page.
                EXPECT_EQ(shape.tableRows, english.tableRows);
                EXPECT_EQ(shape.listItems, english.listItems);
            }
            closeBrowsers();
        }
        closeWindow();
    }
}

} // namespace
