/*
 * Tests how nodes are found and changed once a tree exists: path queries up and down, a pointer
 * kept as an attribute, and edits of a file in one transaction. Query results are compared by
 * address, so an equal node elsewhere in the tree does not pass. The file test lets a callback
 * decide whether to save and then compares the bytes on disk.
 */
#include <orv/XNode.h>

#include "QtPrinters.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <memory>

using orv::XNode;

TEST(XNodeQuery, Paths)
{
    XNode root;
    root.setType("Config");
    XNode *logger = root.createNode("Logger", QString(), nullptr);
    XNode *window = root.createNode("Window", "main", nullptr);
    XNode *appender = logger->createNode("Appender", QString(), nullptr);
    struct Row
    {
        const XNode *from;
        const char *path;
        const XNode *expected;
    };
    // A leading slash starts at the root, empty segments are skipped, and ".." climbs one level.
    // From appender, "../../Window@main" goes to logger, to the root and down to window. Malformed
    // segments, such as one with two @ signs, give null.
    const Row rows[] = {
        {&root, "", &root},
        {logger, "", logger},
        {appender, "/", &root},
        {appender, "///", &root},
        {&root, "Logger", logger},
        {&root, "Window@main", window},
        {&root, "Window@other", nullptr},
        {&root, "Window", window}, // a type finds a named child too
        {&root, "Logger//Appender/", appender},
        {window, "/Config/Logger", logger},
        {window, "/Anything/Logger", logger}, // the first segment is not tested
        {&root, "Logger/..", &root},
        {&root, "..", nullptr},
        {&root, "Window@", nullptr},
        {&root, "@main", nullptr},
        {&root, "a@b@c", nullptr},
        {logger, "/Logger", logger}, // one segment: this node when it matches
        {appender, "/Logger", &root}, // else the root
        {appender, "../../Window@main", window},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(row.from->query(row.path), row.expected);
    }
    EXPECT_EQ(appender->getQuery(), "/Config/Logger/Appender");
    EXPECT_EQ(window->getQuery(), "/Config/Window@main");
    EXPECT_EQ(root.query(window->getQuery()), window);
}

TEST(XNodeQuery, SameTypeSiblingsTakeTheFirst)
{
    XNode root;
    root.setType("R");
    XNode *first = root.createNode("Item", QString(), nullptr);
    XNode *second = root.createNode("Item", QString(), nullptr);
    EXPECT_EQ(root.query("Item"), first);
    // The path carries no position, so the path of the second sibling leads back to the first. It
    // is no unique key for unnamed nodes.
    EXPECT_EQ(second->getQuery(), "/R/Item");
    EXPECT_EQ(root.query(second->getQuery()), first);
}

TEST(XNodeQuery, StoredPointer)
{
    XNode root;
    XNode *a = root.createNode("A", QString(), nullptr);
    XNode *b = a->createNode("B", QString(), nullptr);
    int x = 0;
    EXPECT_EQ(a->pointer(), nullptr);
    a->set_pointer(&x);
    b->set_pointer(&x);
    root.set_pointer(&root);
    EXPECT_EQ(a->pointer(), &x);
    a->set_pointer(nullptr);
    EXPECT_FALSE(a->hasAttribute(XNode::pointerKey()));
    a->set_pointer(&x);
    // Called on the leaf, this must clear its parent and the root as well, so it covers the whole
    // tree and not just the subtree below b.
    b->remove_all_pointer();
    for (const XNode *n : {static_cast<const XNode *>(&root), static_cast<const XNode *>(a),
                           static_cast<const XNode *>(b)})
        EXPECT_FALSE(n->hasAttribute("_pointer"));
    b->setString("_pointer", "garbage");
    // Text that does not read as a pointer gives null, not some address.
    EXPECT_EQ(b->pointer(), nullptr);
}

TEST(XNodeQuery, Transact)
{
    orvtest::TestDir dir;
    const QByteArray original = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<M a=\"1\" />\n";
    const QString path = dir.createFile("openwith.xml", original);

    // False from the callback means that nothing is saved.
    EXPECT_FALSE(XNode::transact(path, [](XNode *) { return false; }));
    EXPECT_EQ(orvtest::TestDir::readAll(path), original);
    EXPECT_FALSE(XNode::transact(path, std::function<bool(XNode *)>()));

    bool called = false;
    // Without a tree there is nothing to hand over, so the callback must not run.
    EXPECT_FALSE(XNode::transact(dir.file("missing.xml"), [&called](XNode *) {
        called = true;
        return true;
    }));
    EXPECT_FALSE(called);

    EXPECT_TRUE(XNode::transact(QFileInfo(path), [](XNode *root) {
        root->createNode("App", "x", nullptr);
        // An address means nothing outside this process, so it must not reach the file; the text
        // expected below has no such attribute.
        root->set_pointer(root);
        return true;
    }));
    EXPECT_EQ(orvtest::TestDir::readAll(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<M a=\"1\" >\n    <App name=\"x\" "
              "/>\n</M>\n");
}
