/*
 * Pins down the binary form of a tree and how reading copes with damaged input. Small trees are
 * compared with bytes written out by hand, larger ones are written, read and written again, and
 * the two byte forms must match. For bad input the read must return false, keep the entries that
 * were complete and log one line about it. The log can be checked only after the logger has
 * stopped, so the case that counts lines marks its reads in the log and evaluates them at the end.
 */
#include "BlockingWatch.h"
#include "LogRecorder.h"
#include "XTreeTestSupport.h"

#include <orv/Logger.h>

#include <QStringList>

#include <gtest/gtest.h>

using orv::XDataStream;
using orv::XTree;
using orv::XTreeArray;
using xtreetest::hex;

namespace {

// Stands before the tree stream in the device form: an 8-byte length and the type name. A
// different name makes the read fail, as the row "not a device form" checks.
const char *const deviceHead = "00 00 00 00 00 00 00 05 58 54 72 65 65";

QByteArray device(const char *treeStream)
{
    return hex(deviceHead) + hex(treeStream);
}

TEST(XTreeStream, WorkedExamples)
{
    EXPECT_EQ(xtreetest::deviceBytes(XTree()), device("00 00 00 00"));

    // The layout by example: a 4-byte entry count, then for an entry the key with an 8-byte
    // length, a category byte, the type name with a 1-byte length, and the payload. A single int
    // is written high byte first, so 5 ends in 05.
    XTree a;
    a.set<int>(QStringLiteral("a"), 5);
    EXPECT_EQ(
        xtreetest::streamBytes(a),
        hex("00 00 00 01 . 00 00 00 00 00 00 00 01 61 . 01 . 05 69 6E 74 33 32 . 00 00 00 05"));

    // The payload of a subtree is a tree stream of its own, beginning with an entry count but
    // without the device head.
    XTree inner;
    inner.setString(QStringLiteral("s"), QStringLiteral("hi"));
    XTree t;
    t.moveTree(QStringLiteral("t"), std::move(inner));
    EXPECT_EQ(xtreetest::streamBytes(t),
              hex("00 00 00 01 . 00 00 00 00 00 00 00 01 74 . 02 . 05 58 54 72 65 65 . 00 00 00 01"
                  " . 00 00 00 00 00 00 00 01 73 . 01 . 07 51 53 74 72 69 6E 67"
                  " . 00 00 00 00 00 00 00 02 68 69"));

    // The payload of an array is the element type, an 8-byte count and the elements. These are
    // copied from memory, so 1 comes out as 01 00 00 00 on a little-endian machine, unlike the
    // single int above.
    XTree v;
    XTreeArray ints;
    ints.createArray<int>(2);
    static_cast<int *>(ints.getArray())[0] = 1;
    static_cast<int *>(ints.getArray())[1] = 2;
    v.setArray(QStringLiteral("v"), std::move(ints));
    EXPECT_EQ(xtreetest::streamBytes(v),
              hex("00 00 00 01 . 00 00 00 00 00 00 00 01 76 . 03"
                  " . 0A 58 54 72 65 65 41 72 72 61 79"
                  " . 00 00 00 0A 00 69 00 6E 00 74 00 33 00 32 . 00 00 00 00 00 00 00 02"
                  " . 01 00 00 00 02 00 00 00"));
}

TEST(XTreeStream, KeysInOrderAndNestedRoundTrip)
{
    XTree t;
    t.set<int>(QStringLiteral("b"), 2);
    t.set<int>(QStringLiteral("a"), 1);
    t.set<int>(QStringLiteral("B"), 3);
    const QByteArray s = xtreetest::streamBytes(t);
    // Entries are written by key, not in the order they were set. Upper case comes first, so B
    // follows right after the 4-byte count and its own 8-byte length.
    EXPECT_EQ(s.indexOf('B'), 4 + 8);
    EXPECT_LT(s.indexOf('a'), s.indexOf('b'));

    XTree sub;
    sub.set<double>(QStringLiteral("x"), 0.5);
    XTreeArray trees;
    trees.createArray<XTree>(3);
    trees.tree_pointers()[2]->setString(QStringLiteral("name"), QStringLiteral("third"));
    sub.setArray(QStringLiteral("list"), std::move(trees));
    t.moveTree(QStringLiteral("sub"), std::move(sub));
    XTree back;
    ASSERT_TRUE(xtreetest::readDevice(back, xtreetest::deviceBytes(t)));
    EXPECT_EQ(xtreetest::deviceBytes(back), xtreetest::deviceBytes(t));
    const XTree *s2 = back.getTree(QStringLiteral("sub"));
    ASSERT_NE(s2, nullptr);
    // Reading also has to connect children to their parents, down to array elements, or the path
    // checked last could not be built.
    EXPECT_EQ(s2->parent(), &back);
    const auto list = s2->get_tree_array(QStringLiteral("list")).tree_pointers();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]->get<QString>(QStringLiteral("name"), QString()), "third");
    EXPECT_EQ(list[2]->path(), "/sub/list/2");
}

