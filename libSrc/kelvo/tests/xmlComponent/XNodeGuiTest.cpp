/*
 * Checks that XNodeGui::parseFile builds trees whose nodes are XNodeGui objects, and that its
 * colour lookup falls back to the given default. The default creator makes GUI nodes for any tag;
 * a plain creator makes the result null, since the root is then of the wrong type. Files come from
 * a TestDir and the log is captured where a message is expected.
 */
#include <orv/XNodeGui.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <memory>

using orv::XNodeGui;

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

} // namespace

TEST(XNodeGui, ParsedTreesAreMadeOfGuiNodes)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile(
        "tree.xml", "<Top fg=\"#102030\" bg=\"red\" bad=\"nocolour\"><A/><B><C/></B></Top>");
    std::unique_ptr<XNodeGui> root(XNodeGui::parseFile(file));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getType(), QStringLiteral("Top"));
    const std::vector<XNodeGui *> children = root->guiNodes();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[1]->getType(), QStringLiteral("B"));
    EXPECT_EQ(children[1]->guiNodes().size(), 1u);

    EXPECT_EQ(root->color("fg", Qt::black), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(root->color("bg", Qt::black), QColor(Qt::red));
    EXPECT_EQ(root->color("missing", Qt::blue), QColor(Qt::blue));
    // An attribute that is present but names no colour is treated like a missing one.
    EXPECT_EQ(root->color("bad", Qt::blue), QColor(Qt::blue));
}

TEST(XNodeGui, UnreadableFilesAndForeignNodesGiveNull)
{
    orvtest::TestDir dir;
    EXPECT_EQ(XNodeGui::parseFile(dir.file("missing.xml")), nullptr);
    EXPECT_EQ(XNodeGui::parseFile(dir.createFile("broken.xml", "<Top><A></Top>")), nullptr);

    // Started after the two unreadable files, so the single line counted below belongs to the
    // foreign node case.
    orvtest::LogCapture capture;
    const orv::XmlNodeCreator plain;
    const QString file = dir.createFile("plain.xml", "<Top/>");
    EXPECT_EQ(XNodeGui::parseFile(file, &plain), nullptr);
    EXPECT_EQ(capture.stop("XNodeGui::").size(), 1u);
}

TEST(CreatorXNodeGui, EveryTagGivesAGuiNode)
{
    const orv::CreatorXNodeGui creator;
    EXPECT_EQ(creator.toString(), QStringLiteral("CreatorXNodeGui"));
    std::unique_ptr<orv::XNode> node(creator.create("Anything"));
    ASSERT_NE(dynamic_cast<XNodeGui *>(node.get()), nullptr);
    EXPECT_EQ(node->getType(), QStringLiteral("Anything"));
}
