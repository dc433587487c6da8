/*
 * Checks how colours and vectors are stored as comma-separated text in node attributes and read
 * back. The tests write with a setter and look at the raw text, or plant a raw text and look at
 * the value a getter returns. Plain getters leave the node alone, while the getSet forms also
 * store the default when they have to use it. Log lines are captured where a reader is expected to
 * complain about its input, or to stay silent.
 */
#include <orv/Color4.h>
#include <orv/ExtNode.h>
#include <orv/Vector3.h>
#include <orv/XNode.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <iterator>

#include <string>
#include <vector>

using orv::Color4;
using orv::ExtNode;
using orv::Vector2;
using orv::Vector3;

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

// Puts the channels in a vector so that one comparison covers all four and a failure prints them
// together.
std::vector<float> rgba(const Color4 &c)
{
    return {c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()};
}

} // namespace

TEST(ExtNode, ValuesRoundTripThroughTheirAttribute)
{
    orv::XNode node;
    // Channels are stored on a scale from 0 to 1, so the 255 of red and alpha becomes 1.
    ExtNode::setQColor(&node, "q", QColor(Qt::red));
    EXPECT_EQ(node.getString("q", ""), QStringLiteral("1,0,0,1"));
    EXPECT_EQ(rgba(ExtNode::getColor4(&node, "q", Color4::INVALID)),
              (std::vector<float> {1, 0, 0, 1}));
    EXPECT_TRUE(ExtNode::getColor4(&node, "q", Color4::INVALID).getName().isEmpty());

    // Quarters and halves are exact in binary floating point, which allows exact comparison of
    // both the text and the value read back.
    const Color4 half(0.25f, 0.5f, 0.75f, 0.5f);
    ExtNode::setColor4(&node, "c", half);
    EXPECT_EQ(node.getString("c", ""), QStringLiteral("0.25,0.5,0.75,0.5"));
    EXPECT_TRUE(ExtNode::getColor4(&node, "c", Color4::INVALID) == half);
    // QColor rounds 0.25 to 16384 of 65535, so the expected colour is built by the same conversion
    // instead of comparing floats.
    const QColor q = ExtNode::getQColor(&node, "c", Qt::black);
    EXPECT_EQ(q, QColor::fromRgbF(0.25, 0.5, 0.75, 0.5)); // 16 bits a channel

    ExtNode::setVector2(&node, "v2", Vector2(1.5f, -2));
    ExtNode::setVector3(&node, "v3", Vector3(0.125f, 3, -4));
    EXPECT_EQ(node.getString("v3", ""), QStringLiteral("0.125,3,-4"));
    const Vector2 v2 = ExtNode::getVector2(&node, "v2", Vector2());
    const Vector3 v3 = ExtNode::getVector3(&node, "v3", Vector3());
    EXPECT_EQ(v2.getX(), 1.5f);
    EXPECT_EQ(v2.getY(), -2.0f);
    EXPECT_EQ(v3.getX(), 0.125f);
    EXPECT_EQ(v3.getZ(), -4.0f);
}

TEST(ExtNode, MissingAttributesGiveTheDefault)
{
    orv::XNode node;
    // Each default differs from what an empty object would hold, so a getter that ignored its
    // default would be noticed.
    EXPECT_TRUE(ExtNode::getColor4(&node, "x", Color4::orange) == Color4::orange);
    EXPECT_EQ(ExtNode::getQColor(&node, "x", Qt::cyan), QColor(Qt::cyan));
    EXPECT_EQ(ExtNode::getVector2(&node, "x", Vector2(7, 8)).getY(), 8.0f);
    EXPECT_EQ(ExtNode::getVector3(&node, "x", Vector3(7, 8, 9)).getZ(), 9.0f);
    EXPECT_FALSE(node.hasAttribute("x")) << "the plain getters write nothing";
}

