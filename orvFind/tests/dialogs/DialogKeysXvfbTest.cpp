// The dialogs driven with the keys of the X server on a virtual display: Tab round each page of the
// configuration dialog and round the bookmark and history dialogs shows the focus on every stop and
// moves on from the list fields without typing into them, and Return is OK, whichever button
// comes first.
#include "EventLoopWait.h"
#include "KeysOnScreen.h"
#include "ShownWindow.h"

#include "gui/bookmarks/DiaBookmark.h"
#include "gui/bookmarks/DiaEditBookmarks.h"
#include "gui/config/Bookmarks.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/config/DiaWinFinderConfig.h"
#include "gui/history/DiaHistory.h"
#include "gui/history/ListModelHistory.h"

#include <orv/XLineEdit.h>
#include <orv/XListView.h>
#include <orv/XTabWidget.h>

#include <QFile>
#include <QGuiApplication>
#include <QTabBar>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

QStringList titles()
{
    QStringList out;
    for (const Bookmark &b : Bookmarks::from_tree(Bookmarks::instance()))
        out << b.title;
    return out;
}

class DialogKeysXvfb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the virtual display";
        if (!orvtest::hasXdotool())
            GTEST_SKIP() << "needs xdotool";
        kept = Bookmarks::from_tree(Bookmarks::instance());
        Bookmarks::to_tree(Bookmarks::instance(),
                           {{QStringLiteral("one"), QStringLiteral("/t/one")},
                            {QStringLiteral("two"), QStringLiteral("/t/two")}});
    }
    void TearDown() override
    {
        Bookmarks::to_tree(Bookmarks::instance(), kept);
        QFile::remove(Bookmarks::file_path());
        Bookmarks::reset_file_state();
    }

    // The configuration dialog shown on its page, the page's tab with the focus.
    static std::unique_ptr<QDialog> configOnPage(int page)
    {
        auto d = std::make_unique<orvFinder::DiaOrvFinderConfig>(nullptr);
        d->setup(winFinderConfig);
        d->tabs()->setCurrentIndex(page);
        d->tabs()->tabBar()->setFocus();
        return d;
    }

    static std::unique_ptr<QDialog> editBookmarks()
    {
        auto d = std::make_unique<orvFinder::DiaEditBookmarks>(nullptr);
        d->setup();
        return d;
    }

    static std::unique_ptr<QDialog> bookmark()
    {
        auto d = std::make_unique<orvFinder::DiaBookmark>(nullptr);
        d->setup({QStringLiteral("one"), QStringLiteral("/t/one")});
        return d;
    }

    static std::unique_ptr<QDialog> history()
    {
        auto d = std::make_unique<orvFinder::DiaHistory>(nullptr);
        d->setup({QStringLiteral("first"), QStringLiteral("second")});
        return d;
    }

    std::vector<Bookmark> kept;
};

struct Opened
{
    const char *what;
    std::function<std::unique_ptr<QDialog>()> make;
};

} // namespace

// Every stop of a Tab round lies in sight and is painted otherwise while it has the focus, none
// comes twice or holds another, and Tab leaves each; the round comes back to its first stop. The
// panes used to show no focus of their own.
TEST_F(DialogKeysXvfb, EveryStopShowsTheFocus)
{
    const Opened dialogs[] = {
        {"configuration, General",
         [] {
             return configOnPage(0);
         }},
        {"configuration, Tree",
         [] {
             return configOnPage(1);
         }},
        {"configuration, Text View",
         [] {
             return configOnPage(2);
         }},
        {"configuration, Cache",
         [] {
             return configOnPage(3);
         }},
        {"Edit Bookmarks", editBookmarks},
        {"Bookmark", bookmark},
        {"History Editor", history},
    };
    for (const Opened &o : dialogs) {
        SCOPED_TRACE(o.what);
        const std::unique_ptr<QDialog> dialog = o.make();
        ASSERT_TRUE(orvtest::showActive(dialog.get()));
        orvtest::expectFocusShownRound(orvtest::tabRound(), 3);
        dialog->reject();
    }
}

// Tab in the list fields of the configuration dialog goes on to the fields after them and types
// nothing: on the Tree page from the "Hide" folders to "Use Filter", "add" and "clear", on the Text
// View page from "File Extensions" to Font Size, Ruler and Auto Wrap.
TEST_F(DialogKeysXvfb, TabMovesOnFromTheListFields)
{
    const struct
    {
        const char *what;
        int page;
        QTextEdit *orvFinder::DiaOrvFinderConfig::*field;
        std::vector<std::string> next;
    } cases[] = {
        {"Hide",
         1,
         &orvFinder::DiaOrvFinderConfig::editFilter,
         {"orv::XCheckBox 'Use Filter'", "orv::XButton '&add'", "orv::XButton '&clear'"}},
        {"File Extensions",
         2,
         &orvFinder::DiaOrvFinderConfig::editExtensions,
         {"orv::XComboBox", "orv::XCheckBox", "orv::XCheckBox"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        orvFinder::DiaOrvFinderConfig dialog(nullptr);
        dialog.setup(winFinderConfig);
        dialog.tabs()->setCurrentIndex(c.page);
        QTextEdit *field = dialog.*c.field;
        ASSERT_TRUE(orvtest::showActive(&dialog));
        const QString text = field->toPlainText();
        field->setFocus();
        std::vector<std::string> next;
        for (std::size_t i = 0; i < c.next.size(); ++i) {
            QWidget *at = QApplication::focusWidget();
            ASSERT_TRUE(orvtest::pressKeys(QStringLiteral("Tab")));
            next.push_back(orvtest::widgetName(orvtest::focusAfter(at)));
        }
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(field->toPlainText(), text) << "nothing typed into the field";
        dialog.reject();
    }
}

// Return is OK in each dialog that has one, also where another button comes first (the list
// editors' "up" beside the list, which moved the selected entry and left the dialog open).
TEST_F(DialogKeysXvfb, ReturnIsOk)
{
    const struct
    {
        const char *what;
        std::function<std::unique_ptr<QDialog>()> make;
        const char *keys; // before Return
        std::function<void(QDialog &)> check;
    } cases[] = {
        {"Edit Bookmarks, the second entry selected", editBookmarks, "Down Down",
         [](QDialog &) {
             EXPECT_EQ(titles(), (QStringList {QStringLiteral("one"), QStringLiteral("two")}));
         }},
        {"History Editor, the second entry selected", history, "Down Down",
         [](QDialog &d) {
             EXPECT_EQ(static_cast<orvFinder::DiaHistory &>(d).model()->entries(),
                       (std::vector<QString> {QStringLiteral("first"), QStringLiteral("second")}));
         }},
        {"Bookmark, a name typed", bookmark, "ctrl+a n e w",
         [](QDialog &d) {
             EXPECT_EQ(static_cast<orvFinder::DiaBookmark &>(d).bookmark().title,
                       QStringLiteral("new"));
         }},
        {"configuration, on its tabs", [] { return configOnPage(1); }, "Right",
         [](QDialog &) {
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QDialog> dialog = c.make();
        ASSERT_TRUE(orvtest::showActive(dialog.get()));
        ASSERT_TRUE(orvtest::pressKeys(QString::fromLatin1(c.keys)));
        ASSERT_TRUE(orvtest::pressKeys(QStringLiteral("Return")));
        EXPECT_TRUE(orvtest::waitFor([&] { return !dialog->isVisible(); }, 5000))
            << "the dialog stays open";
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        c.check(*dialog);
        dialog->reject();
    }
}