// The bookmark paths a tree holds, in order.
QStringList bookmarkPaths(const XTree &t)
{
    QStringList paths;
    for (const XTree *b : t.get_tree_array(QStringLiteral("bookmarks")).tree_pointers())
        if (b->containsKey(QStringLiteral("path")))
            paths << b->get<QString>(QStringLiteral("path"), QString());
    return paths;
}

TEST(XTreeStream, CutDataFailsWithOneLineAndKeepsWhatWasRead)
{
    // The texts "cut read" and "cut done" frame a damaged read in the log, so that the lines in
    // between can be counted at the end.
    orvtest::LogRecorder *rec = orvtest::startRecording();

    // The entry count says 2, the data ends after the first entry.
    XTree two;
    orv::Logger::logFormatted<orv::INFO>("cut read");
    const orvtest::BlockingWatch watch;
    EXPECT_FALSE(xtreetest::readDevice(
        two,
        device("00 00 00 02 . 00 00 00 00 00 00 00 01 61 . 01 . 05 69 6E 74 33 32 . 00 00 00 "
               "05")));
    EXPECT_EQ(watch.here(), 0u); // no pause on damage
    EXPECT_EQ(two.countChildren(), 1u);
    EXPECT_EQ(two.get<int>(QStringLiteral("a"), 0), 5);
    orv::Logger::logFormatted<orv::INFO>("cut done");

    XTree t;
    XTreeArray items;
    items.createArray<XTree>(2);
    items.tree_pointers()[0]->setString(QStringLiteral("path"), QStringLiteral("/home"));
    items.tree_pointers()[0]->setString(QStringLiteral("title"), QStringLiteral("Home"));
    items.tree_pointers()[1]->setString(QStringLiteral("path"), QStringLiteral("/tmp"));
    items.tree_pointers()[1]->set<QSize>(QStringLiteral("size"), QSize(3, 4));
    t.setArray(QStringLiteral("bookmarks"), std::move(items));
    // bookmarks has to be in the tree by now, as a link to a missing path is not stored.
    t.setLink(QStringLiteral("link"), QStringLiteral("/bookmarks/0"));
    XTreeArray names;
    names.createArray<QString>(1);
    t.setArray(QStringLiteral("names"), std::move(names));
    const QByteArray whole = xtreetest::deviceBytes(t);
    // The size of one entry is the stream of a tree holding just that entry, less the 4-byte
    // count. Here 8+5 for the key, 1 for the category, 1+7 for the type and 8+9 for the text make
    // 39.
    XTree last;
    last.setString(QStringLiteral("title"), QStringLiteral("Bookmarks"));
    const int lastEntry = xtreetest::streamBytes(last).size() - 4;
    const QByteArray allButLast = xtreetest::deviceBytes(t);
    // title sorts after bookmarks, link and names, so it is written last and can be cut off as one
    // block.
    t.setString(QStringLiteral("title"), QStringLiteral("Bookmarks"));
    const QByteArray withLast = xtreetest::deviceBytes(t);
    // withLast differs from whole in its entry count and its last entry only.
    QByteArray cutBeforeLast = withLast.left(withLast.size() - lastEntry);

    int pathsBefore = 0;
    // Tries every cut, from no data at all to just the last byte missing.
    for (int n = 0; n < withLast.size(); ++n) {
        SCOPED_TRACE(n);
        XTree back;
        // This entry shows that a failed read also drops what the tree held before.
        back.set<int>(QStringLiteral("old"), 1);
        orv::Logger::logFormatted<orv::INFO>("cut read");
        EXPECT_FALSE(xtreetest::readDevice(back, withLast.left(n)));
        orv::Logger::logFormatted<orv::INFO>("cut done");
        EXPECT_FALSE(back.containsKey(QStringLiteral("old")));
        // What was kept is a whole tree that reads back as it is.
        XTree again;
        EXPECT_TRUE(xtreetest::readDevice(again, xtreetest::deviceBytes(back)));
        EXPECT_EQ(xtreetest::deviceBytes(again), xtreetest::deviceBytes(back));
        // Bookmarks come back in order, and a longer cut never keeps fewer.
        const QStringList paths = bookmarkPaths(back);
        EXPECT_EQ(paths, QStringList({"/home", "/tmp"}).mid(0, paths.size()));
        EXPECT_GE(paths.size(), pathsBefore);
        pathsBefore = int(paths.size());
    }
    EXPECT_EQ(pathsBefore, 2);
    XTree back;
    EXPECT_FALSE(xtreetest::readDevice(back, cutBeforeLast));
    // The kept tree writes the number of entries it has, not the number the cut stream claimed, so
    // it equals the form written before title was added.
    EXPECT_EQ(xtreetest::deviceBytes(back), allButLast);
    EXPECT_TRUE(xtreetest::readDevice(back, withLast));
    EXPECT_EQ(xtreetest::deviceBytes(back), withLast);

    // Each damaged read said so in exactly one line.
    orv::Logger::quit();
    // lines is -1 outside a framed read and counts up from 0 inside one, so whatever the re-reads
    // after "cut done" log is ignored.
    int lines = -1, reads = 0;
    for (const orvtest::LogRecorder::Line &l : rec->lines) {
        if (l.text == QStringLiteral("cut read")) {
            lines = 0;
        } else if (l.text == QStringLiteral("cut done")) {
            EXPECT_EQ(lines, 1) << "read " << reads;
            lines = -1;
            ++reads;
        } else if (lines >= 0) {
            ++lines;
        }
    }
    // One read for each cut length plus the first one into two; the read of cutBeforeLast is not
    // framed.
    EXPECT_EQ(reads, withLast.size() + 1);
}