// Missing components become 0, surplus ones are dropped with a warning, and tabs, spaces and
// commas all separate. A token that is no number reads as 0 without a warning.
TEST(ExtNode, ComponentCountsAndTextsReadAsFloatArraysDo)
{
    const struct
    {
        const char *text;
        std::vector<float> xyz;
        const char *warning; // prefix of the one WARNING line, or nullptr
    } cases[] = {
        {"0.2 0.4",
         {0.2f, 0.4f, 0},
         "XRecord::getArrayFloat, too less tokens, expected 3 but we have 2"},
        {"1,2,3,4,5",
         {1, 2, 3},
         "XRecord::getArrayFloat, too many tokens, expected 3 but we have 5"},
        {"1\t2 , 3", {1, 2, 3}, nullptr},
        {"a,2,b", {0, 2, 0}, nullptr},
        {"", {0, 0, 0}, "XRecord::getArrayFloat, too less tokens, expected 3 but we have 0"},
    };
    // One capture for the table: each case's lines follow its marker line.
    orvtest::LogCapture log;
    std::vector<std::vector<float>> got;
    for (const auto &c : cases) {
        // Marks where this case's lines begin, so that they can be told apart after the single
        // capture ends.
        orv::Logger::logFormatted<orv::INFO>("case $", c.text);
        orv::XNode node;
        node.setString("v", c.text);
        // The nines appear in no expected result: a present attribute with too few numbers is
        // filled with zeros, not from the default.
        const Vector3 v = ExtNode::getVector3(&node, "v", Vector3(9, 9, 9));
        got.push_back({v.getX(), v.getY(), v.getZ()});
    }
    std::vector<std::vector<std::string>> warnings;
    // A marker opens a new list, and a warning goes to the list opened last. Other lines, and
    // those before the first marker, are ignored.
    for (const std::string &l : log.stop()) {
        if (l.rfind("case ", 0) == 0)
            warnings.emplace_back();
        else if (!warnings.empty() && l.rfind("XRecord::getArrayFloat", 0) == 0)
            warnings.back().push_back(l);
    }
    // Must hold before the loop, which uses the same index for cases, got and warnings.
    ASSERT_EQ(warnings.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(got[i], c.xyz);
        if (c.warning) {
            ASSERT_EQ(warnings[i].size(), 1u);
            // rfind with position 0 tests for a prefix, so the rest of the message may vary.
            EXPECT_EQ(warnings[i][0].rfind(c.warning, 0), 0u) << warnings[i][0];
        } else {
            EXPECT_TRUE(warnings[i].empty());
        }
    }
}

TEST(ExtNode, GetSetWritesTheDefaultOfAMissingOrUnusableColour)
{
    orv::XNode node;
    orvtest::LogCapture log;
    // A missing attribute gives the default, stores it and logs one line.
    EXPECT_EQ(ExtNode::getSetQColor(&node, "bg", QColor(0, 0, 255)), QColor(0, 0, 255));
    EXPECT_EQ(node.getString("bg", ""), QStringLiteral("0,0,1,1"));
    const Color4 red(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(ExtNode::getSetColor4(&node, "fg", red) == red);
    EXPECT_EQ(node.getString("fg", ""), QStringLiteral("1,0,0,1"));
    // Present and readable: read, not written.
    node.setString("fg", "0,1,0,0.5");
    EXPECT_TRUE(ExtNode::getSetColor4(&node, "fg", red) == Color4(0.0f, 1.0f, 0.0f, 0.5f));
    EXPECT_EQ(node.getString("fg", ""), QStringLiteral("0,1,0,0.5"));
    // A QColor cannot hold channels outside 0..1: the default, written back.
    node.setString("bg", "2,0,0,1");
    // Red 2 lies outside the range, so the plain getter answers white but leaves the text as it
    // is. The getSet call after it replaces the text with black.
    EXPECT_EQ(ExtNode::getQColor(&node, "bg", Qt::white), QColor(Qt::white));
    EXPECT_EQ(ExtNode::getSetQColor(&node, "bg", Qt::black), QColor(Qt::black));
    EXPECT_EQ(node.getString("bg", ""), QStringLiteral("0,0,0,1"));
    // The QColor form reports under the name getSetColor4 too. Replacing the unusable "2,0,0,1"
    // adds no line, as the attribute did exist.
    const std::vector<std::string> lines = log.stop("ExtNode::");
    EXPECT_EQ(lines,
              (std::vector<std::string> {"ExtNode::getSetColor4, no attribute 'bg'",
                                         "ExtNode::getSetColor4, no attribute 'fg'"}));
}
