// Cases that read log lines start the logger; CTest runs every case in a process of its own.

#include "LogRecorder.h"
#include "XTreeTestSupport.h"

#include <orv/Logger.h>
#include <orv/XStringStream.h>

#include <gtest/gtest.h>

using orv::XLink;
using orv::XTree;
using orv::XTreeArray;
using xtreetest::types;

namespace {

// The texts and indents of the DEBUG lines logged, once the logger has stopped.
std::vector<std::pair<unsigned, QString>> debugLines(const orvtest::LogRecorder &r)
{
    // The level is compared with the low 16 bits of word, so the bits above them do not disturb
    // the filter.
    std::vector<std::pair<unsigned, QString>> out;
    for (const auto &l : r.lines)
        if ((l.word & 0xFFFF) == orv::DEBUG)
            out.emplace_back(l.space, l.text);
    return out;
}

// One plain value and one empty subtree, which the texts treat differently: the value is printed
// in the heading, the subtree is counted or gets a line of its own.
XTree sample()
{
    XTree t;
    t.set<int>(QStringLiteral("a"), 5);
    t.moveTree(QStringLiteral("t"), XTree());
    return t;
}

TEST(XTreeText, OneLineTexts)
{
    const XTree t = sample();
    // Subtrees are only counted here, plain values follow in braces, and a tree without either
    // shows just its type name.
    EXPECT_EQ(t.toString(types()), "XTree(SubTrees:1), {a:int32, 5}");
    EXPECT_EQ(t.toStringExtended(types()), "{a: 'int32, 5'} {t: 'XTree'} ");
    EXPECT_EQ(XTree().toString(types()), "XTree");
    XTree two;
    two.moveTree(QStringLiteral("x"), XTree());
    two.moveTree(QStringLiteral("y"), XTree());
    EXPECT_EQ(two.toString(types()), "XTree(SubTrees:2)");
    XTreeArray floats;
    floats.createArray<float>(3);
    EXPECT_EQ(floats.toString(types()), "XTreeArray<float>, category:SIMPLE, elements:3");
    EXPECT_EQ(floats.toStringExtended(types()), "float [3]");
    orv::XVal none;
    EXPECT_EQ(none.toString(), "pVal == nullptr");
}

TEST(XTreeText, ArrayTextsOfTheRegistry)
{
    XTreeArray ints;
    ints.createArray<int>(12);
    for (int i = 0; i < 12; ++i)
        static_cast<int *>(ints.getArray())[i] = i + 1;
    // A long array shows its first and last five elements: of 1 to 12, the 6 and the 7 are left
    // out. Three elements are printed in full.
    EXPECT_EQ(types().toString(ints), "1 2 3 4 5 ...8 9 10 11 12 ");
    EXPECT_TRUE(types().arrayAsString(ints).startsWith("int32 [12] {1 2 3"));
    XTreeArray three;
    three.createArray<int>(3);
    static_cast<int *>(three.getArray())[2] = -4;
    EXPECT_EQ(types().toString(three), "0 0 -4 ");
    XTreeArray none;
    none.createArray<int>(0);
    EXPECT_EQ(types().toString(none), "");
    XTreeArray texts;
    texts.createArray<QString>(2);
    // An empty text does not mean an empty array: for these element types there is no short form,
    // although two elements are there.
    EXPECT_EQ(types().toString(texts), "");
    XTreeArray big;
    big.createArray<unsigned long long>(2);
    EXPECT_EQ(types().toString(big), "");
    XTreeArray links;
    links.createArray<XLink>(1);
    EXPECT_EQ(types().arrayAsString(links), "");
}

TEST(XTreeText, ToStreamWritesLinesWithoutLinks)
{
    XTree t = sample();
    // sample() already holds t, so the link is stored; it still gets no line in the expected text.
    t.setLink(QStringLiteral("l"), QStringLiteral("/t"));
    XTreeArray links;
    links.createArray<XLink>(2);
    t.setArray(QStringLiteral("ls"), std::move(links));
    XTreeArray ints;
    ints.createArray<int>(2);
    t.setArray(QStringLiteral("v"), std::move(ints));
    orv::XStringStream out;
    // l is missing from the result, and ls has a heading but no elements. Children are indented by
    // 4 blanks, and v shows zeros because nothing was written to its elements after createArray().
    t.toStream(out, types(), 0, QStringLiteral("root"), false, -1);
    EXPECT_EQ(out.toString(),
              "root + XTree{a:int32, 5}\n"
              "    t + XTree\n"
              "    ls [2] XLinks =>>>\n"
              "    v: int32 [2], 0 0 \n");
}

TEST(XTreeText, ShowFollowsLinksButNotInCircles)
{
    orvtest::LogRecorder *rec = orvtest::startRecording();
    XTree t = sample();
    XTree *sub = t.getTree(QStringLiteral("t"));
    sub->setLink(QStringLiteral("up"), &t); // a link back to the root
    // Together with up this closes a circle from the root over l and t back to the root, which
    // would never end if links were followed without a stop.
    t.setLink(QStringLiteral("l"), sub);
    XTreeArray trees;
    trees.createArray<XTree>(4);
    t.setArray(QStringLiteral("arr"), std::move(trees));
    t.set_parent_recursive();
    t.show(types(), 0, QStringLiteral("root"), false, -1);
    // The lines may be read only after the logger has stopped, as debugLines() expects.
    orv::Logger::quit();
    const auto lines = debugLines(*rec);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), std::make_pair(0u, QString("root + XTree{a:int32, 5}")));
    int rootHeadings = 0;
    bool sawLinked = false, sawElement = false;
    for (const auto &[indent, text] : lines) {
        // Adds 1 for a line with the root's heading, so a second visit through up would make it 2.
        rootHeadings += text.contains(QStringLiteral("XTree{a:int32, 5}"));
        sawLinked |= text == QStringLiteral("l -> XTree") && indent == 4;
        // The array's own line is at indent 4 like other children, its elements one step deeper at
        // 8; index 3 is the last of the four.
        sawElement |= text == QStringLiteral("[003] + XTree") && indent == 8;
    }
    EXPECT_EQ(rootHeadings, 1);
    EXPECT_TRUE(sawLinked);
    EXPECT_TRUE(sawElement);
    EXPECT_LT(lines.size(), 20u);
}

TEST(XTreeText, EmptyTreeShowsOneLine)
{
    orvtest::LogRecorder *rec = orvtest::startRecording();
    XTree().show(types(), 0, QString(), false, -1);
    XTreeArray ints;
    ints.createArray<int>(2);
    static_cast<int *>(ints.getArray())[1] = 2;
    ints.showExtended(4, QStringLiteral("v"), types());
    orv::Logger::quit();
    const auto lines = debugLines(*rec);
    ASSERT_EQ(lines.size(), 2u);
    // With an empty name the line begins at the plus sign.
    EXPECT_EQ(lines[0].second, "+ XTree");
    EXPECT_EQ(lines[1], std::make_pair(4u, QString("v: int32 [2], 0 2 ")));
}

} // namespace
