// One search row: its history, its colour and history in the node, the filter it shows, and the
// "Delete History" entry.
#include "gui/details/PanelSearch.h"

#include <orv/XButton.h>
#include <orv/XColorLabel.h>
#include <orv/XComboBox.h>
#include <orv/XContentFilter.h>
#include <orv/XLabel.h>
#include <orv/XNode.h>
#include <orv/XTypedComboBox.h>

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

using orvFinder::PanelSearch;

namespace {

// Holds one search row for the cases below, which feed it history, a node, a filter or hits and
// read the outcome back from the row's own widgets. The constructor calls build() with the row
// number, so the panel is built before a test touches it; that number also decides the default
// colour.
struct Row
{
    explicit Row(unsigned n) { panel.build(n); }
    PanelSearch panel;
};

} // namespace

TEST(PanelSearch, HistoryHoldsEachExactTextOnce)
{
    Row r(0);
    r.panel.add_history(QStringLiteral("abc"));
    r.panel.add_history(QStringLiteral("abc"));
    // An empty text must add no entry, so the count stays 1 after three calls.
    r.panel.add_history(QString());
    EXPECT_EQ(r.panel.comboPattern->count(), 1);
    r.panel.add_history(QStringLiteral("ABC"));
    EXPECT_EQ(r.panel.comboPattern->get_string_items(),
              (std::vector<QString> {QStringLiteral("abc"), QStringLiteral("ABC")}));
    EXPECT_EQ(r.panel.toString(), QStringLiteral("pan#0"));
}

TEST(PanelSearch, DefaultColoursAndTheNodesColourAndHistory)
{
    EXPECT_EQ(Row(0).panel.color(), QColor(Qt::green));
    EXPECT_EQ(Row(1).panel.color(), QColor(Qt::yellow));
    EXPECT_EQ(Row(2).panel.color(), QColor(Qt::cyan));

    // A node without "color" keeps the default.
    Row plain(0);
    orv::XNode empty;
    plain.panel.restore_from_node(&empty);
    EXPECT_EQ(plain.panel.color(), QColor(Qt::green));

    orv::XNode red;
    // The node keeps the colour as one number in ARGB form, alpha in the top byte: opaque red is
    // 0xFFFF0000.
    red.setULong(QStringLiteral("color"), QColor(Qt::red).rgba());
    plain.panel.restore_from_node(&red);
    EXPECT_EQ(plain.panel.color(), QColor(Qt::red));

    Row a(1);
    a.panel.add_history(QStringLiteral("z"));
    a.panel.add_history(QStringLiteral("a b"));
    // An alpha of 40 instead of 255 makes the comparison at the end fail if saving or restoring
    // drops the transparency.
    a.panel.colorLabel->setCol(QColor(10, 20, 30, 40));
    orv::XNode node;
    a.panel.save_to_node(&node);
    Row b(1);
    // Restoring has to replace the history, not extend it: this entry must be gone afterwards, and
    // the saved ones must keep their order.
    b.panel.add_history(QStringLiteral("old"));
    b.panel.restore_from_node(&node);
    EXPECT_EQ(b.panel.comboPattern->get_string_items(),
              (std::vector<QString> {QStringLiteral("z"), QStringLiteral("a b")}));
    EXPECT_EQ(b.panel.color(), QColor(10, 20, 30, 40));
}

TEST(PanelSearch, ShowsTheFilterAndKeepsTheScopeForAnUnknownOne)
{
    Row r(0);
    orv::find::XContentFilter filter;
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("x.y"), true));
    filter.scope = orv::find::XContentFilter::Sentence;
    r.panel.set_content_filter(filter);
    EXPECT_EQ(r.panel.comboPattern->currentText(), QStringLiteral("x.y"));
    EXPECT_EQ(r.panel.comboScope->currentText(), QStringLiteral("Sentence"));
    EXPECT_TRUE(r.panel.buttonRegEx->isChecked());

    // 7 matches no entry of the scope box, so the earlier choice stays; the rest of the filter is
    // still applied, which the unchecked button shows.
    filter.scope = orv::find::XContentFilter::Scope(7);
    filter.flagRegEx = false;
    r.panel.set_content_filter(filter);
    EXPECT_EQ(r.panel.comboScope->currentText(), QStringLiteral("Sentence"));
    EXPECT_FALSE(r.panel.buttonRegEx->isChecked());

    r.panel.set_hits(1234567);
    EXPECT_EQ(r.panel.labelHits->text(), QStringLiteral("1.234.567"));

    // A layer at the mark cap: the file has at least that many hits.
    orv::find::XRamLayer layer;
    // The marks run 0 to 2, 4 to 6 and so on, with a gap between neighbours, so each one stands
    // for a separate hit.
    for (quint32 i = 0; i < orv::find::XContentFilter::maxMarksPerFile; ++i)
        layer.add_mark(orv::find::XRam(qint32(i * 4), qint32(i * 4 + 2)));
    r.panel.set_hits(layer);
    EXPECT_EQ(r.panel.labelHits->text(), QStringLiteral("100.000+"));
    // One mark below the cap the number is exact again, so the plus sign has to go.
    layer.arMarkRam.pop_back();
    r.panel.set_hits(layer);
    EXPECT_EQ(r.panel.labelHits->text(), QStringLiteral("99.999"));
}

TEST(PanelSearch, DeleteHistoryEmptiesTheField)
{
    Row r(0);
    r.panel.add_history(QStringLiteral("a"));
    r.panel.add_history(QStringLiteral("b"));
    // The caller owns the returned menu. Declared after the row, it is destroyed before the panel.
    std::unique_ptr<QMenu> menu(r.panel.create_history_menu());
    QAction *remove = menu->actions().last();
    EXPECT_EQ(remove->text(), QStringLiteral("Delete History"));
    // No event loop runs here, so the history must be gone by the time trigger() returns.
    remove->trigger();
    EXPECT_EQ(r.panel.comboPattern->count(), 0);
}