TEST(XTreeStream, HostileCountsAndTypes)
{
    struct Row
    {
        const char *name;
        QByteArray bytes;
    };
    // Several rows claim sizes that are negative or far beyond the bytes that follow. The huge raw
    // array asks for 0x0fffffffffffffff elements of 4 bytes with two bytes left, so a count cannot
    // be used to reserve memory before it is compared with the data.
    const Row rows[] = {
        {"entry count far beyond the data", device("7f ff ff ff 00")},
        {"negative entry count", device("ff ff ff ff")},
        {"unknown type", device("00 00 00 01 00 00 00 00 00 00 00 01 61 01 04 63 68 61 72 00")},
        {"empty type name", device("00 00 00 01 00 00 00 00 00 00 00 01 61 01 00")},
        {"huge raw array",
         device("00 00 00 01 00 00 00 00 00 00 00 01 76 03 0a 58 54 72 65 65 41 72 72 61 79"
                " 00 00 00 0A 00 69 00 6E 00 74 00 33 00 32 . 0f ff ff ff ff ff ff ff 01 02")},
        {"negative array count",
         device("00 00 00 01 00 00 00 00 00 00 00 01 76 03 0a 58 54 72 65 65 41 72 72 61 79"
                " 00 00 00 0A 00 69 00 6E 00 74 00 33 00 32 . ff ff ff ff ff ff ff fe")},
        {"huge tree array",
         device("00 00 00 01 00 00 00 00 00 00 00 01 76 03 0a 58 54 72 65 65 41 72 72 61 79"
                " 00 00 00 0a 00 58 00 54 00 72 00 65 00 65 . 00 00 00 00 ff ff ff ff")},
        {"huge element type name",
         device("00 00 00 01 00 00 00 00 00 00 00 01 76 03 0a 58 54 72 65 65 41 72 72 61 79"
                " 7f ff ff fe 00 69")},
        {"array without element type",
         device("00 00 00 01 00 00 00 00 00 00 00 01 76 03 0a 58 54 72 65 65 41 72 72 61 79"
                " 00 00 00 00 00 00 00 00 00 00 00 00")},
        {"not a device form", hex("00 00 00 00 00 00 00 05 58 4E 6F 64 65 00 00 00 00")},
        {"nothing", QByteArray()},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        XTree t;
        EXPECT_FALSE(xtreetest::readDevice(t, r.bytes));
        // The damage lies in the first entry or before it, so there is no complete entry to keep.
        EXPECT_TRUE(t.isEmpty());
    }
}

