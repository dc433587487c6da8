/*
 * Pins down how a query text becomes a list of symbols, what a refused query leaves behind, and
 * how the cursor over the symbols moves. createSymbols takes the query and a flag for regular
 * expression mode; the checks then read its results from the filter's own fields, such as
 * arSymbol, indexSymbol and pattern. Syntax rules stand in tables, so a new rule is one more row
 * with its query, return value and symbols. Two tests record the log while they compile, because a
 * refusal is reported there as well as by compileError. No file is searched here.
 */
#include <orv/XContentFilter.h>

#include "LogRecorder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

using orv::find::XContentFilter;
using orv::find::XSymbol;

namespace {

// The compiled symbols as one text: each symbol's own text form, blank-separated.
QString symbolsOf(const XContentFilter &f)
{
    // The braces that end a term keep the joined text unambiguous: "apple pie{}" is one term with
    // a blank inside, "apple{} pie{}" is two.
    QStringList parts;
    for (const XSymbol &s : f.arSymbol)
        parts << s.toString();
    return parts.join(QLatin1Char(' '));
}

} // namespace

TEST(XContentFilterCompile, QueriesToSymbols)
{
    struct Case
    {
        const char *query;
        bool ok;
        const char *symbols;
    };
    // A refused query keeps the symbols made before the error was met, so false with a non-empty
    // list is no contradiction: "apple pie" leaves both terms, while "x & apple{iw}" stops at the
    // block and leaves only x and the operator.
    const Case cases[] = {
        {"", true, ""},
        {"   ", true, ""},
        {"apple", true, "apple{}"},
        {"apple pie", false, "apple{} pie{}"}, // two terms in a row
        {"\"apple pie\"", true, "apple pie{}"}, // quotes keep blanks and lose themselves
        {"apple{i,w,2}", true, "apple{w,i,countMinimum}"},
        {"apple {i w 2}", true, "apple{w,i,countMinimum}"},
        {"apple{-1}", true, "apple{}"}, // a negative minimum is 0
        {"apple{", true, "apple{}"}, // an unclosed block ends with the query
        {"{i}", false, "{{} i{} }{}"}, // no term before it: no block
        {"apple{iw}", false, ""}, // forbidden option token
        {"apple{I}", false, ""},
        {"apple{&}", false, ""},
        {"apple{2147483648}", false, ""},
        {"x & apple{iw}", false, "x{} &"}, // earlier symbols stay
        {"(a", false, "( a{}"},
        {"a)", false, "a{} )"},
        {") a (", true, ") a{} ("}, // only the final depth counts
        {"(a)(b)", true, "( a{} ) ( b{} )"},
        {"a|b", true, "a|b{}"}, // '|' is no delimiter
        {"a | b", true, "a{} | b{}"},
        {"(apple)|(pie)", true, "( apple{} ) | ( pie{} )"},
        {"~~a", true, "~ ~ a{}"},
        {"a &", true, "a{} &"},
        {"& a", true, "& a{}"},
        {"a & | b", true, "a{} & | b{}"},
        {"a+b", false, "a{} +{} b{}"}, // '+' splits and becomes a term
        {"a & +", true, "a{} & +{}"},
        {"a-b.c:d/e", true, "a-b.c:d/e{}"},
        {"\"\"", false, "{}"}, // an empty term matches nothing
        {"a & \"\"", false, "a{} & {}"},
        {"x \"unclosed", false, "x{}"}, // an unclosed quote is an error
        {"foo & \"bar", false, "foo{} &"},
        {"\"foo", false, ""},
        {"\"a\"{w}", true, "a{w}"},
        {"apple{3,i}", true, "apple{i,countMinimum}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        XContentFilter f;
        EXPECT_EQ(f.createSymbols(QString::fromUtf8(c.query), false), c.ok);
        EXPECT_EQ(symbolsOf(f), QString::fromUtf8(c.symbols));
        // Whether accepted or refused, the cursor stands on the first symbol and pattern holds the
        // query as typed, blanks included.
        EXPECT_EQ(f.indexSymbol, 0);
        EXPECT_EQ(f.pattern, QString::fromUtf8(c.query));
    }
}

TEST(XContentFilterCompile, SyntaxErrorsSaySo)
{
    // Brackets nested deeper than the evaluation descends, and quotes left open, fail with a line.
    const QString deep = QString(XContentFilter::maxBracketDepth, QLatin1Char('(')) + "a"
        + QString(XContentFilter::maxBracketDepth, QLatin1Char(')'));
    // The limit itself is allowed: the first row nests exactly maxBracketDepth pairs, the second
    // one pair more. The third, with 45000 pairs, has to come back as an ordinary refusal too, not
    // as a call chain that uses up the stack.
    const struct
    {
        QString query;
        bool ok;
    } cases[] = {
        {deep, true},
        {"(" + deep + ")", false},
        {QString(45000, QLatin1Char('(')) + "a" + QString(45000, QLatin1Char(')')), false},
        {"foo & \"bar", false},
    };
    orvtest::LogCapture capture;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query.left(20).toStdString());
        XContentFilter f;
        EXPECT_EQ(f.createSymbols(c.query, false), c.ok);
    }
    // The first row compiles and must log nothing; the other three give one line each, in the
    // order of the rows. The last two literals have no comma between them and form a single line.
    EXPECT_EQ(capture.stop(QStringLiteral("XContentFilter")),
              (std::vector<std::string> {
                  "XContentFilter::checkSyntax, brackets nested deeper than 1000 are not allowed",
                  "XContentFilter::checkSyntax, brackets nested deeper than 1000 are not allowed",
                  "XContentFilter::createSymbols, a double quote is not closed, pattern 'foo & "
                  "\"bar'"}));
}

