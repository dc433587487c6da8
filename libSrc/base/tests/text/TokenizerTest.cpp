/*
 * Checks how orv::Tokenizer cuts text into tokens and hands them out. A scan fills a token list,
 * and the next... readers walk it with a cursor while the ...At readers take an index and leave
 * the cursor alone. Past the end, readers give empty text or the caller's default. The static
 * splitting at quotes needs no tokenizer object and is tested last.
 */
#include <orv/Tokenizer.h>

#include "TokenTexts.h"

#include <gtest/gtest.h>

#include <QStringList>

using orv::Tokenizer;
using orv::TokenString;
using orvtest::tokenTexts;

TEST(Tokenizer, ScanCutsAtDelimitersWithoutEmptyTokens)
{
    struct Case
    {
        const char *text;
        const char *delims;
        bool keep;
        QStringList expected;
    };
    const Case cases[] = {
        {"a,b,,c", ",", false, {"a", "b", "c"}},
        {"a,b,,c", ",", true, {"a", ",", "b", ",", ",", "c"}},
        {" x ", " ", false, {"x"}},
        {",a,", ",", true, {",", "a", ","}},
        {"", ",", false, {}},
        {"a b", "", false, {"a b"}},
        // several delimiter characters, non-ASCII text kept whole
        {"1, 2;\xc3\xa4\xc3\xb6", ", ;", false, {"1", "2", QString::fromUtf8("\xc3\xa4\xc3\xb6")}},
        {"/a//b", "/", true, {"/", "a", "/", "/", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Tokenizer tok(QString::fromUtf8(c.text), QString::fromUtf8(c.delims), c.keep);
        EXPECT_EQ(tokenTexts(tok), c.expected);
        // Holds only if tokenTexts leaves the cursor short of the end.
        EXPECT_EQ(tok.hasMoreToken(), !c.expected.isEmpty());
    }
}

TEST(Tokenizer, CursorReadersStopAtTheEnd)
{
    Tokenizer tok("a b", " ", false);
    EXPECT_EQ(tok.remain(), 2u);
    EXPECT_EQ(tok.peekNextToken(), "a");
    EXPECT_TRUE(tok.isPeekNextToken("a"));
    EXPECT_EQ(tok.nextToken(), "a");
    // Becomes true once the last token has been handed out, not when it is the next one to read.
    EXPECT_FALSE(tok.isLastToken());
    EXPECT_EQ(tok.nextToken(), "b");
    EXPECT_TRUE(tok.isLastToken());
    EXPECT_FALSE(tok.hasMoreToken());
    EXPECT_EQ(tok.nextToken(), "");
    EXPECT_EQ(tok.peekNextToken(), "");
    // Peeking past the end gives empty text, yet comparing with "" says no, so the end cannot pass
    // for an empty token.
    EXPECT_FALSE(tok.isPeekNextToken(""));
    EXPECT_EQ(tok.remain(), 0u);
    EXPECT_EQ(tok.tokenAt(2), "");
    // Reading by index still works with the cursor at the end.
    EXPECT_EQ(tok[1], "b");
    tok.reset();
    EXPECT_EQ(tok.nextToken(), "a");
}

TEST(Tokenizer, NumberReadersGiveDefaults)
{
    Tokenizer tok("12 zz", " ", false);
    EXPECT_EQ(tok.nextInt(7), 12);
    EXPECT_EQ(tok.nextInt(7), 7); // no number: default, but the cursor moves on
    EXPECT_TRUE(tok.isLastToken());
    // At the end the default comes back and the cursor stays put.
    EXPECT_EQ(tok.nextInt(7), 7);
    EXPECT_TRUE(tok.isLastToken());

    // The default serves only for an index out of range: "zz" at 1 converts to 0, while index 5
    // gives 7.
    EXPECT_EQ(tok.intAt(1, 7), 0); // the index readers do not check
    EXPECT_EQ(tok.intAt(5, 7), 7);

    // The large values are the upper limits of their types. For -5, nextUInt gives the default 1
    // but still uses the token up, which is why the next reader gets 9223372036854775807 and not
    // -5 again.
    Tokenizer big("4294967295 -5 9223372036854775807 18446744073709551615 2.5", " ", false);
    EXPECT_EQ(big.nextUInt(1), 4294967295u);
    EXPECT_EQ(big.nextUInt(1), 1u);
    EXPECT_EQ(big.nextLong(1), 9223372036854775807LL);
    EXPECT_EQ(big.nextULong(1), 18446744073709551615ULL);
    EXPECT_FLOAT_EQ(big.nextFloat(1.f), 2.5f);
    EXPECT_EQ(big.uintAt(0, 1), 4294967295u);
    EXPECT_EQ(big.LONG_at(1, 1), -5);
    EXPECT_EQ(big.ULONG_at(3, 1), 18446744073709551615ULL);
}

TEST(Tokenizer, NextTokenNumberTest)
{
    const struct
    {
        // The whole token has to form a number: an exponent is fine inside "1e5", but "e5" has no
        // digits before it and "1x" has a rest.
        const char *token;
        bool number;
    } cases[] = {{"e5", false}, {"1e5", true}, {"-3.5", true}, {"x1", false}, {"1x", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token);
        Tokenizer tok(c.token, " ", false);
        EXPECT_EQ(tok.isNextToken_a_Number(), c.number);
        EXPECT_EQ(tok.remain(), 1u); // the test does not move the cursor
    }
    EXPECT_FALSE(Tokenizer().isNextToken_a_Number());
}

TEST(Tokenizer, QueueStackAndRescan)
{
    Tokenizer tok("a b c", " ", false);
    tok.nextToken();
    // The last token is on top of the stack and the first at the front of the queue. Both hold the
    // full list, including the "a" that was already read.
    EXPECT_EQ(tok.getStack().top(), "c");
    EXPECT_EQ(tok.getQueue().front(), "a");
    EXPECT_EQ(tok.getQueue().size(), 3u);

    // A second scan appends to the list and puts the cursor back to the start, so "a" is read
    // again.
    tok.scan("d", " ", false);
    EXPECT_EQ(tokenTexts(tok), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(tok.nextToken(), "a");

    Tokenizer copy(tok);
    EXPECT_EQ(copy.nextToken(), "b"); // the copy takes the cursor along
    Tokenizer moved(std::move(copy));
    EXPECT_EQ(moved.nextToken(), "c");
}

TEST(Tokenizer, TokenStringsSplitAtQuotes)
{
    struct Case
    {
        const char *text;
        std::vector<std::pair<QString, bool>> expected;
    };
    // Blanks around the unquoted pieces are removed, and the quote characters are not part of a
    // quoted piece.
    const Case cases[] = {
        {"run \"my file\" now", {{"run", false}, {"my file", true}, {"now", false}}},
        // two quotes side by side give the quote itself as a quoted piece
        {"a \"\" b", {{"a", false}, {"\"", true}, {"b", false}}},
        // the text of a quote that is never closed is dropped
        {"a \"open end", {{"a", false}}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<TokenString> pieces = Tokenizer::get_token_strings(c.text, "\"");
        // Must be an ASSERT: the loop indexes both lists, so a differing count has to end the test
        // here.
        ASSERT_EQ(pieces.size(), c.expected.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].text, c.expected[i].first);
            EXPECT_EQ(pieces[i].quoted, c.expected[i].second);
        }
    }
    // A quote argument of two characters, or of none, yields no pieces at all.
    EXPECT_TRUE(Tokenizer::get_token_strings("a 'b'", "''").empty());
    EXPECT_TRUE(Tokenizer::get_token_strings("a 'b'", "").empty());
}
