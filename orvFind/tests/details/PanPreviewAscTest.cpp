// The text page's search layers: a shown result, stepping, the slider, the second and third
// panels, the current layer and its colour, the Pattern Selection Mode and the copy entries.
#include "DetailsFixture.h"

#include "gui/config/ConfigOrvFinder.h"

#include <orv/XAction.h>
#include <orv/XButton.h>
#include <orv/XColorLabel.h>
#include <orv/XComboBox.h>
#include <orv/XLabel.h>
#include <orv/XMenu.h>
#include <orv/XSlider.h>

#include <QApplication>
#include <QColor>

#include <gtest/gtest.h>

using orvFinder::PanPreviewAsc;
using orvtest::TextPage;

namespace {

// Gives -1 when the layer has no active mark.
int activeIndex(const orv::find::XRamLayer &layer)
{
    return layer.active_mark_index();
}

} // namespace

TEST(PanPreviewAsc, AResultOfFiveHitsFillsTheFirstLayerInPanelZerosColour)
{
    TextPage t;
    const orvFinder::FileResult result = t.result(QStringLiteral("needle"));
    ASSERT_EQ(result.layer.size(), 5u);
    t.page->update_search_results(result, orvtest::filterFor(QStringLiteral("needle")), 0);

    ASSERT_TRUE(t.hasLayer(1000));
    orv::find::XRamLayer &layer = t.layer(1000);
    ASSERT_EQ(layer.size(), 5u);
    for (const orv::find::XRam &mark : layer)
        EXPECT_EQ(mark.color, QColor(Qt::green).rgba());
    EXPECT_EQ(activeIndex(layer), 0);
    EXPECT_EQ(t.page->ramLayerSearch, &layer);
    // The slider counts hits from 0, and its value is the maximum less the active index: 4 - 0 = 4
    // for the first of five.
    EXPECT_EQ(t.page->slider->maximum(), 4);
    EXPECT_EQ(t.page->slider->value(), 4); // the handle at the top
    EXPECT_TRUE(t.page->panelNavigation->isEnabled());
    EXPECT_EQ(t.page->panSearch[0]->comboPattern->currentText(), QStringLiteral("needle"));
    EXPECT_EQ(t.page->panSearch[0]->labelHits->text(), QStringLiteral("5"));
    EXPECT_EQ(t.page->panSearch[0]->comboPattern->count(), 1);
    // 200 ms later the slider takes the panel's colour.
    EXPECT_TRUE(orvtest::waitFor(
        [&] { return t.page->slider->styleSheet().contains(QColor(Qt::green).name()); }));
}

// Checks both directions of the link between slider and active mark: stepping moves the slider,
// and a slider value picks the mark. Stepping does not wrap around at the ends.
TEST(PanPreviewAsc, SteppingStopsAtBothEndsAndTheSliderPicksFromTheTop)
{
    TextPage t;
    t.page->update_search_results(t.result(QStringLiteral("needle")),
                                  orvtest::filterFor(QStringLiteral("needle")), 0);
    orv::find::XRamLayer &layer = t.layer(1000);
    t.page->on_mark_increment(true); // previous on the first
    EXPECT_EQ(activeIndex(layer), 0);
    t.page->on_mark_increment(false);
    EXPECT_EQ(activeIndex(layer), 1);
    // Five hits, the second active: 4 - 1 = 3.
    EXPECT_EQ(t.page->slider->value(), 3);
    t.page->on_mark_to_top(false);
    EXPECT_EQ(activeIndex(layer), 4);
    t.page->on_mark_increment(false); // next on the last
    EXPECT_EQ(activeIndex(layer), 4);
    EXPECT_EQ(t.page->slider->value(), 0);
    t.page->on_mark_to_top(true);
    EXPECT_EQ(activeIndex(layer), 0);

    t.page->slider->setValue(0, true);
    EXPECT_EQ(activeIndex(layer), 4);
    // The same sum the other way round: value 3 picks mark 4 - 3 = 1.
    t.page->slider->setValue(3, true);
    EXPECT_EQ(activeIndex(layer), 1);
}