// What the search panel shows the user when a query is refused: the words of the log line.
TEST(XContentFilterCompile, RefusalsSayWhy)
{
    // One pair more than the limit, so this query is refused where the deepest one of the test
    // above still compiles.
    const QString deep = QString(XContentFilter::maxBracketDepth + 1, QLatin1Char('(')) + "a"
        + QString(XContentFilter::maxBracketDepth + 1, QLatin1Char(')'));
    const struct
    {
        QString query;
        bool regex;
        QString why; // empty: it compiles
    } cases[] = {
        {"apple & pie", false, ""},
        {"\"never closed", false, "a double quote is not closed"},
        {"apple pie", false, "two terms in a row need &, | or ~ between them"},
        {"(apple", false, "brackets do not pair up"},
        {deep, false, "brackets nested deeper than 1000 are not allowed"},
        {"apple{iw}", false, "symbol 'iw' inside { } is forbidden"},
        {"a & \"\"", false, "empty term \"\" is not allowed"},
        {"[", true,
         "the regular expression does not compile: missing terminating ] for character "
         "class at offset 1"},
        {"a|b", true, ""},
    };
    orvtest::LogCapture capture;
    XContentFilter f; // one filter: a success after a refusal leaves no reason behind
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query.left(20).toStdString());
        // The expected return value is read from why: a row with a reason must be refused, a row
        // without one must compile.
        EXPECT_EQ(f.createSymbols(c.query, c.regex), c.why.isEmpty());
        EXPECT_EQ(f.compileError(), c.why);
    }
    const std::vector<std::string> lines = capture.stop(QStringLiteral("XContentFilter"));
    // compileError gives the bare reason, while the log line puts the method's name before it and
    // the pattern after it. The line is searched for, since the other refused rows have logged
    // theirs as well.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "XContentFilter::createSymbols, the regular expression does not compile: "
                        "missing terminating ] for character class at offset 1, pattern '['"),
              lines.end());
}

TEST(XContentFilterCompile, TermOptionsAndMinimum)
{
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols(QStringLiteral("apple{i,w,2}"), false));
    // An ASSERT, because arSymbol[0] below would read past the end of an empty list.
    ASSERT_EQ(f.size(), 1u);
    const XSymbol &s = f.arSymbol[0];
    EXPECT_TRUE(s.isFind());
    EXPECT_TRUE(s.flagIgnoreCase);
    EXPECT_TRUE(s.flagWholeWord);
    EXPECT_EQ(s.countMinimum, 2u);

    // The same filter compiles again, and index 0 holds the new term: a second call replaces the
    // old symbols and does not add to them.
    ASSERT_TRUE(f.createSymbols(QStringLiteral("a{2,5}"), false));
    EXPECT_EQ(f.arSymbol[0].countMinimum, 5u); // a repeated number overwrites
}

