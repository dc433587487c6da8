/*
 * Checks the bounded undo stack and, above all, who owns its snapshots. The helpers build steps
 * around counted nodes, and the fixture demands a count of zero after each test, so a leak shows
 * up as a failure. A pushed snapshot belongs to the stack until pop hands it to the caller, who
 * must delete it; what remains is deleted by the stack.
 */
#include <orv/Undo.h>
#include <orv/XNode.h>

#include <gtest/gtest.h>

namespace {

// Counts live snapshots, so dropped and cleared steps show up as deletions.
int liveNodes = 0;

class CountedNode : public orv::XNode
{
public:
    explicit CountedNode(int n)
    {
        ++liveNodes;
        setType(QString::number(n));
    }
    ~CountedNode() override { --liveNodes; }
};

// Holds n below a 0, so positions of different steps compare unequal.
QStack<int> pos(int n)
{
    QStack<int> s;
    s.push(n);
    s.push(0);
    return s;
}

orv::UndoItem item(int n)
{
    return orv::UndoItem(new CountedNode(n), pos(n));
}

class UndoTest : public ::testing::Test
{
protected:
    void SetUp() override { liveNodes = 0; }
    void TearDown() override { EXPECT_EQ(liveNodes, 0); }
};

TEST_F(UndoTest, PopsNewestFirstAndHandsOverTheSnapshot)
{
    orv::Undo undo;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(undo.push(item(i)));
    EXPECT_EQ(undo.size(), 3);
    EXPECT_EQ(undo.top().snapshot->getType(), "2");
    for (int i = 2; i >= 0; --i) {
        orv::UndoItem step = undo.pop();
        ASSERT_NE(step.snapshot, nullptr);
        EXPECT_EQ(step.snapshot->getType(), QString::number(i));
        EXPECT_EQ(step.position, pos(i));
        delete step.snapshot;
    }
    EXPECT_TRUE(undo.isEmpty());
    // Popping an empty stack gives an empty step, so callers test the snapshot for null.
    orv::UndoItem none = undo.pop();
    EXPECT_EQ(none.snapshot, nullptr);
    EXPECT_TRUE(none.position.isEmpty());
    EXPECT_EQ(undo.top().snapshot, nullptr);
}

TEST_F(UndoTest, KeepsAtMostMaxStepsDroppingTheOldest)
{
    orv::Undo undo;
    for (int i = 0; i < 150; ++i)
        undo.push(item(i));
    EXPECT_EQ(undo.size(), orv::Undo::maxSteps);
    // 150 pushes, so steps 0 to 49 were dropped and their nodes deleted.
    EXPECT_EQ(liveNodes, orv::Undo::maxSteps);
    // The newest 100 remain, newest on top.
    int expected = 149;
    while (!undo.isEmpty()) {
        orv::UndoItem step = undo.pop();
        EXPECT_EQ(step.snapshot->getType(), QString::number(expected--));
        delete step.snapshot;
    }
    // 100 pops count down from 149 to 49.
    EXPECT_EQ(expected, 49);
}

TEST_F(UndoTest, ClearAndDestructorDeleteSnapshots)
{
    {
        orv::Undo undo;
        undo.push(item(1));
        undo.push(item(2));
        undo.clear();
        EXPECT_EQ(liveNodes, 0);
        EXPECT_EQ(undo.size(), 0);
        // Left in place on purpose: the destructor has to delete it at the end of the block.
        undo.push(item(3));
    }
    EXPECT_EQ(liveNodes, 0);
}

TEST_F(UndoTest, RefusesAStepWithoutSnapshot)
{
    orv::Undo undo;
    EXPECT_FALSE(undo.push(orv::UndoItem()));
    EXPECT_TRUE(undo.isEmpty());
}

TEST_F(UndoTest, MovesLeaveTheSourceEmpty)
{
    orv::Undo a;
    a.push(item(1));
    orv::Undo b(std::move(a));
    EXPECT_EQ(b.size(), 1);
    EXPECT_EQ(a.size(), 0); // NOLINT(bugprone-use-after-move)
    orv::Undo c;
    c.push(item(2));
    c = std::move(b); // c's own step is deleted
    EXPECT_EQ(c.size(), 1);
    EXPECT_EQ(liveNodes, 1);

    orv::UndoItem x = item(5);
    // The source must give up its pointer, or both items would claim the same node.
    orv::UndoItem y(std::move(x));
    EXPECT_EQ(x.snapshot, nullptr); // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(x.position.isEmpty());
    EXPECT_EQ(y.position, pos(5));
    delete y.snapshot;
}

} // namespace
