/*
 * Tests the marks a search leaves, the layers that hold them and the group that finds layers by
 * id. Helpers build a layer from start and end pairs and read it back as pairs, so a comparison
 * leaves out ids, colours and active flags. The layer tests cover stepping, merging and lookup,
 * and the group test follows its layers through adding, clearing and moving, with a listener
 * recording the ids added.
 */
#include <orv/XLineInfo.h>
#include <orv/XRamLayer.h>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <random>

using orv::find::XRam;
using orv::find::XRamLayer;
using orv::find::XRamLayerGroup;

namespace {

XRamLayer layerOf(std::initializer_list<std::pair<int, int>> marks, int id = 10)
{
    XRamLayer l;
    for (auto m : marks)
        l.add_mark(XRam(m.first, m.second, id));
    return l;
}

std::vector<std::pair<int, int>> pairs(const XRamLayer &l)
{
    std::vector<std::pair<int, int>> out;
    for (const XRam &m : l.arMarkRam)
        out.emplace_back(m.start, m.end);
    return out;
}

} // namespace

TEST(XRam, ValidityRangesAndTexts)
{
    EXPECT_FALSE(XRam().isValid());
    EXPECT_FALSE(XRam(0, 0).isValid());
    EXPECT_TRUE(XRam(0, 1).isValid());

    const XRam hit(10, 13);
    // len() is 13 - 10 = 3, while the printed len:4 counts both ends. The range check includes the
    // end as well, so 13 is in and 14 is out.
    EXPECT_EQ(hit.len(), 3);
    EXPECT_TRUE(hit.isInRange(13));
    EXPECT_FALSE(hit.isInRange(14));
    EXPECT_TRUE(hit.contains_range(10, 13));
    EXPECT_EQ(hit.toString(), QStringLiteral("{  id:10, start:10, end:13, len:4 }"));
    EXPECT_EQ(hit.asShortForm(), QStringLiteral("{ 10/13=4 }"));
    EXPECT_EQ(XRam(1, 5, 11).asShortForm(), QStringLiteral("{ NOT - 1/5=5 }"));
    EXPECT_EQ(XRam().asShortForm(), QStringLiteral("{}"));
    EXPECT_EQ(XRam().toString(), QStringLiteral("{ id:10, status NOT VALID }"));
    EXPECT_EQ(hit.color, 0xFF73D216u);

    // Equality looks at the range only.
    XRam other(10, 13, 50);
    other.color = 1;
    EXPECT_TRUE(hit.isEquals(other));
    EXPECT_FALSE(hit != other);

    // With both ends included the record covers 13 to 17, then 14 to 18, then 8 to 12, against 10
    // to 13 for the mark.
    orv::XLineInfo li;
    li.posMemory = 13;
    li.setLengths(4, 5);
    EXPECT_TRUE(hit.intersects(li)); // the mark's end touches the line's start
    li.posMemory = 14;
    EXPECT_FALSE(hit.intersects(li));
    li.posMemory = 8;
    EXPECT_TRUE(hit.intersects(li)); // the line's end lies within the mark
    EXPECT_FALSE(XRam().intersects(li));
}

TEST(XRamLayer, ActiveMarkSteps)
{
    XRamLayer l = layerOf({{0, 1}, {2, 3}, {4, 5}});
    l.move_active_mark_index(false); // nothing active: nothing happens
    EXPECT_EQ(l.active_mark_index(), -1);
    l.set_active_mark_index(1);
    l.move_active_mark_index(false);
    l.move_active_mark_index(false);
    EXPECT_EQ(l.active_mark_index(), 2); // no wrap-around forward
    // Three steps back from index 2 would lead to -1, but stepping stops at 0.
    for (int i = 0; i < 3; ++i)
        l.move_active_mark_index(true);
    EXPECT_EQ(l.active_mark_index(), 0);
    EXPECT_EQ(l.active_mark(), &l.arMarkRam[0]);

    // Setters never clear a flag; clear_active_mark clears only the first.
    l.set_active_mark_last();
    // Marks 0 and 2 are now both flagged, and the index reported is that of the first. Clearing it
    // uncovers 2.
    EXPECT_EQ(l.active_mark_index(), 0);
    l.clear_active_mark();
    EXPECT_EQ(l.active_mark_index(), 2);
    l.set_active_mark_index(5); // out of range: logged, nothing changes
    EXPECT_EQ(l.active_mark_index(), 2);

    XRamLayer empty;
    empty.set_active_mark_first();
    EXPECT_FALSE(empty.has_active_mark_index());
    EXPECT_EQ(empty.active_mark(), nullptr);
}

