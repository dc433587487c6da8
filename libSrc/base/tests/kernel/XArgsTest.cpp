/*
 * Checks the parsing of "--name value" text into attributes, their lookup, and the replacement of
 * $(name) references by their values. Attributes stay in the object from one fromString call to
 * the next, so the parsing table uses a new object for each row.
 */
#include <orv/XArgs.h>

#include <gtest/gtest.h>

#include <map>

namespace {

// Comparing the whole map also catches names that should not be there.
std::map<QString, QString> attributesOf(const orv::XArgs &a)
{
    return a.getAttributes();
}

} // namespace

TEST(XArgs, ParsesNameValuePairs)
{
    struct Row
    {
        QString line;
        std::map<QString, QString> expected;
        const char *why;
    };
    const Row rows[] = {
        {"--a \"x  y\" --b z", {{"a", "x  y"}, {"b", "z"}}, "double quotes keep blanks and go"},
        {"--a 'x y'", {{"a", "'x y'"}}, "single quotes keep blanks and stay"},
        {"--a one two", {{"a", "two"}}, "the last word wins"},
        {"--a --b", {{"a", "NIX"}, {"b", "NIX"}}, "names without values"},
        {"pre --a 1", {{"a", "1"}}, "a word before the first name is dropped"},
        {QString("--a x") + QChar(0x03E7) + "y", {{"a", "x y"}}, "placeholder outside quotes"},
        {"--a \"x y", {{"a", "x y"}}, "an unclosed quote runs to the end"},
        {"-- v --b 1", {{"b", "1"}}, "bare dashes leave the name empty"},
        {"\t--a\t1  ", {{"a", "1"}}, "tabs and trailing blanks"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        orv::XArgs a;
        a.fromString(r.line);
        EXPECT_EQ(attributesOf(a), r.expected);
    }
}

TEST(XArgs, LookupsAndKeyOnly)
{
    orv::XArgs a;
    EXPECT_FALSE(static_cast<bool>(a));
    a.fromString("--k");
    EXPECT_TRUE(static_cast<bool>(a));
    EXPECT_EQ(a["k"], "NIX");
    // An absent name gives empty text, while a name without a value gives "NIX", so the two can be
    // told apart.
    EXPECT_EQ(a["absent"], "");
    a.fromString("--other 1");
    EXPECT_EQ(a["k"], "NIX") << "earlier attributes stay";
    a.setKeyOnly("x");
    EXPECT_EQ(a["x"], orv::XArgs::strKeyOnly());
    EXPECT_EQ(a.toString(), "XArgs");
}

TEST(XArgs, ReplacesReferencesToItsOwnAttributes)
{
    orv::XArgs a;
    a.fromString("--A va --B vb");
    struct Row
    {
        const char *in;
        const char *out;
    };
    // An unknown name leaves its reference as written, and a missing bracket drops the rest from
    // the dollar sign on. Text between the dollar sign and the bracket is skipped, so "$skip(A)!"
    // becomes "va!".
    const Row rows[] = {
        {"x $(A) y", "x va y"}, {"$(A)$(B)", "vavb"}, {"keep $(C)", "keep $(C)"},
        {"cut $(A", "cut "},    {"no ref", "no ref"}, {"$skip(A)!", "va!"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(a.replacedEnvironment(r.in), QString::fromUtf8(r.out));
    }
}
