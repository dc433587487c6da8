// The text page's view options: the default bits, the menu, "Reset All", applying twice, and the
// information line about the character under the mouse.
#include "DetailsFixture.h"

#include <orv/PreviewAscii.h>
#include <orv/XAction.h>
#include <orv/XLineEdit.h>
#include <orv/XMenu.h>

#include <QAction>

#include <gtest/gtest.h>

#include <memory>

using orvFinder::PanPreviewAsc;
using orvtest::TextPage;

namespace {

// Counts the marks of one category, so a test can tell a missing mark (0) from a duplicated one (2
// or more).
int countMarks(const orv::find::XRamLayer &layer, int category)
{
    int n = 0;
    for (const orv::find::XRam &m : layer)
        n += m.id == category ? 1 : 0;
    return n;
}

// Finds a menu entry by its option bit instead of its text or position. Entries that are not an
// XAction fail the cast and are skipped. The result is null when no entry carries the bit; callers
// use it unchecked, so they must pass a bit that the menu lists.
QAction *actionFor(orv::XMenu &menu, unsigned bit)
{
    for (QAction *a : menu.actions())
        if (auto *x = qobject_cast<orv::XAction *>(a); x && x->ID() == int(bit))
            return a;
    return nullptr;
}

} // namespace

TEST(ViewOptions, TheDefaultBitsShowRulerNavigationAndTheFirstSearchRow)
{
    TextPage t;
    EXPECT_TRUE(t.page->preview.is_ruler());
    EXPECT_FALSE(t.page->preview.is_wrap());
    // isVisible() is true only while every ancestor is shown too, so these checks need the fixture
    // to have shown the page.
    EXPECT_TRUE(t.page->panelNavigation->isVisible());
    EXPECT_TRUE(t.page->panSearch[0]->isVisible());
    EXPECT_FALSE(t.page->panSearch[1]->isVisible());
    EXPECT_FALSE(t.page->panSearch[2]->isVisible());
    // No mouse option is on by default, so there is nothing to mark under the mouse.
    EXPECT_EQ(t.page->textView->renderer.layerMouseOver.size(), 0u);
    EXPECT_FALSE(t.page->lineEditInfo->isVisible());
}

TEST(ViewOptions, TheMenuListsTheRowsInItsOrderAndResetAllClearsEverything)
{
    TextPage t;
    // The caller owns the returned menu. It is declared after the page, so it is destroyed before
    // the page its entries act on.
    std::unique_ptr<orv::XMenu> menu(t.page->create_sub_menu_filter());
    QStringList texts;
    // Separators become "-", so the joined string pins down where the groups end as well as the
    // order of the entries.
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts.join(QLatin1Char('|')),
              QStringLiteral("Ruler|Wrap|Navigation|-|1.Search Layer|2.Search Layer|"
                             "Mouse over Character|Mouse over Character-INFO|Mouse over Word|"
                             "Mouse over Line|Mouse over Sentence|Mouse over Paragraph|-|"
                             "Reset All"));
    // The check marks mirror the page's bits at the time the menu is created: ruler on, wrap off.
    EXPECT_TRUE(actionFor(*menu, PanPreviewAsc::BitRuler)->isChecked());
    EXPECT_FALSE(actionFor(*menu, PanPreviewAsc::BitWrap)->isChecked());
    EXPECT_EQ(actionFor(*menu, PanPreviewAsc::BitMouseCharInfo)->toolTip(),
              QStringLiteral("Together with Mouse over Character"));

    // Entries act 200 ms after their trigger.
    actionFor(*menu, PanPreviewAsc::BitMouseWord)->trigger();
    // Polls the bit itself rather than sleeping for a fixed time; 3000 ms is just the upper limit.
    ASSERT_TRUE(orvtest::waitFor(
        [&] { return t.page->bitsConfig.isFlag(PanPreviewAsc::BitMouseWord); }, 3000));
    // 30 is the category of the word mark: setting that one bit adds a single mark of it.
    EXPECT_EQ(countMarks(t.page->textView->renderer.layerMouseOver, 30), 1);

    // "Reset All" is the last entry. It clears the bits to 0 and does not go back to the defaults,
    // so the ruler, the navigation and the first search row, which start visible, must disappear
    // as well.
    menu->actions().last()->trigger();
    ASSERT_TRUE(orvtest::waitFor([&] { return t.page->bitsConfig.flags() == 0; }, 3000));
    EXPECT_FALSE(t.page->panelNavigation->isVisible());
    EXPECT_FALSE(t.page->panSearch[0]->isVisible());
    EXPECT_FALSE(t.page->panSearch[1]->isVisible());
    EXPECT_FALSE(t.page->preview.is_ruler());
    EXPECT_FALSE(t.page->preview.is_wrap());
    EXPECT_EQ(t.page->textView->renderer.layerMouseOver.size(), 0u);
}