TEST(PanPreviewAsc, WithoutALayerSteppingAndTheSliderChangeNothing)
{
    TextPage t;
    // A new page has no current layer until a result, a colour or a click on a hit gives it one,
    // so the calls below must cope with a null pointer.
    EXPECT_EQ(t.page->ramLayerSearch, nullptr);
    t.page->on_mark_increment(false);
    t.page->on_mark_to_top(true);
    t.page->adapt_slider_navi_pos();
    t.page->on_slider_find_res_val_changed(3);
    EXPECT_EQ(t.page->ramLayerSearch, nullptr);
    EXPECT_FALSE(t.page->panelNavigation->isEnabled());

    // An empty current layer: first and last leave it without an active mark.
    t.page->on_layer_color(t.page->panSearch[1], QColor(Qt::red));
    // The colour alone gave the page a current layer, one without marks. This is a different case
    // from the null pointer above.
    ASSERT_NE(t.page->ramLayerSearch, nullptr);
    t.page->on_mark_to_top(true);
    t.page->on_mark_to_top(false);
    EXPECT_EQ(activeIndex(*t.page->ramLayerSearch), -1);
    EXPECT_FALSE(t.page->slider->isEnabled());
}

// Each panel writes to its own layer, and the layer of the latest search becomes the current one.
// Clearing one panel must leave the other's marks alone.
TEST(PanPreviewAsc, TheSecondPanelSearchesIntoItsOwnLayer)
{
    TextPage t;
    t.page->update_search_results(t.result(QStringLiteral("needle")),
                                  orvtest::filterFor(QStringLiteral("needle")), 0);
    ASSERT_TRUE(t.search(1, QStringLiteral("words")));
    ASSERT_TRUE(t.hasLayer(1001));
    // "words" stands once on each of the 200 lines, while "needle" stands on five.
    EXPECT_EQ(t.layer(1001).size(), 200u);
    EXPECT_EQ(t.layer(1000).size(), 5u);
    EXPECT_EQ(t.layer(1001).arMarkRam[0].color, QColor(Qt::yellow).rgba());
    EXPECT_EQ(t.page->panSearch[1]->labelHits->text(), QStringLiteral("200"));
    EXPECT_EQ(t.page->ramLayerSearch, &t.layer(1001));

    t.page->panSearch[1]->buttonDelete->click();
    EXPECT_EQ(t.layer(1001).size(), 0u);
    EXPECT_EQ(t.layer(1000).size(), 5u);
    EXPECT_TRUE(t.page->panSearch[1]->comboPattern->currentText().isEmpty());
}

// Tells two outcomes apart: a pattern that cannot be searched keeps the old marks, while a search
// that ran and found nothing replaces them with an empty layer. The true from search() means only
// that no search is running any more, so the layer's size has to show which one happened.
TEST(PanPreviewAsc, SearchesThatFindNothingOrCannotRunLeaveTheLayersAsTheyAre)
{
    TextPage t;
    ASSERT_TRUE(t.search(0, QStringLiteral("needle")));
    ASSERT_EQ(t.layer(1000).size(), 5u);

    // Blank text: no search.
    EXPECT_TRUE(t.search(0, QStringLiteral("   ")));
    EXPECT_EQ(t.layer(1000).size(), 5u);

    // A regular expression that does not compile: no search, the marks stay.
    const bool regExShown = winFinderConfig.flagRegEx;
    // The case needs the button to be shown, since a hidden one is ignored. "([" would then run as
    // a plain term, find nothing and empty the layer.
    ASSERT_TRUE(regExShown);
    t.page->panSearch[0]->buttonRegEx->setChecked(true);
    EXPECT_TRUE(t.search(0, QStringLiteral("([")));
    EXPECT_EQ(t.layer(1000).size(), 5u);
    // Back to plain terms, so that the next search differs from the first only in its text.
    t.page->panSearch[0]->buttonRegEx->setChecked(false);

    // Nothing found: the layer is emptied, the row still says what was searched and "0".
    ASSERT_TRUE(t.search(0, QStringLiteral("absent")));
    EXPECT_EQ(t.layer(1000).size(), 0u);
    EXPECT_FALSE(t.page->panelNavigation->isEnabled());
    EXPECT_EQ(t.page->panSearch[0]->comboPattern->currentText(), QStringLiteral("absent"));
    EXPECT_EQ(t.page->panSearch[0]->labelHits->text(), QStringLiteral("0"));
}

