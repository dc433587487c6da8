/*
 * Checks two text-backed value types by feeding them strings and comparing what they give back.
 * The StringEnum tests run comma-separated texts, in which a leading number selects one of the
 * items after it, through parsing, index changes and copying. The String64 test stores text as the
 * Base64 of its UTF-8 bytes and reads it back.
 */
#include <orv/StringEnum.h>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using orv::String64;
using orv::StringEnum;

TEST(StringEnum, IndexItemsAndCurrent)
{
    struct Row
    {
        const char *text;
        int index;
        std::vector<QString> items;
        const char *current;
    };
    // The index counts from zero over the items, so "1,a,b" selects "b". Empty tokens are dropped,
    // which leaves "1,,a," with one item and its index 1 past the end; the index is kept, but the
    // current item is empty.
    const Row rows[] = {
        {"", -1, {}, ""},
        {"1,a,b", 1, {"a", "b"}, "b"},
        {"0, small , large", 0, {"small", "large"}, "small"},
        {"a,b,c", -1, {"a", "b", "c"}, ""},
        {"-1,a,b", -1, {"a", "b"}, ""}, // no index, but the token reads as a number
        {"1,,a,", 1, {"a"}, ""},
        {"5,a,b", 5, {"a", "b"}, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const StringEnum e {QString(row.text)};
        EXPECT_EQ(e.index(), row.index);
        EXPECT_EQ(e.getVectorStrings(), row.items);
        EXPECT_EQ(e.enumStr(), row.current);
        EXPECT_TRUE(e.isEnumString(row.current));
    }
}

TEST(StringEnum, SetIndex)
{
    struct Row
    {
        const char *text;
        int index;
        const char *expected;
    };
    // Only the lower bound is checked: 5 is accepted for two items, -1 is not.
    const Row rows[] = {
        {"1,a,b", 0, "0,a,b"},
        {"1,a,b", 5, "5,a,b"},
        {"0, small , large", 1, "1, small , large"}, // tokens keep their blanks
        {"1,,a,", 2, "2,a"},
        {"1,a,b", -1, "1,a,b"}, // refused
        {"a,b,c", 2, "2,a,b,c"}, // a text without index gains one
        {"7", 3, "3"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        StringEnum e {QString(row.text)};
        e.setIndex(row.index);
        EXPECT_EQ(e.toString(), row.expected);
    }
    StringEnum e {QStringLiteral("x,y,z")};
    e.setIndex(1);
    EXPECT_EQ(e.index(), 1);
    EXPECT_EQ(e.enumStr(), "y");
}

TEST(StringEnum, FromListAndCopies)
{
    const StringEnum e(std::vector<QString> {"x", "y", "z"});
    EXPECT_EQ(e.toString(), "x,y,z");
    EXPECT_EQ(e.index(), -1);
    StringEnum copy(e);
    // Reparsing the copy must leave e alone, which would fail if both shared their tokens.
    copy.fromString(QStringLiteral("0,q"));
    EXPECT_EQ(e.toString(), "x,y,z");
    copy = e;
    EXPECT_EQ(copy.toString(), "x,y,z");
}

TEST(String64, RoundTripAndStoredForm)
{
    const QString plain = QStringLiteral("Grüße, \u4e16\u754c & <x>");
    String64 s;
    s.fromString(plain);
    EXPECT_EQ(s.toString(), plain);
    EXPECT_EQ(s.getString64(), QString::fromLatin1(plain.toUtf8().toBase64()));

    String64 t;
    t = QStringLiteral("abc");
    EXPECT_EQ(t.getString64(), "YWJj");
    // The stored form is taken as given, without a check that it decodes.
    t.setString64(QStringLiteral("not base64 !"));
    EXPECT_EQ(t.getString64(), "not base64 !");
    String64 copy(t);
    EXPECT_EQ(copy.getString64(), t.getString64());
    EXPECT_EQ(String64().toString(), QString());
}
