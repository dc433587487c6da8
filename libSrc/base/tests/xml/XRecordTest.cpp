/*
 * Exercises XRecord, a sorted table of string keys and values: storing, copying, moving, printing
 * as text and parsing from text. fromString has two forms, chosen by its second argument, and they
 * differ in how they treat empty values. A key with an empty value and an absent key are different
 * states, and several checks here keep them apart.
 */
#include <orv/XRecord.h>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>

using orv::XRecord;

namespace {

// A record whose name lookups go through an override, to show that the table is used.
struct UpperRecord : XRecord
{
    // Lookups are turned to lower case, storing is not, so a key has to be stored in lower case to
    // be found.
    bool hasKey(const QString &key) const override { return XRecord::hasKey(key.toLower()); }
    QString getString(const QString &key, const QString &def) const override
    {
        return XRecord::getString(key.toLower(), def);
    }
};

} // namespace

TEST(XRecord, KeysAreOrderedByCodeUnits)
{
    XRecord r;
    r.setString("b", "2");
    r.setString("a", "1");
    r.setString("B", "3");
    EXPECT_EQ(r.keys(), (std::vector<QString> {"B", "a", "b"}));
    EXPECT_EQ(r.firstKey(), "B");
    EXPECT_EQ(r.countAttributes(), 3u);
    r.setString("a", "again");
    EXPECT_EQ(r.getString("a", "x"), "again");
    EXPECT_EQ(r.countAttributes(), 3u);
}

TEST(XRecord, EmptyKeyIsRefusedAndReadsNeverCreate)
{
    XRecord r;
    r.setString("", "v");
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.getString("missing", "def"), "def");
    EXPECT_FALSE(r.hasAttribute("missing"));
    EXPECT_EQ(r.firstKey(), QString());
    // An empty value is stored and makes the key present. A missing key equals no text in
    // isString, not even the empty one.
    r.setString("k", "");
    EXPECT_TRUE(r.hasAttribute("k"));
    EXPECT_TRUE(r.isString("k", ""));
    EXPECT_FALSE(r.isString("other", ""));
}

TEST(XRecord, NameAndFlags)
{
    XRecord r;
    // Having the attribute is not the same as having a name: an empty one counts as none, and
    // isName refuses it even when asked for the empty text.
    r.setName("");
    EXPECT_TRUE(r.hasAttribute("name"));
    EXPECT_FALSE(r.hasName());
    EXPECT_EQ(r.getName(), QString());
    EXPECT_FALSE(r.isName(""));
    r.setName("main");
    EXPECT_TRUE(r.isName("main"));
    EXPECT_FALSE(r.hasEnabledFlag());
    // The argument is a fallback for a missing flag; once the flag is stored it no longer matters.
    EXPECT_TRUE(r.isEnabled(true));
    r.setEnabled(false);
    r.setVisible(true);
    EXPECT_EQ(r.getString("enabled", ""), "false");
    EXPECT_FALSE(r.isEnabled(true));
    EXPECT_TRUE(r.hasVisibleFlag());
    EXPECT_TRUE(r.isVisible(false));
}

TEST(XRecord, TextForms)
{
    XRecord empty;
    EXPECT_EQ(empty.toString(), ", attributes:0, {}");
    EXPECT_EQ(empty.toStringCmd(), QString());

    XRecord r;
    r.setString("b", "x y");
    r.setString("a", "1");
    EXPECT_EQ(r.toStringAttributes(), "a: '1', b: 'x y'");
    // Values are written as they are, without quotes, even with a blank inside.
    EXPECT_EQ(r.toStringCmd(), "--a 1 --b x y");
    EXPECT_EQ(r.toStringEnv(), "a=1 b=x y");
    EXPECT_EQ(r.toString(), ", attributes:2, {a: '1', b: 'x y'}");
    EXPECT_EQ(r.realTypeAsString(), "XRecord");
    EXPECT_EQ(XRecord::kvAsString("k", "v"), "k: 'v'");
}

