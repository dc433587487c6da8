/*
 * Checks the matching of text and of files against patterns in which only '*' is special. The
 * first test runs a table through the text form; the second creates real files in a TestDir,
 * because the file form compares the pattern with the absolute path and not with the bare name.
 */
#include <orv/WildCard.h>

#include "TestDir.h"

#include <gtest/gtest.h>

TEST(WildCard, PatternTable)
{
    // For "ab*b" the text "ab" is used up by the first piece, which leaves no b for the last one;
    // "abb" has one to spare. Even a lone star needs some text, so "*" does not match "".
    const struct
    {
        const char *pattern;
        const char *text;
        bool match;
    } cases[] = {
        {"*", "any", true},
        {"**", "any", true},
        {"*.TXT", "C:/Notes/A.txt", true}, // case is ignored
        {"txt", "a.txt", true}, // no star: suffix test
        {"txt", "atxt", true},
        {"txt", "a.txt.bak", false},
        {"*e", "readme", true},
        {"*.c", "a.c.c", true},
        {"ab*b", "ab", false}, // pieces may not overlap
        {"ab*b", "abb", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "abc", true},
        {"a*b*c", "acb", false},
        {"*file?.txt", "c:/a/file?.txt", true}, // ? is an ordinary character
        {"*file?.txt", "c:/a/file1.txt", false},
        {"a*", "abc", true},
        {"a*", "bac", false},
        {"*b*", "abc", true},
        {"*[x]*", "a[x]b", true},
        {"*", "", false},
        {"", "abc", false},
        {"*\xc3\x84*", "x\xc3\xa4y", true}, // non-ASCII letters are lowered too
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
        EXPECT_EQ(
            orv::pattern_match_wild_card(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)),
            c.match);
    }
}

TEST(WildCard, FileFormMatchesTheAbsolutePath)
{
    orvtest::TestDir dir;
    const QFileInfo inReport(dir.createFile("report-2024/data.csv"));
    const QFileInfo plain(dir.createFile("report.txt"));
    EXPECT_FALSE(orv::pattern_match_wild_card(plain, "report*")); // the path starts with "/"
    EXPECT_TRUE(orv::pattern_match_wild_card(plain, "*report*"));
    EXPECT_TRUE(orv::pattern_match_wild_card(inReport, "*report*")); // folder names count
    EXPECT_TRUE(orv::pattern_match_wild_card(inReport, "*.CSV"));
    EXPECT_TRUE(orv::pattern_match_wild_card(plain, dir.path() + "/*"));
    // Without a star this is a suffix test, and the absolute path ends in exactly this text.
    EXPECT_TRUE(orv::pattern_match_wild_card(plain, "/report.txt"));
}
