/*
 * Checks how orv::Res reads a width and a height out of text, and how its values print and
 * compare. The first test runs every table row under a single LogCapture, so the warnings of all
 * rows pile up and are compared once, in row order, after the loop.
 */
#include <orv/Res.h>

#include "LogRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Res, FromText)
{
    orvtest::LogCapture capture;
    struct Row
    {
        const char *text;
        unsigned width;
        unsigned height;
        std::vector<std::string> warnings;
    } rows[] = {
        {"1920x1080", 1920, 1080, {}},
        {"1920X1080", 1920, 1080, {}},
        {"1920", 0, 0, {"Res::Res, s: '1920', so w=0,h=0"}}, // no separator
        {"x1080", 0, 0, {"Res::Res, s: 'x1080', so w=0,h=0"}}, // one piece only
        {"1x2x3", 0, 0, {"Res::Res, s: '1x2x3', so w=0,h=0"}},
        {"axb", 0, 0, {"Res::Res, w: 'a'", "Res::Res, h: 'b'"}},
        {"12xb", 12, 0, {"Res::Res, h: 'b'"}},
    };
    std::vector<std::string> expected;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        const orv::Res res(QString::fromLatin1(r.text));
        EXPECT_EQ(res.width, r.width);
        EXPECT_EQ(res.height, r.height);
        // Table order must be kept here, as the log is compared as one list; "axb" adds two lines,
        // one for each piece that is no number.
        expected.insert(expected.end(), r.warnings.begin(), r.warnings.end());
    }
    // Built while the capture still runs, so the comparison below also shows that a good text logs
    // nothing.
    EXPECT_TRUE(orv::Res(QStringLiteral("1920x1080")).isValid());
    EXPECT_EQ(capture.stop(QStringLiteral("Res::Res")), expected);
    for (const auto &line : capture.recorder->withPrefix(QStringLiteral("Res::Res")))
        EXPECT_EQ(line.word, 0x640008u);
}

TEST(Res, ValueOperations)
{
    const orv::Res a(0, 5);
    EXPECT_EQ(a.toString().toStdString(), "0x5");
    EXPECT_FALSE(a.isValid());
    orv::Res b;
    EXPECT_EQ(b.width, 0u);
    b = orv::Res(0, 5);
    EXPECT_TRUE(b == a);
    EXPECT_TRUE(b.equals(a));
    EXPECT_FALSE(b.equals(orv::Res(5, 0)));
}
