/*
 * Checks who owns the entries and sub-menus that a menu creates, when their triggered code runs,
 * and how a colour menu reports a choice. Entries come from the menu's factories and are triggered
 * while the menu stands; the menu is then destroyed, so the delayed run has to come out of the
 * event loop. This works because an entry's parent is the widget behind the menu and not the menu
 * itself. The colour test sends a mouse release straight to a swatch and follows it to the
 * listener, the closing of the menu and the deferred deletion.
 */
#include "WindowsFixture.h"

#include "QtPrinters.h"

#include <orv/XAction.h>
#include <orv/XColorMenu.h>
#include <orv/XLabel.h>
#include <orv/XMenu.h>
#include <orv/XPanel.h>

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using orv::XAction;
using orv::XMenu;
using orvtest::WindowsTest;

using MenuTest = WindowsTest;

TEST_F(MenuTest, EntryFactories)
{
    QWidget owner;
    XMenu menu(&owner);
    XAction *plain = menu.createAction(QStringLiteral("plain"));
    EXPECT_EQ(plain->parent(), &owner) << "entries belong to the menu's parent widget";
    EXPECT_EQ(plain->getActionWidgetOwner(), &owner);
    // An entry made without a delay argument waits 200 ms; the last argument of the longer form
    // replaces that, as the 5 further down shows.
    EXPECT_EQ(plain->waitAsyncMilliseconds, 200u);
    EXPECT_FALSE(plain->isCheckable());
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_EQ(menu.actions().value(0), plain);

    // The flags are checkable, checked and enabled, in that order. A check mark asked for without
    // checkable is dropped, so false, true gives an unchecked entry.
    XAction *notCheckable = menu.createAction(QStringLiteral("x"), false, true, true, 0);
    EXPECT_FALSE(notCheckable->isCheckable());
    EXPECT_FALSE(notCheckable->isChecked());
    XAction *checked = menu.createAction(QStringLiteral("c"), true, true, false, 5);
    EXPECT_TRUE(checked->isChecked());
    EXPECT_FALSE(checked->isEnabled());
    EXPECT_EQ(checked->waitAsyncMilliseconds, 5u);

    XAction *tip = menu.createActionTT(QStringLiteral("t"), false, false, true, QString());
    EXPECT_EQ(tip->toolTip(), "t") << "Qt's default: the text";
    XAction *tipped =
        menu.createActionTT(QStringLiteral("t"), false, false, true, QStringLiteral("more"));
    EXPECT_EQ(tipped->toolTip(), "more");

    XMenu *sub = menu.createSubMenu(QStringLiteral("Sub"));
    EXPECT_EQ(sub->parent(), &menu);
    XMenu *other = XMenu::createSubMenu(&menu, QStringLiteral("Other"));
    EXPECT_EQ(menu.actions().last(), other->menuAction());

    // Entries outlive the menu; a deferred run then still happens.
    QPointer<XAction> survivor;
    // Declared outside the menu's scope because the entry's code holds a reference to it and runs
    // after that scope has ended.
    int runs = 0;
    {
        XMenu shortLived(&owner);
        survivor = shortLived.createAction(QStringLiteral("later"), false, false, true, 20);
        *survivor += [&] {
            ++runs;
        };
        // The 20 ms wait is still open when the closing brace destroys the menu, so the run can
        // come only from processUntil below.
        survivor->trigger();
    }
    EXPECT_TRUE(orvtest::processUntil([&] { return runs == 1; }));
    EXPECT_FALSE(survivor.isNull());
}

// An entry of a sub-menu belongs to the popup above it, which the caller drops as soon as the
// popup returns: its deferred run still comes, and ends only with the window that owns the popup.
TEST_F(MenuTest, ASubMenuEntryRunsAfterItsPopupIsGone)
{
    // One row tells how deep the entry sits, whether its window is deleted during the delay, and
    // how many runs must be counted.
    struct Row
    {
        int depth; // sub-menus between the popup and the entry
        bool ownerGoes; // the window closes before the delay is over
        int runs;
    };
    const Row rows[] = {{1, false, 1}, {2, false, 1}, {1, true, 0}};
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "depth " << r.depth << ", owner goes " << r.ownerGoes);
        // On the heap, since one row deletes it before the delay is over and the others after the
        // check.
        auto *owner = new QWidget;
        int runs = 0;
        {
            XMenu popup(owner);
            XMenu *sub = popup.createSubMenu(QStringLiteral("with"));
            // Starts at 1 because the first sub-menu exists already: depth 1 adds nothing, depth 2
            // adds one "deeper".
            for (int d = 1; d < r.depth; ++d)
                sub = sub->createSubMenu(QStringLiteral("deeper"));
            XAction *entry = sub->createAction(QStringLiteral("entry"), false, false, true, 20);
            *entry += [&runs] {
                ++runs;
            };
            entry->trigger();
        }
        // Comes after the popup's scope on purpose: the popup is a stack object and a child of
        // owner, so deleting owner first would delete it a second time.
        if (r.ownerGoes)
            delete owner;
        // The result is not checked here: in the row that expects 0 runs the condition stays false
        // and the wait uses up its limit, which is far longer than the entry's 20 ms.
        orvtest::processUntil([&] { return runs > 0; }, 300);
        EXPECT_EQ(runs, r.runs);
        if (!r.ownerGoes)
            delete owner;
    }
}

TEST_F(MenuTest, ColourMenuOfSeventeen)
{
    XMenu menu;
    orv::XColorMenu *colors = orv::XColorMenu::createColorMenu(&menu, QStringLiteral("Colour"));
    // An assertion that ends the test, since the loop below indexes all 17 entries.
    ASSERT_EQ(colors->actions().size(), 17);
    EXPECT_EQ(menu.actions().size(), 1) << "the sub-menu is listed once";
    const char *names[] = {"black",       "white",     "(dark gray)", "gray",     "lightGray",
                           "red",         "green",     "blue",        "cyan",     "magenta",
                           "yellow",      "darkRed",   "darkGreen",   "darkBlue", "darkCyan",
                           "darkMagenta", "darkYellow"};
    for (int i = 0; i < 17; ++i) {
        auto *entry = qobject_cast<orv::ColorAction *>(colors->actions()[i]);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->menu, colors);
        // Each entry's panel holds the swatch at position 0 and the label with the colour's name
        // at position 1.
        auto *text = qobject_cast<orv::XLabel *>(entry->panel->widgetAt(1));
        ASSERT_NE(text, nullptr);
        if (i == 2)
            EXPECT_EQ(text->text(), QColor(Qt::darkGray).name()) << "dark gray by its hex name";
        else
            EXPECT_EQ(text->text(), names[i]);
    }

    // Releasing the mouse over cyan's swatch chooses cyan, once, and closes both menus.
    std::vector<QColor> chosen;
    // Collecting into a vector shows a second report of the same click, which a single variable
    // would hide.
    colors->listenerColor += [&](const QColor &c) {
        chosen.push_back(c);
    };
    menu.popup(QPoint(10, 10));
    // Index 8 is "cyan" in the names above, counted from 0.
    auto *cyan = qobject_cast<orv::ColorAction *>(colors->actions()[8]);
    QWidget *swatch = cyan->panel->widgetAt(0);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(swatch, &release);
    EXPECT_EQ(chosen, std::vector<QColor> {QColor(Qt::cyan)});
    EXPECT_FALSE(menu.isVisible());

    // The colour menu goes once control is back in the event loop.
    QPointer<orv::XColorMenu> gone(colors);
    // deleteLater() posts an event that waits for the event loop; this call delivers just the
    // events of that kind, after which the QPointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}