TEST(PanPreviewAsc, TheRegularExpressionButtonHiddenByTheSettingIsNeverUsed)
{
    // The setting is global and matters while the page is built. It is put back right after that,
    // before any check can fail, so that other tests see the old value.
    const bool saved = winFinderConfig.flagRegEx;
    winFinderConfig.flagRegEx = false;
    TextPage t;
    winFinderConfig.flagRegEx = saved;
    EXPECT_TRUE(t.page->panSearch[0]->buttonRegEx->isHidden());
    // Checked although hidden: the search must go by whether the button is shown, not by its state
    // alone.
    t.page->panSearch[0]->buttonRegEx->setChecked(true);
    // As a plain term "n.edle" matches nothing; as an expression it would match "needle".
    ASSERT_TRUE(t.search(0, QStringLiteral("n.edle")));
    EXPECT_EQ(t.layer(1000).size(), 0u);
}

TEST(PanPreviewAsc, CtrlClickOnAHitOfTheSecondLayerMakesItCurrent)
{
    TextPage t;
    t.page->update_search_results(t.result(QStringLiteral("needle")),
                                  orvtest::filterFor(QStringLiteral("needle")), 0);
    // The same pattern in both layers gives each five marks, so only the layer's id and colour can
    // tell which one is current.
    ASSERT_TRUE(t.search(1, QStringLiteral("needle")));
    // The search made layer 1001 current; showing the result again returns to layer 1000, so that
    // the click has something to change.
    t.page->update_search_results(t.result(QStringLiteral("needle")),
                                  orvtest::filterFor(QStringLiteral("needle")), 0);
    ASSERT_EQ(t.page->ramLayerSearch, &t.layer(1000));
    // What the preview does on Ctrl+click: the hit active, then its layer's id reported.
    orv::find::XRamLayer &second = t.layer(1001);
    // Clears the marks in both layers first, which leaves the clicked hit as the only active one.
    t.layer(1000).clear_active_mark();
    second.clear_active_mark();
    second.set_active_mark_index(2);
    t.page->preview.listenerActiveLayer.fire(1001);
    EXPECT_EQ(t.page->ramLayerSearch, &t.layer(1001));
    EXPECT_TRUE(t.page->slider->styleSheet().contains(QColor(Qt::yellow).name()));
    EXPECT_EQ(t.page->slider->maximum(), 4);
    // The clicked hit has index 2, so the slider stands at 4 - 2 = 2 and not at the top, as it
    // would for a new result.
    EXPECT_EQ(t.page->slider->value(), 2);
    EXPECT_EQ(activeIndex(t.layer(1001)), 2);

    // Back to the short first layer from the top of a longer one, whose slider value lies beyond
    // the short one's range: the clicked hit stays active.
    ASSERT_TRUE(t.search(1, QStringLiteral("words")));
    // The first of 200 hits puts the slider at 199, far beyond the 0 to 4 of the short layer.
    t.page->on_mark_to_top(true);
    ASSERT_EQ(t.page->slider->maximum(), 199);
    EXPECT_EQ(t.page->slider->value(), 199);
    t.layer(1001).clear_active_mark();
    t.layer(1000).clear_active_mark();
    t.layer(1000).set_active_mark_index(3);
    t.page->preview.listenerActiveLayer.fire(1000);
    // Were the slider's move into the smaller range taken as a pick by the user, 199 cut to 4
    // would make hit 0 active instead of hit 3.
    EXPECT_EQ(activeIndex(t.layer(1000)), 3);
    EXPECT_EQ(t.page->slider->maximum(), 4);
    EXPECT_EQ(t.page->slider->value(), 1);

    // Ids outside the three layers change nothing.
    t.page->on_layer_changed(1003);
    // 999 and 1003 lie just outside 1000 to 1002 on either side.
    t.page->on_layer_changed(999);
    EXPECT_EQ(t.page->ramLayerSearch, &t.layer(1000));
}

