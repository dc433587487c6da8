/*
 * Checks that orv::XStringRef gives a view of part of a string by position and length, and that a
 * range that does not fit makes the view invalid instead of shortening it.
 */
#include <orv/XStringRef.h>

#include <gtest/gtest.h>

TEST(XStringRef, ViewsAndBounds)
{
    const QString hello("hello");
    // Length 0 means up to the end, so {1, 0} gives "ello", but a start at 5 has nothing left and
    // is invalid. In 32 bits 4294967295 + 2 wraps to 1, which would look like a fit if the sum
    // were compared carelessly.
    const struct
    {
        unsigned int pos, len;
        bool valid;
        const char *text;
    } cases[] = {
        {1, 3, true, "ell"},         {1, 0, true, "ello"},        {0, 5, true, "hello"},
        {3, 5, false, ""},           {7, 0, false, ""},           {5, 0, false, ""},
        {4294967295u, 2, false, ""}, {2, 4294967295u, false, ""}, // no wrap into a fit
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos << "+" << c.len);
        const orv::XStringRef ref(hello, c.pos, c.len);
        EXPECT_EQ(ref.isValid(), c.valid);
        EXPECT_EQ(static_cast<bool>(ref), c.valid);
        EXPECT_EQ(ref.toString(), c.text);
    }

    const orv::XStringRef ell(hello, 1, 3);
    EXPECT_EQ(ell.posBegin(), 1u);
    // The end position is that of the last character, not one behind it: 1 + 3 - 1 = 3.
    EXPECT_EQ(ell.posEnd(), 3u);
    EXPECT_EQ(ell.size(), 3u);
    EXPECT_EQ(ell.charAt(0), QLatin1Char('e'));
    EXPECT_EQ(ell[2], QLatin1Char('l'));
    EXPECT_TRUE(ell.charAt(3).isNull());
    EXPECT_EQ(ell.toStringInfo(), "pos:1, size:3, <<<ell>>> original <<<hello>>>, size:5");

    orv::XStringRef whole(hello);
    EXPECT_EQ(whole.toString(), "hello");
    whole.setInvalid();
    EXPECT_FALSE(whole.isValid());
    EXPECT_TRUE(whole.charAt(0).isNull());
    EXPECT_EQ(whole.posBegin(), 0u);

    const orv::XStringRef invalid = orv::XStringRef::createInvalidStringRef();
    EXPECT_FALSE(invalid.isValid());
    EXPECT_EQ(invalid.toString(), "");
}