TEST(XRecord, CopyMoveAndCopyAttributesTo)
{
    XRecord src;
    src.setString("a", "1");
    src.setName("");
    XRecord copy(src);
    copy.setString("a", "changed");
    EXPECT_EQ(src.getString("a", ""), "1");

    XRecord moved(std::move(copy));
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(moved.getString("a", ""), "changed");

    XRecord target;
    target.setString("old", "x");
    src.copyAttributesTo(&target);
    EXPECT_EQ(target.keys(), (std::vector<QString> {"a"})); // old gone, empty name left out
    // Copying to itself must not clear the table first, or both attributes would be lost.
    src.copyAttributesTo(&src);
    EXPECT_EQ(src.countAttributes(), 2u);

    XRecord assigned;
    assigned.setString("z", "z");
    // Assignment replaces the old table too, but unlike copyAttributesTo it keeps the empty name.
    assigned = moved;
    EXPECT_EQ(assigned.keys(), (std::vector<QString> {"a", "name"}));
}

TEST(XRecord, GetSetStringResetAndRemove)
{
    XRecord r;
    // The first call stores its default, so the second finds "d" and ignores its own.
    EXPECT_EQ(r.getSetString("k", "d"), "d");
    EXPECT_EQ(r.getSetString("k", "other"), "d");
    r.reset();
    // The key survives reset; removeAttrib is what takes it out, and it accepts an absent key.
    EXPECT_TRUE(r.hasAttribute("k"));
    r.removeAttrib("k");
    r.removeAttrib("absent");
    EXPECT_TRUE(r.isEmpty());
}

TEST(XRecord, GettersGoThroughTheTable)
{
    UpperRecord r;
    r.setString("key", "7");
    EXPECT_EQ(r.getString("KEY", "d"), "7");
    EXPECT_TRUE(r.isString("key", "7"));
}

TEST(XRecord, ParseClassic)
{
    struct Row
    {
        const char *text;
        std::vector<std::pair<QString, QString>> expected;
    };
    const Row rows[] = {
        {R"(a="1" b = "two words" c="")", {{"a", "1"}, {"b", "two words"}, {"c", ""}}},
        {R"(a="1" b="2")", {{"a", "1"}, {"b", "2"}}},
        {R"(a="1" x)", {{"a", "1"}}}, // pending key dropped
        {R"("x")", {}}, // the quote becomes the key, x is no quote
        {R"(a b="1")", {{"a", "1"}}}, // only the first word is the key
        {R"(a="x=y" a="z")", {{"a", "z"}}}, // later value wins
        {R"(a="1" b "2")", {{"a", "1"}, {"b", "2"}}}, // "=" is optional
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        XRecord r;
        r.fromString(row.text, false, true);
        // The attributes come out in key order, so the expected pairs have to be listed in that
        // order.
        std::vector<std::pair<QString, QString>> got(r.getAttributes().begin(),
                                                     r.getAttributes().end());
        EXPECT_EQ(got, row.expected);
    }
}

TEST(XRecord, ParseSeparated)
{
    struct Row
    {
        const char *text;
        bool lineBreaks;
        std::vector<std::pair<QString, QString>> expected;
    };
    // Unlike the quoted form, this one drops items with an empty value. In the last row a and b go
    // for that reason, c for its second "=", and d is trimmed to "x y".
    const Row rows[] = {
        {R"(a=1;b="2";c=)", false, {{"a", "1"}, {"b", "2"}}},
        {"charset=utf-8; q = \"0.5\"", false, {{"charset", "utf-8"}, {"q", "0.5"}}},
        {"a=1\nb=2", true, {{"a", "1"}, {"b", "2"}}},
        {"a=1\nb=2", false, {}}, // one item with two "="
        {R"(a=;b="";c=1=2;d= x y )", false, {{"d", "x y"}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        XRecord r;
        r.fromString(row.text, true, row.lineBreaks);
        std::vector<std::pair<QString, QString>> got(r.getAttributes().begin(),
                                                     r.getAttributes().end());
        EXPECT_EQ(got, row.expected);
    }
}

TEST(XRecord, FromEnvironmentKeepsOthers)
{
    qputenv("ORV_XRECORD_TEST", "value");
    XRecord r;
    r.setString("own", "1");
    r.fromEnvironment();
    EXPECT_EQ(r.getString("ORV_XRECORD_TEST", ""), "value");
    EXPECT_EQ(r.getString("own", ""), "1");
}
