// The log lines of misuse and bad input. One case: a logger runs once per process.

#include "LogRecorder.h"
#include "TestDir.h"

#include <orv/Logger.h>
#include <orv/StringEnum.h>
#include <orv/XNode.h>
#include <orv/XOrvaneTypes.h>

#include <gtest/gtest.h>

#include <memory>

using orv::XNode;

// Misuse comes first, then the logger is stopped, then the recorded lines are compared with a
// table of prefixes and levels. A new case needs a provoking call above the quit and a row in the
// table below it.
TEST(XmlLogTest, FailuresAreLogged)
{
    // The pointer is still read after the logger has quit, so the recorder has to outlive it.
    auto *recorder = new orvtest::LogRecorder;
    ASSERT_TRUE(orvtest::startLoggerWith(recorder));

    orv::XRecord r;
    r.setString("", "x");
    r.fromString("\"x\"", false, false);
    float out[3];
    // Two tokens for three floats log the fill-up with '0'; the four tokens of the next value log
    // the truncation. Comma and blank both separate.
    r.setString("f", "1,2");
    r.getArrayFloat("f", out, 3);
    r.setString("f", "1 2 3 4");
    r.getArrayFloat("f", out, 3);
    r.setArrayFloat("g", nullptr, 1);
    r.setString("e", "one");
    r.getStringEnum("e", orv::StringEnum());
    orv::StringEnum(QStringLiteral("a,b")).setIndex(-1);

    XNode root;
    root.setType("R");
    root.createNode("A", "x", nullptr);
    root.createNode("B", QString(), nullptr);
    root.createNode("C", QString(), nullptr);
    // The root refuses this node both times it is offered, so the unique_ptr stays its owner. If
    // either call took it in, it would have two owners.
    auto dup = std::make_unique<XNode>();
    dup->setType("A");
    dup->setName("x");
    root.addNode(dup.get(), false);
    // Node 1 is already a child of this root, which gives a different message from the duplicate
    // name above.
    root.addNode(root.nodeAt(1), false);
    // Three children exist, so index 5 lies outside the logged range 0-2. The insert at 3 below is
    // refused as well, its message allowing at most 2.
    root.removeAt(5, false);
    root.insertNodeAt(dup.get(), 3);
    root.query("A@");
    root.nodeAt(7);

    orvtest::TestDir dir;
    // Each path: the line says what it names.
    const struct
    {
        QString path;
        const char *what;
    } named[] = {
        {dir.file("absent.xml"), "does not exist"},
        {dir.createFile("empty.xml"), "is empty"},
        {dir.createDir("folder.xml"), "is a folder"},
    };
    for (const auto &n : named)
        XNode::parseFile(n.path);
    // This name differs from absent.xml on purpose: missing.xml is read again by transact, while
    // the lines for the named paths are counted as exactly one.
    XNode::parseFile(dir.file("missing.xml"));
    XNode::parseFile(dir.createFile("bad.xml", "<a><b>"));
    XNode::parseFile(dir.createFile("first.xml", "<INCLUDE file=\"x.xml\"/>"));
    XNode::parseString("<a =\"1\"/>", nullptr);
    // The file includes itself. The parse still returns a tree, which the caller has to delete.
    const QString self = dir.createFile("self.xml", "<S><INCLUDE file=\"self.xml\"/></S>");
    delete XNode::parseFile(self);
    XNode::parseFile(dir.file("$(NOPE)/x.xml"));
    root.saveNodeToXml(dir.createDir("adir"), QString());
    XNode::transact(dir.file("missing.xml"), [](XNode *) { return true; });
    // The callback's false is what makes this transact fail. It also reads self.xml a second time,
    // hence the count of two at the end.
    XNode::transact(self, [](XNode *) { return false; });

    const orv::XOrvaneTypeCreator creator;
    std::unique_ptr<XNode> types(XNode::parseString(
        "<XOrvaneTypes><A><Child type=\"Z\"/><Attr name=\"n\" type=\"q\"/></A></XOrvaneTypes>",
        &creator));
    // The cast holds because the creator passed to parseString makes the root element an
    // XOrvaneTypes.
    auto *t = static_cast<orv::XOrvaneTypes *>(types.get());
    t->checkDescription();
    // Just "string" is known here, so the attribute type "q" is reported.
    t->checkTypes(QSet<QString> {"string"});

    // The recorder is examined after this call, when logging has ended.
    orv::Logger::quit();

    const struct
    {
        const char *text;
        unsigned level;
    } expected[] = {
        {"XRecord::setString, key == ''", orv::WARNING},
        {"orv::parseAttributesClassic, '\"' expected,1", orv::WARNING},
        {"XRecord::getArrayFloat, too less tokens, expected 3 but we have 2, fill up with '0' ",
         orv::WARNING},
        {"XRecord::getArrayFloat, too many tokens, expected 3 but we have 4, truncate....",
         orv::WARNING},
        {"XRecord::setArrayFloat, ar == nullptr", orv::ERROR},
        {"XRecord::getStringEnum, key:e, value:'one' ?", orv::WARNING},
        {"StringEnum::setIndex, index:-1", orv::WARNING},
        {"XNode::addNode, nodes name must be unique, name is 'x'", orv::ERROR},
        {"XNode::addNode, node already inside container !", orv::ERROR},
        {"XNode::removeAt, index:5 out of range 0-2", orv::ERROR},
        {"XNode::insertNodeAt - index:3 not valid - must be >= 0 && <= 2", orv::ERROR},
        {"query_by_oneToken - wrong token 'A@'", orv::DEBUG},
        {"XNode::nodeAt, 7 out of range 0-3", orv::DEBUG},
        {"XNode::parseFile,  file '", orv::ERROR},
        {"XNode::parseFile,2, cannot parse file '", orv::ERROR},
        {"OrvSaxParser::inspectTypeAttribs, (((", orv::ERROR},
        {"XNode::parseString, cannot parse memory !", orv::ERROR},
        {"XNode::inspectTypeAttribs, file '", orv::WARNING},
        {"XNode::parseFile, DOLLAR signes where not resolved!", orv::DEBUG},
        {"XNode::saveNodeToXml, cannot write file '", orv::ERROR},
        {"XNode::transact, couldn't parse file '", orv::ERROR},
        {"XNode::transact, failed for '", orv::ERROR},
        {"XOrvaneTypes::checkDescription, Child type <Z> not found within "
         "<XOrvaneTypes>...</XOrvaneTypes>",
         orv::WARNING},
        {"XOrvaneTypes::checkTypes, unknown type 'q'", orv::ERROR},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.text);
        const auto lines = recorder->withPrefix(QString::fromUtf8(e.text));
        EXPECT_FALSE(lines.empty());
        // EXPECT_FALSE does not leave the loop, so an empty result must be skipped before lines[0]
        // is read. The remaining rows are still checked.
        if (lines.empty())
            continue;
        // The level sits in the low bits of the word, under an upper part that is the same for all
        // rows.
        EXPECT_EQ(lines[0].word, 0x640000u | e.level);
    }
    for (const auto &n : named) {
        SCOPED_TRACE(n.what);
        // The table above looks at the first matching line alone; here the full path and reason
        // must match, once per file.
        EXPECT_EQ(recorder->withPrefix("XNode::parseFile,  file '" + n.path + "' " + n.what).size(),
                  1u);
    }
    // The INCLUDE of a file already being read says so, once per read.
    EXPECT_EQ(recorder->withPrefix("XNode::inspectTypeAttribs, file '" + self).size(), 2u);
    EXPECT_EQ(recorder->withPrefix("OrvSaxParser::inspectTypeAttribs, (((").size(), 2u);
}