// The page exposes its current layer as a pointer into storage that can move, so the pointer has
// to be renewed when layers are added. For the same reason, a reference from layer() should not be
// kept across an added layer.
TEST(PanPreviewAsc, TheCurrentLayerStaysValidWhileLayersAreAdded)
{
    TextPage t;
    t.page->update_search_results(t.result(QStringLiteral("needle")),
                                  orvtest::filterFor(QStringLiteral("needle")), 0);
    // Adding layers moves the group's storage; the page follows.
    t.group().add_layer(1001, true);
    t.group().add_layer(1002, true);
    // An id that belongs to no panel moves the storage just as well.
    t.group().add_layer(7, true);
    EXPECT_EQ(t.page->ramLayerSearch, &t.layer(1000));
    // Stepping works through the page's own pointer, so the mark moving in the layer looked up
    // anew shows that both are the same object.
    t.page->on_mark_increment(false);
    EXPECT_EQ(activeIndex(t.layer(1000)), 1);
}

TEST(PanPreviewAsc, SwatchClickMakesTheLayerCurrentAndRecolours)
{
    TextPage t;
    t.page->update_search_results(t.result(QStringLiteral("needle")),
                                  orvtest::filterFor(QStringLiteral("needle")), 0);
    // The last hit is made active so that a recolouring which started again at the first hit would
    // show: the slider would then stand at 4 instead of 0.
    t.page->on_mark_to_top(false);
    t.page->on_layer_color(t.page->panSearch[0], QColor(Qt::magenta));
    for (const orv::find::XRam &mark : t.layer(1000))
        EXPECT_EQ(mark.color, QColor(Qt::magenta).rgba());
    EXPECT_TRUE(t.page->slider->styleSheet().contains(QColor(Qt::magenta).name()));
    EXPECT_EQ(t.page->slider->value(), 0);
    EXPECT_TRUE(t.page->slider->isEnabled());
}

// The third panel gets its pattern from the selection in the text and not from typing. It searches
// only while the mode is on and the selection is not empty.
TEST(PanPreviewAsc, PatternSelectionModeSearchesTheSelectionIntoTheThirdLayer)
{
    TextPage t;
    // Off: nothing happens.
    t.page->on_direct_mark_search(QStringLiteral("two words"));
    EXPECT_FALSE(t.page->is_searching(2));
    EXPECT_FALSE(t.hasLayer(1002));

    t.page->propPatternSelection = true;
    t.page->on_direct_mark_search(QString());
    EXPECT_FALSE(t.page->is_searching(2));
    t.page->on_direct_mark_search(QStringLiteral("two words"));
    ASSERT_TRUE(orvtest::waitFor([&] { return !t.page->is_searching(2); }));
    ASSERT_TRUE(t.hasLayer(1002));
    // The whole selection as one phrase, once per line.
    EXPECT_EQ(t.layer(1002).size(), 200u);
    // "two words" is 3 + 1 + 5 = 9 characters, so one mark covers the phrase with its space;
    // separate terms would give marks of 3 and 5.
    EXPECT_EQ(t.layer(1002).arMarkRam[0].len(), 9);
    EXPECT_EQ(t.page->ramLayerSearch, &t.layer(1002));
    // Selections stay out of the field's history, unlike a result shown in panel 0, which adds its
    // pattern.
    EXPECT_EQ(t.page->panSearch[2]->comboPattern->count(), 0);

    // Assigning the property does more than store the flag: switching the mode off also empties
    // its layer.
    t.page->propPatternSelection = false;
    EXPECT_EQ(t.layer(1002).size(), 0u);
}

