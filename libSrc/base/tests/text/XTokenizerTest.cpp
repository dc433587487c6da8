/*
 * Checks orv::XTokenizer, whose tokens are references into the caller's string, and XDelimiter,
 * which supplies delimiter sets and decides whether a range is a whole word. buildToken cuts the
 * text, then a cursor or an index reads the tokens, and is_... tests classify them. Because tokens
 * only refer to the text, each test keeps the string in a local that outlives the tokenizer.
 */
#include <orv/XTokenizer.h>

#include "TokenTexts.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstring>

using orv::XDelimiter;
using orv::XTokenizer;
using orvtest::tokenTexts;

TEST(XTokenizer, BuildTokenTable)
{
    struct Case
    {
        const char *text;
        const char *delims;
        bool returnDelims;
        bool quotes;
        QStringList expected;
    };
    // With quote handling on, a quoted part is one token, may contain delimiters and keeps its
    // quote characters. With it off, the quote is ordinary text, so "b c" is split at the blank.
    const Case cases[] = {
        {"*.txt, *.doc", " ,;", false, false, {"*.txt", "*.doc"}},
        {"*.txt, *.doc", "*", true, false, {"*", ".txt, ", "*", ".doc"}},
        {"a \"b c\" d", " ", false, true, {"a", "\"b c\"", "d"}},
        {"a \"b c\" d", " ", false, false, {"a", "\"b", "c\"", "d"}},
        // an unclosed quote after a delimiter loses the rest of the text
        {"a b \"c d", " ", false, true, {"a", "b"}},
        {"\"open", " ", false, true, {}},
        // a quote inside a word takes over the word's start
        {"ab\"cd\" e", " ", false, true, {"\"cd\"", "e"}},
        {"ab\"cd e", " ", false, true, {"\"cd e"}},
        {"a&(b|c)", "&|()", true, false, {"a", "&", "(", "b", "|", "c", ")"}},
        {"", " ", true, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Declared before the tokenizer and so destroyed after it; a temporary passed to
        // buildToken would leave the tokens pointing at a dead string.
        const QString text = QString::fromUtf8(c.text);
        XTokenizer tok;
        EXPECT_EQ(tok.buildToken(text, c.delims, c.returnDelims, c.quotes),
                  static_cast<unsigned int>(c.expected.size()));
        EXPECT_EQ(tokenTexts(tok), c.expected);
    }
}

TEST(XTokenizer, TokensReferToTheText)
{
    const QString text("ab cd");
    XTokenizer tok(text, " ", false, false);
    ASSERT_EQ(tok.size(), 2u);
    // Compares addresses, not contents: the token must refer to this very string, and the copy
    // below still refers to it too.
    EXPECT_EQ(tok.tokenAt(1).string(), &text);
    EXPECT_EQ(tok.tokenAt(1).position(), 3);
    XTokenizer copy(tok);
    EXPECT_EQ(copy.tokenAt(0).string(), &text);
}

TEST(XTokenizer, CursorAndEmptyToken)
{
    const QString text("1 2.5 x");
    // Reading moves the cursor even on a const tokenizer, so const does not make it fit for shared
    // use.
    const XTokenizer tok(text, " ", false, false);
    EXPECT_TRUE(tok.hasMoreToken());
    EXPECT_TRUE(static_cast<bool>(tok));
    EXPECT_EQ(tok.firstToken(), QLatin1String("1"));
    EXPECT_EQ(tok.lastToken(), QLatin1String("x"));
    EXPECT_TRUE(tok.is_Next_Token("1"));
    EXPECT_EQ(tok.nextInt(), 1);
    EXPECT_DOUBLE_EQ(tok.nextDouble(), 2.5);
    EXPECT_EQ(tok.rest(), 1u);
    EXPECT_EQ(tok.nextInt(), 0); // x is no number
    EXPECT_FALSE(tok.hasMoreToken());
    EXPECT_EQ(tok.nextInt(), 0); // past the end: the empty token
    // The cursor counts on past the end: three tokens but four reads leave it at 4, and rest()
    // still gives 0 instead of wrapping below zero.
    EXPECT_EQ(tok.cursor, 4);
    EXPECT_EQ(tok.rest(), 0u);
    EXPECT_TRUE(tok.nextToken().isEmpty());
    // Takes back the read just made, so the cursor is at 4 again even beyond the end.
    tok.putBack();
    EXPECT_EQ(tok.cursor, 4);
    tok.seekHome();
    // At the start there is nothing to put back, and the cursor must not become negative.
    tok.putBack();
    EXPECT_EQ(tok.cursor, 0);
    EXPECT_EQ(tok.currentToken(2), QLatin1String("x"));
    EXPECT_TRUE(tok.tokenAt(99).isEmpty());
    EXPECT_EQ(tok.stringAt(1), "2.5");

    const XTokenizer none;
    EXPECT_TRUE(none.firstToken().isEmpty());
    EXPECT_TRUE(none.lastToken().isEmpty());
    EXPECT_FALSE(none.hasMoreToken());
}

TEST(XTokenizer, TokenKinds)
{
    // Gives eight tokens, index 0 to 7. Quote handling is off, so the lone quote at the end stays
    // a token instead of opening a quoted part.
    const QString text("\"s\" 12 1.5 ( ] + ab \"");
    const XTokenizer tok(text, " ", false, false);
    EXPECT_TRUE(tok.is_String(0));
    EXPECT_TRUE(tok.is_Number(1));
    // Only whole numbers count as is_Number; 1.5 needs is_RealNumber.
    EXPECT_FALSE(tok.is_Number(2));
    EXPECT_TRUE(tok.is_RealNumber(2));
    EXPECT_TRUE(tok.is_Bracket_open(3, "{(["));
    EXPECT_TRUE(tok.is_Bracket_close(4, "})]"));
    EXPECT_TRUE(tok.is_Operator(5, "+-*/^~"));
    // The token has to be a single character of the set, so "ab" fails although both of its
    // letters are listed.
    EXPECT_FALSE(tok.is_One_of_these_Chars(6, "ab"));
    EXPECT_TRUE(tok.is_String(7)); // a lone double quote counts
    EXPECT_FALSE(tok.is_Operator(20, "+"));

    // Strips a pair of quotes, leaves unquoted text alone, and makes a lone quote empty.
    EXPECT_EQ(XTokenizer::get_String(tok.tokenAt(0)), QLatin1String("s"));
    EXPECT_EQ(XTokenizer::get_String(tok.tokenAt(6)), QLatin1String("ab"));
    EXPECT_TRUE(XTokenizer::get_String(tok.tokenAt(7)).isEmpty());
    EXPECT_EQ(XTokenizer::removeWhitespace(" a\tb\r\nc "), "abc");

    std::set<QString> all;
    tok.fill(all);
    EXPECT_EQ(all.size(), 8u);
    EXPECT_EQ(all.count("ab"), 1u);
    tok.show(2, true);
    tok.show(0, false);
}

TEST(XTokenizer, RemoveWhiteSpaceTokens)
{
    const QString text("a \tb");
    // Delimiters are returned as tokens, so the blank and the tab make one each: a, blank, tab, b.
    XTokenizer tok(text, " \t", true, false);
    ASSERT_EQ(tok.size(), 4u);
    EXPECT_TRUE(tok.is_WhiteSpace(1u));
    EXPECT_FALSE(tok.is_WhiteSpace(0u));
    EXPECT_TRUE(tok.is_WhiteSpace(9u)); // the empty token counts as white space
    // Moves the cursor off the start, so the last check proves that removing tokens sets it back
    // to 0.
    tok.nextToken();
    tok.remove_White_Space_Token();
    EXPECT_EQ(tokenTexts(tok), QStringList({"a", "b"}));
    EXPECT_EQ(tok.cursor, 0);
}

TEST(XDelimiter, Sets)
{
    EXPECT_EQ(std::strlen(XDelimiter::pDelimASCII), 33u);
    EXPECT_EQ(XDelimiter::sDelimAscii.size(), 33);
    EXPECT_EQ(XDelimiter::arDelimChinese.size(), 15u);
    EXPECT_EQ(XDelimiter::sDelimChinese.size(), 15);
    // U+3002 is the ideographic full stop and U+3000 the ideographic space.
    EXPECT_EQ(XDelimiter::sDelimChinese.at(0), QChar(0x3002));
    EXPECT_EQ(XDelimiter::sDelimChinese.at(14), QChar(0x3000));
    EXPECT_EQ(XDelimiter::sDelimAll, XDelimiter::sDelimAscii + XDelimiter::sDelimChinese);
    EXPECT_EQ(XDelimiter::sDelimAll_Sentence, ".!?" + XDelimiter::sDelimChinese);
    EXPECT_EQ(XDelimiter::sDelimAscii_Sentence, ".!?");
    // Text split with this set keeps its line breaks inside the tokens.
    EXPECT_FALSE(XDelimiter::sDelimAll.contains(QLatin1Char('\n')));
}

TEST(XDelimiter, IsWordInText)
{
    // Both positions are inclusive and must lie inside the text, so 0 to 3 is too long for "foo".
    // What counts is the edges of the range: a blank in the middle of "foo bar" is fine, but "
    // bar" starts with one and is no word.
    const struct
    {
        const char *text;
        int first, last;
        bool word;
    } cases[] = {
        {"foo bar", 4, 6, true}, {"foobar", 3, 5, false}, {"foo bar", 0, 2, true},
        {"foo bar", 0, 6, true}, {" bar", 0, 3, false},   {"foo", 0, 3, false},
        {"foo", -1, 1, false},   {"Foo.", 0, 2, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(XDelimiter::isWord(c.text, c.first, c.last, XDelimiter::sDelimAscii), c.word);
    }
    // With no delimiters at all, not even the whole text is a word.
    EXPECT_FALSE(XDelimiter::isWord("foo", 0, 2, ""));
    // One Chinese character followed by the ideographic full stop, which the combined set accepts
    // as a border.
    const QString chinese = QString::fromUtf8("\xe4\xb8\xad\xe3\x80\x82");
    EXPECT_TRUE(XDelimiter::isWord(chinese, 0, 0, XDelimiter::sDelimAll));
}

TEST(XDelimiter, IsWordInMemory)
{
    // The arguments are the memory and its size, then a pointer to the word inside that memory and
    // its length. "abc" at 0 is followed by a blank; "bc" at 1 is refused because an a stands
    // before it.
    const char *d = XDelimiter::pDelimASCII;
    const char abcx[] = "abc x";
    EXPECT_TRUE(XDelimiter::isWord(abcx, 5, abcx, 3, d));
    EXPECT_TRUE(XDelimiter::isWord(abcx, 5, abcx + 4, 1, d));
    const char glued[] = "abcx";
    EXPECT_FALSE(XDelimiter::isWord(glued, 4, glued, 3, d));
    EXPECT_FALSE(XDelimiter::isWord(abcx, 5, abcx + 1, 2, d));
    // The edges count as blanks, so a set without a blank finds no word at an edge.
    EXPECT_FALSE(XDelimiter::isWord(abcx, 5, abcx, 3, ","));

    EXPECT_FALSE(XDelimiter::isWord(nullptr, 5, abcx, 3, d));
    EXPECT_FALSE(XDelimiter::isWord(abcx, 5, nullptr, 3, d));
    EXPECT_FALSE(XDelimiter::isWord(abcx, 5, abcx, 3, nullptr));
    EXPECT_FALSE(XDelimiter::isWord(abcx + 1, 4, abcx, 1, d)); // before the memory
    // Offset 3 plus length 3 is 6, but the memory has only 5 bytes.
    EXPECT_FALSE(XDelimiter::isWord(abcx, 5, abcx + 3, 3, d)); // beyond its end
}