TEST(XRamLayer, MergeKeepsOrderAndSkipsHeldRanges)
{
    XRamLayer r = layerOf({{0, 3}, {5, 8}});
    XRamLayer h = layerOf({{5, 8}, {9, 10}, {9, 10}, {0, 3}});
    h.arMarkRam[0].id = 11; // differs only in id: still held
    r.merge_ramLayer(h);
    // Marks of the argument that are equal to each other are both appended.
    EXPECT_EQ(pairs(r), (std::vector<std::pair<int, int>> {{0, 3}, {5, 8}, {9, 10}, {9, 10}}));

    const auto before = pairs(r);
    r.merge_ramLayer(r);
    EXPECT_EQ(pairs(r), before);
    // Unlike the merge, which skips ranges already held, this doubles the marks. The argument is
    // the layer being extended, so the code must cope with a source that grows while it appends.
    r.add_ram_layer(r);
    EXPECT_EQ(r.size(), 2 * before.size());

    // Large merges give what the pairwise rule gives, in the same order.
    std::mt19937 rng(7);
    // Starts below 2000 and lengths of 1 to 3 allow 6000 ranges, so two layers of 3000 marks
    // overlap in many of them. The fixed seed makes a failure repeatable.
    XRamLayer big, other;
    for (int i = 0; i < 3000; ++i) {
        const int s = int(rng() % 2000);
        big.add_mark(XRam(s, s + int(rng() % 3) + 1));
        const int t = int(rng() % 2000);
        other.add_mark(XRam(t, t + int(rng() % 3) + 1));
    }
    std::vector<std::pair<int, int>> expected = pairs(big);
    // The search is bounded by the size before the merge. Marks appended on the way are not
    // compared, so equal marks of the argument all stay.
    const size_t held = expected.size();
    for (const XRam &m : other.arMarkRam) {
        bool found = false;
        for (size_t i = 0; i < held && !found; ++i)
            found = expected[i] == std::make_pair(m.start, m.end);
        if (!found)
            expected.emplace_back(m.start, m.end);
    }
    big.merge_ramLayer(other);
    EXPECT_EQ(pairs(big), expected);
}

TEST(XRamLayer, LookupsOrderAndCopies)
{
    XRamLayer l = layerOf({{0, 2}});
    l.add_mark(XRam(10, 20, 50));
    l.add_mark(XRam(3, 4, 10));
    l.add_mark(XRam(30, 40, 40));
    EXPECT_TRUE(l.contains_mark_paragraph());
    EXPECT_TRUE(l.contains_mark_line());
    EXPECT_EQ(l.get_mark_paragraph().start, 10);
    EXPECT_EQ(l.mark_by_category(40)->start, 30);
    EXPECT_EQ(l.mark_by_category(99), nullptr);
    EXPECT_EQ(l.index_mark_from_position(4), 2);
    EXPECT_EQ(l.mark_from_position(25), nullptr);
    // The argument is an id, not an index or a start. Of the two marks with id 10 the first, 0 to
    // 2, goes; the mark that starts at 10 stays and moves to the front.
    l.remove_mark(10);
    EXPECT_EQ(l.arMarkRam[0].start, 10); // the first id-10 mark went

    XRamLayer noParagraph = layerOf({{1, 2}});
    EXPECT_FALSE(noParagraph.get_mark_paragraph().isValid());

    XRamLayer ids;
    for (int id : {10, 50, 10, 40})
        ids.add_mark(XRam(1, 2, id));
    ids.adapt_layers_order();
    std::vector<int> order;
    for (const XRam &m : ids.arMarkRam)
        order.push_back(m.id);
    EXPECT_EQ(order, (std::vector<int> {50, 40, 10, 10}));

    XRamLayer empty;
    // A layer without marks does not keep a colour and answers with the default.
    empty.set_color_background(0x12345678);
    EXPECT_EQ(empty.color_background(), XRam::COLOR_BG_DEFAULT);
    l.set_color_background(0x12345678);
    EXPECT_EQ(l.color_background(), 0x12345678u);

    l.set_id_layer(7);
    l.set_binary_file(true);
    // The move takes the marks, but the source keeps its id and its binary flag.
    XRamLayer moved(std::move(l));
    EXPECT_EQ(moved.size(), 3u);
    EXPECT_TRUE(l.arMarkRam.empty());
    EXPECT_EQ(l.id_layer(), 7u);
    EXPECT_TRUE(l.is_binary_file());
    EXPECT_EQ(moved.toString(), QStringLiteral("id:7, size():3"));
}

TEST(XRamLayerGroup, LayersById)
{
    XRamLayerGroup group;
    std::vector<int> added;
    group.listenerLayerAdded += [&](int id) {
        added.push_back(id);
    };

    XRamLayer &seven = group.add_layer(7, false);
    seven.add_mark(XRam(1, 2));
    XRamLayer &again = group.add_layer(7, false);
    EXPECT_NE(&again, &group.layer_by_ID(7)); // the placeholder for a present id
    EXPECT_EQ(group.size(), 1u);
    EXPECT_EQ(group.layer_by_ID(7).size(), 1u);

    // Passing true puts the layer in front of 7. The ids recorded are 7 and 3, so the second call
    // for 7 reached no listener.
    group.add_layer(3, true);
    EXPECT_EQ(group.layers()[0].id_layer(), 3u);
    EXPECT_EQ(added, (std::vector<int> {7, 3}));
    EXPECT_TRUE(group.contains_layer(3));
    EXPECT_FALSE(group.contains_layer(99));
    EXPECT_TRUE(group.layer_by_ID(99).arMarkRam.empty());

    group.layer_by_ID(3).add_mark(XRam(5, 6));
    // An unknown id clears nothing, whereas -1 empties both layers but keeps them in the group.
    group.clear(99);
    EXPECT_EQ(group.layer_by_ID(3).size(), 1u);
    group.clear(-1);
    EXPECT_EQ(group.size(), 2u);
    EXPECT_EQ(group.layer_by_ID(3).size() + group.layer_by_ID(7).size(), 0u);

    XRamLayerGroup other(std::move(group));
    EXPECT_EQ(other.size(), 2u);
    EXPECT_EQ(group.size(), 0u);
    other.add_layer(9, true);
    EXPECT_EQ(added.back(), 9); // the callbacks moved along
}