// Tests both limits from either side: 1 and 88 characters are allowed, 0 and 89 are not. The
// entries are disabled and not left out, so the menu has three actions in every case.
TEST(PanPreviewAsc, TheCopyEntriesTakeSelectionsOfOneTo88Characters)
{
    TextPage t;
    struct Row
    {
        int length;
        bool enabled;
    };
    for (const Row &row : {Row {88, true}, Row {1, true}, Row {89, false}, Row {0, false}}) {
        SCOPED_TRACE(row.length);
        orv::XMenu menu(t.page);
        t.page->copy_to_search_field_menu(menu, QString(row.length, QLatin1Char('x')));
        const QList<QAction *> actions = menu.actions();
        ASSERT_EQ(actions.size(), 3);
        EXPECT_TRUE(actions[0]->isSeparator());
        EXPECT_EQ(actions[1]->text(), QStringLiteral("Copy \u2192 Search Field &1"));
        EXPECT_EQ(actions[1]->isEnabled(), row.enabled);
        EXPECT_EQ(actions[2]->isEnabled(), row.enabled);
    }
    orv::XMenu menu(t.page);
    t.page->copy_to_search_field_menu(menu, QStringLiteral("abc"));
    // Action 0 is the separator, so action 2 is the second search field, which is panSearch[1].
    menu.actions()[2]->trigger();
    // The text arrives in quotes. The wait lets the event loop run in case the copy is made there.
    EXPECT_TRUE(orvtest::waitFor([&] {
        return t.page->panSearch[1]->comboPattern->currentText() == QStringLiteral("\"abc\"");
    }));
}

// The first page is gone before the second is built, so whatever the second one shows can only
// have come through the node.
TEST(PanPreviewAsc, StateGoesToTheNodeAndComesBack)
{
    orv::XNode saved;
    {
        TextPage t;
        EXPECT_EQ(t.page->bitsConfig.flags(), PanPreviewAsc::defaultBits);
        EXPECT_EQ(PanPreviewAsc::defaultBits, 1034u);
        t.page->bitsConfig.set_flag(PanPreviewAsc::BitWrap, true, true, true);
        t.page->panSearch[1]->add_history(QStringLiteral("b"));
        t.page->panSearch[1]->add_history(QStringLiteral("a"));
        t.page->panSearch[2]->colorLabel->setCol(QColor(1, 2, 3));
        t.page->save_to_node(&saved);
    }
    TextPage t;
    // The fixture has already restored this page from its own empty node, so this second restore
    // must replace the defaults set then.
    t.page->restore_from_node(&saved);
    EXPECT_EQ(t.page->bitsConfig.flags(), 1034u | PanPreviewAsc::BitWrap);
    EXPECT_EQ(t.page->panSearch[1]->comboPattern->get_string_items(),
              (std::vector<QString> {QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(t.page->panSearch[2]->color(), QColor(1, 2, 3));
    // This colour was not changed before saving, so it must come back as the panel's default and
    // not pick up another panel's.
    EXPECT_EQ(t.page->panSearch[0]->color(), QColor(Qt::green));
}

TEST(PanPreviewAsc, ReturnRunsTheSearchOfTheFocusedField)
{
    TextPage t;
    // Set before the field is focused, since Qt gives no keyboard focus to a widget that is
    // hidden.
    t.page->bitsConfig.set_flag(PanPreviewAsc::BitSearchLayer2, true, true, true);
    t.page->panSearch[1]->comboPattern->setEditText(QStringLiteral("needle"));
    t.host.activateWindow();
    QApplication::setActiveWindow(&t.host);
    t.page->panSearch[1]->comboPattern->setFocus();
    // The focus may lie on a widget inside the combo box, so the test asks for an ancestor.
    // focusWidget() is null until the window is active, which can take some turns of the event
    // loop.
    ASSERT_TRUE(orvtest::waitFor(
        [&] {
            return QApplication::focusWidget()
                && t.page->panSearch[1]->comboPattern->isAncestorOf(QApplication::focusWidget());
        },
        2000));
    t.page->on_enter();
    // Holds without a wait: the result reaches the page through the event loop, which has not run
    // since on_enter().
    EXPECT_TRUE(t.page->is_searching(1));
    ASSERT_TRUE(orvtest::waitFor([&] { return !t.page->is_searching(1); }));
    EXPECT_EQ(t.layer(1001).size(), 5u);
    // Panel 0 has no layer, so Return did not start its search as well.
    EXPECT_FALSE(t.hasLayer(1000));
}