TEST(XContentFilterCompile, StateAndTexts)
{
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols(QStringLiteral("  "), false));
    // Blanks compile without an error and still give nothing to search for, so the return value of
    // createSymbols alone does not tell a caller that there is a term.
    EXPECT_TRUE(f.isEmpty());
    EXPECT_FALSE(f.hasContents());
    EXPECT_TRUE(f.isValid()); // the pattern is not empty

    ASSERT_TRUE(f.createSymbols(QStringLiteral("a & b"), false));
    f.scope = XContentFilter::Sentence;
    EXPECT_EQ(f.toString(false), QStringLiteral("scope:Sentence, pattern 'a & b'"));
    EXPECT_EQ(f.size(), 3u);
    EXPECT_EQ(f.rest(), 3);
    EXPECT_TRUE(f.is_find(0));
    EXPECT_TRUE(f.is_operator_ext(1));
    // next_symbol returns the symbol under the cursor and then steps on, so rest falls from 3 to
    // 2.
    EXPECT_EQ(f.next_symbol().text, QStringLiteral("a"));
    EXPECT_EQ(f.rest(), 2);
    // The argument is an offset from the cursor. Cursor 1 plus 5 lies behind the three symbols,
    // and an INVALID symbol comes back.
    EXPECT_EQ(f.current_symbol(5).type, XSymbol::INVALID);
    f.indexSymbol = 3;
    EXPECT_FALSE(f.next_symbol().isValid());
    f.seekHome();
    EXPECT_TRUE(f.has_more_symbols());
    f.clear();
    EXPECT_TRUE(f.pattern.isEmpty());
    // clear drops the query but keeps the scope, which was set from outside and not by compiling.
    EXPECT_EQ(f.scope, XContentFilter::Sentence);

    EXPECT_EQ(XContentFilter::scope_to_string(XContentFilter::File), QStringLiteral("File"));
    EXPECT_EQ(XContentFilter::scope_to_string(XContentFilter::Scope(9)), QStringLiteral("unknown"));

    XContentFilter copy;
    ASSERT_TRUE(copy.createSymbols(QStringLiteral("x | y"), false));
    copy.next_symbol();
    const XContentFilter second = copy; // copies carry the cursor
    EXPECT_EQ(second.indexSymbol, 1);
}

TEST(XContentFilterCompile, RegularExpressionMode)
{
    XContentFilter f;
    EXPECT_FALSE(f.createSymbols(QStringLiteral("["), true));
    EXPECT_TRUE(f.isEmpty());
    EXPECT_FALSE(f.isValid());
    EXPECT_TRUE(f.createSymbols(QStringLiteral("a|b"), true));
    EXPECT_TRUE(f.is_reg_ex());
    // A regular expression makes no symbols, so isEmpty stays true after a success; hasContents is
    // the one to ask in both modes.
    EXPECT_TRUE(f.hasContents());
    EXPECT_TRUE(f.isEmpty());
    EXPECT_EQ(f.toString(), QStringLiteral("scope:Paragraph, reg-ex pattern 'a|b'"));
}

TEST(XContentFilterCompile, SkippingToTheEndOfAGroup)
{
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols(QStringLiteral("(a (b) c) d"), false));
    // The symbols are ( a ( b ) c ) d at 0 to 7. From a at 1, the inner pair at 2 and 4 is stepped
    // over, the bracket at 6 ends the group, and the cursor is left on d at 7.
    f.indexSymbol = 1; // inside the outer group
    EXPECT_FALSE(f.eat_symbols_to_close_bracket());
    EXPECT_EQ(f.current_symbol(0).text, QStringLiteral("d"));
    f.seekHome();
    EXPECT_TRUE(f.eat_symbols_to_close_bracket()); // outermost level: runs to the end
}