TEST(ViewOptions, BitsApplyOncePerChange)
{
    TextPage t;
    int applied = 0;
    // Counts how often a change is announced, however many bits the change covers.
    t.page->bitsConfig.guiThreadListeners += [&](orv::AtomicBits &) {
        ++applied;
    };
    // Five bits in one mask: a single set_flag call changes them together and must give one
    // notification, not five.
    const unsigned all = PanPreviewAsc::BitMouseChar | PanPreviewAsc::BitMouseWord
        | PanPreviewAsc::BitMouseLine | PanPreviewAsc::BitMouseSentence
        | PanPreviewAsc::BitMouseParagraph;
    t.page->bitsConfig.set_flag(all, true, true, true);
    EXPECT_EQ(applied, 1);
    // Already set: no change event.
    t.page->bitsConfig.set_flag(PanPreviewAsc::BitMouseWord, true, true, true);
    EXPECT_EQ(applied, 1);
    // Applying again neither duplicates nor removes marks.
    t.page->apply_bits_config();
    t.page->apply_bits_config();
    const orv::find::XRamLayer &layer = t.page->textView->renderer.layerMouseOver;
    // Five marks in total and one in each of the five categories below leave no room for a mark of
    // another category.
    EXPECT_EQ(layer.size(), 5u);
    for (int category : {20, 30, 40, 45, 50})
        EXPECT_EQ(countMarks(layer, category), 1) << category;
    // Sorted by category, largest first.
    EXPECT_EQ(layer.arMarkRam.front().id, 50);
    EXPECT_EQ(layer.arMarkRam.back().id, 20);
}

TEST(ViewOptions, TheInformationLineDescribesTheCharacterUnderTheMouse)
{
    // 1234 bytes, then the letter with the UTF-8 bytes C3 A4.
    QByteArray text(1234, 'a');
    text += "\xC3\xA4 end\n";
    TextPage t(text);
    orv::viewText::MouseOverMark mark;
    // The range counts bytes and its end is exclusive: 1234 to 1236 covers C3 at 1234 and A4 at
    // 1235. The last value is the category of the character mark.
    mark.markChar = orv::find::XRam(1234, 1236, 20);

    // Without the character mark the line shows but stays empty.
    t.page->bitsConfig.set_flag(PanPreviewAsc::BitMouseCharInfo, true, true, true);
    EXPECT_TRUE(t.page->lineEditInfo->isVisible());
    t.page->on_mouse_over(mark);
    // Absence cannot be polled for, so the event loop runs for a moment to give an unwanted update
    // time to arrive.
    orvtest::spin(20);
    EXPECT_TRUE(t.page->lineEditInfo->text().isEmpty());

    t.page->bitsConfig.set_flag(PanPreviewAsc::BitMouseChar, true, true, true);
    t.page->on_mouse_over(mark);
    EXPECT_TRUE(orvtest::waitFor([&] { return !t.page->lineEditInfo->text().isEmpty(); }, 2000));
    // The expected line holds the letter, its UTF-8 bytes in hex, its code point as an HTML entity
    // (U+00E4 is 14 * 16 + 4 = 228) and the byte offset 1234 with a dot between the thousands.
    EXPECT_EQ(t.page->lineEditInfo->text(),
              QString::fromUtf8("\xC3\xA4  C3 A4   &#228; byte-pos:1.234"));
    // The same mouse move must also place the character mark in the rendered layer, with the range
    // unchanged.
    const orv::find::XRam *shown = t.page->textView->renderer.layerMouseOver.mark_by_category(20);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->start, 1234);
    EXPECT_EQ(shown->end, 1236);

    // A range that is not one character leaves the line as it is.
    mark.markChar = orv::find::XRam(0, 3, 20);
    // Bytes 0 to 3 are three letters "a", so there is no single character to describe and the
    // earlier text must survive.
    t.page->on_mouse_over(mark);
    orvtest::spin(20);
    EXPECT_EQ(t.page->lineEditInfo->text(),
              QString::fromUtf8("\xC3\xA4  C3 A4   &#228; byte-pos:1.234"));
}