TEST(XTreeStream, DeepNestingIsRefused)
{
    // 100,000 trees nested in each other: one entry "t" holding the next tree.
    QByteArray level = hex("00 00 00 01 00 00 00 00 00 00 00 01 74 02 05 58 54 72 65 65");
    // A level stops after the type name because its payload is the next level, beginning with that
    // one's entry count. The four zero bytes at the end are the innermost, empty tree. With 20
    // bytes a level this makes about 2 MB.
    QByteArray bytes = hex(deviceHead);
    for (int i = 0; i < 100000; ++i)
        bytes += level;
    bytes += hex("00 00 00 00");
    XTree t;
    EXPECT_FALSE(xtreetest::readDevice(t, bytes));
    EXPECT_TRUE(t.isEmpty());

    // Nesting within the limit reads.
    QByteArray ok = hex(deviceHead);
    // Adds MAX_DEPTH - 1 levels, since the outermost tree counts too: with a limit of 4 there
    // would be 3 levels, and the empty tree at the end would be the fourth.
    for (unsigned i = 0; i + 1 < XDataStream::MAX_DEPTH; ++i)
        ok += level;
    ok += hex("00 00 00 00");
    EXPECT_TRUE(xtreetest::readDevice(t, ok));
}

TEST(XTreeStream, CategoryAsTheStreamSays)
{
    // Category 2 (tree) on an int32 value: the int32 handler reads it, nothing treats it as a tree.
    XTree t;
    ASSERT_TRUE(xtreetest::readDevice(
        t, device("00 00 00 01 00 00 00 00 00 00 00 01 61 02 05 69 6E 74 33 32 00 00 00 05")));
    const orv::XVal &v = t.getVal(QStringLiteral("a"));
    EXPECT_EQ(v.getCategory(), orv::TREE);
    EXPECT_EQ(v.getType(), "int32");
    EXPECT_EQ(t.getTree(QStringLiteral("a")), nullptr);
    EXPECT_EQ(t.get<int>(QStringLiteral("a"), 0), 0); // a tree value reads as the default
}

TEST(XTreeStream, LinkWithAnotherCategoryWritesWhole)
{
    // A link stored under category 2 is still written as a link, so the stream stays readable.
    XTree t;
    ASSERT_TRUE(xtreetest::readDevice(
        t,
        device("00 00 00 02 . 00 00 00 00 00 00 00 01 6c 02 05 58 4c 69 6e 6b"
               " 00 00 00 00 00 00 00 02 2f 74 . 00 00 00 00 00 00 00 01 74 02 05 58 54 72 65 65"
               " 00 00 00 00")));
    // l comes before its target t in the stream, so the link can be resolved only after the later
    // entry has been read.
    const orv::XLink *link = t.getPointer<orv::XLink>(QStringLiteral("l"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->object(), t.getTree(QStringLiteral("t")));
    // Two writes are compared, not a write with the input, so the test leaves open which category
    // byte the link gets.
    const QByteArray first = xtreetest::deviceBytes(t);
    XTree again;
    ASSERT_TRUE(xtreetest::readDevice(again, first));
    EXPECT_EQ(xtreetest::deviceBytes(again), first);
}

TEST(XTreeStream, UnwritableValuesAreLeftOut)
{
    XTree t;
    t.set<int>(QStringLiteral("a"), 1);
    t.getVal(QStringLiteral("empty")); // an entry without payload
    XTreeArray untyped;
    t.setArray(QStringLiteral("untyped"), std::move(untyped));
    XTree back;
    ASSERT_TRUE(xtreetest::readDevice(back, xtreetest::deviceBytes(t)));
    // The written entry count has to leave the other two out as well; a count of 3 with one entry
    // behind it would make the read fail.
    EXPECT_EQ(back.countChildren(), 1u);
    EXPECT_EQ(back.get<int>(QStringLiteral("a"), 0), 1);
}

} // namespace
