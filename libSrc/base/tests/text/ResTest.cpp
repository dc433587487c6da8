#include <orv/Res.h>

#include <gtest/gtest.h>

TEST(Res, FromText)
{
    struct Row
    {
        const char *text;
        unsigned width;
        unsigned height;
    } rows[] = {
        {"1920x1080", 1920, 1080},
        {"1920X1080", 1920, 1080},
        {"1920", 0, 0}, // no separator
        {"x1080", 0, 0}, // one piece only
        {"1x2x3", 0, 0},
        {"axb", 0, 0}, // neither piece is a number
        {"12xb", 12, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        const orv::Res res(QString::fromLatin1(r.text));
        EXPECT_EQ(res.width, r.width);
        EXPECT_EQ(res.height, r.height);
    }
    EXPECT_TRUE(orv::Res(QStringLiteral("1920x1080")).isValid());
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
