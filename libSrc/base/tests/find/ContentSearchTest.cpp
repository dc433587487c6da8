#include <orv/XByteArray.h>
#include <orv/XContentFilter.h>
#include <orv/XLineReaderDA.h>
#include <orv/XTokenizer.h>

#include "LogRecorder.h"
#include "MarksText.h"
#include "TestDir.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

using orv::XByteArray;
using orv::XLineInfo;
using orv::XLineReaderDA;
using orv::find::XContentFilter;
using orv::find::XRam;
using orv::find::XRamLayer;
using orv::find::XSymbol;
using orvtest::marksOf;

namespace {

struct Search
{
    XRamLayer layer;
    bool compiled = false;
};

Search search(const QByteArray &content, const QString &query, XContentFilter::Scope scope,
              bool regEx = false, quint64 maxLine = 0x10000)
{
    const XByteArray memory(content);
    XLineReaderDA reader(memory, maxLine, true);
    XContentFilter filter;
    Search s;
    s.compiled = filter.createSymbols(query, regEx);
    filter.scope = scope;
    filter.seekHome();
    s.layer = filter.find(0, reader);
    filter.seekHome();
    return s;
}

const XContentFilter::Scope P = XContentFilter::Paragraph;
const XContentFilter::Scope S = XContentFilter::Sentence;
const XContentFilter::Scope F = XContentFilter::File;

struct QueryCase
{
    const char *what;
    QByteArray text;
    const char *query;
    XContentFilter::Scope scope;
    const char *marks;
    quint64 maxLine = 0x10000;
};

} // namespace

TEST(ContentSearch, QueriesOverSmallTexts)
{
    const QueryCase cases[] = {
        {"and-not, line without pear", "apple pie\napple pear\n", "apple & ~pear", P, "0-5 !0-9"},
        {"negation alone marks lines", "a\npear\nb\n", "~pear", P, "!0-1 !7-8"},
        {"negation alone in file scope", "a\npear\nb\n", "~pear", F, ""},
        {"repeated negation counts once", "a\npear\nb\n", "~~~pear", P, "!0-1 !7-8"},
        {"repeated negation in file scope", "a\nbar", "~~foo & bar", F, "2-5"},
        {"group or", "a c", "(a & b) | c", P, "2-3"},
        {"no precedence: c never searched", "a c", "a & b | c", P, ""},
        {"first true alternative only", "a b", "a | b", P, "0-1"},
        {"or after a false and-chain", "b c", "a & b | c", P, ""},
        {"minimum not reached", "apple", "apple{2}", P, ""},
        {"minimum reached", "apple apple apple", "apple{2}", P, "0-5 6-11 12-17"},
        {"file scope stops at the minimum", "apple apple\napple\napple apple", "apple{2}", F,
         "0-5 6-11"},
        {"file scope minimum not reached", "apple\nbanana", "apple{2}", F, ""},
        {"whole word", "pineapple apple", "apple{w}", P, "10-15"},
        {"whole word beside punctuation", "apple. (apple)", "apple{w}", P, "0-5 8-13"},
        {"whole word keeps case", "Applesauce apple Apple", "Apple{w}", P, "17-22"},
        {"ignore case", "APPLE and Apple", "apple{i}", P, "0-5 10-15"},
        {"overlapping hits", "aaaa", "aa", P, "0-2 1-3 2-4"},
        {"non-ASCII term", "gr\xC3\xBCn \xC3\xBC", "\xC3\xBC", P, "2-4 6-8"},
        {"sentences keep their leading blank", "One. Two three? Four", "Two & three", S,
         "5-8 9-14"},
        {"terms in two sentences", "One. Two three? Four", "Two & Four", S, ""},
        {"every mark ends a sentence", "Stop!! x", "x & ~Stop", S, "7-8 !6-8"},
        {"CJK marks cut sentences",
         "a\xE9\xAB\x98"
         "b\xEF\xBC\x8C"
         "c",
         "b & ~a", S, "4-5 !4-8"},
        {"cut line is one paragraph", "hello world foo", "\"o w\"", P, "4-7", 10},
        {"file scope finds a hit across the cut", "hello world foo", "\"o w\"", F, "4-7", 10},
        {"pieces in file scope", "hello world foo", "o", F, "4-5 7-8 13-14 14-15", 10},
        {"CR is no part of a paragraph", "apple\r\nx apple\r\n", "apple{w}", P, "0-5 9-14"},
        {"empty CR LF line is skipped", "a\r\n\r\nb\r\n", "~x", P, "!0-1 !5-6"},
        {"CR LF in file scope", "apple\r\n", "apple{w}", F, "0-5"},
        {"empty query", "abc", "", P, ""},
        {"leading and", "abc", "& abc", P, ""},
        {"negation marks are appended", "c", "~a & ~b", P, "!0-1 !0-1"},
        {"a present negated term fails a pending and", "a b", "a & ~b", P, ""},
        {"operand after a group", "a b", "(a) b", P, "0-1 2-3"},
        {"absent operand after a group", "a", "(a) b", P, "0-1"},
        {"file scope merges across lines", "a\nb\na", "a & b", F, "0-1 4-5 2-3"},
        {"file scope negation fails and", "a\nb", "a & ~b", F, ""},
        {"file scope negation absent", "a\nc", "a & ~b", F, "0-1"},
        {"empty lines are skipped", "\n\nx\n", "~y", P, "!2-3"},
        {"nested groups", "a b c d", "((a & x) | (b & c)) & d", P, "2-3 4-5 6-7"},
        {"brackets around negation", "a", "~(b)", P, "!0-1"},
        {"term with a quote", "say \"hi\" now", "\"hi\"", P, "5-7"},
        {"NUL bytes are text", QByteArray("a\0b", 3), "b", P, "2-3"},
        {"lone CR does not end a line", "a\rb\nb", "b", P, "2-3 4-5"},
        // A hit that runs over the reader's cut of a long line, in order, counted once.
        {"file scope: minimum over the cut", "abcxxxxxabcxxxxxxxxx", "abc{2}", F, "0-3 8-11", 10},
        {"file scope: whole word over the cut", "xxxxx abc def", "abc{w}", F, "6-9", 8},
        {"file scope: no hit across a line end", "xxxxxxab\ncx", "abc", F, "", 8},
        // A negation that holds is true in File scope too, in either order, but marks nothing.
        {"file scope: leading negation", "a\nbar", "~foo & bar", F, "2-5"},
        {"file scope: trailing negation", "a\nbar", "bar & ~foo", F, "2-5"},
        {"file scope: leading negation fails", "foo bar", "~foo & bar", F, ""},
        {"file scope: negation in a group", "bar", "(~foo) & bar", F, "0-3"},
        {"file scope: negation, then or", "bar", "~foo | bar", F, "0-3"},
        {"file scope: double negation", "x", "x & ~(~a)", F, ""},
        {"file scope: negations only", "bar", "~foo & ~baz", F, ""},
    };
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Search s = search(c.text, QString::fromUtf8(c.query), c.scope, false, c.maxLine);
        EXPECT_EQ(marksOf(s.layer), QString::fromUtf8(c.marks));
        for (const XRam &m : s.layer.arMarkRam) {
            EXPECT_EQ(m.color, XRam::COLOR_BG_DEFAULT);
            EXPECT_FALSE(m.active);
        }
    }
}

TEST(ContentSearch, WholeWordsAtEveryBoundary)
{
    // Beside a whole word may stand '$', control characters, Unicode separators, punctuation,
    // symbols and numbers that are no digits; letters, marks, digits and '_' join the word.
    const struct
    {
        const char *what;
        QByteArray text;
        const char *query;
        const char *marks;
    } cases[] = {
        {"dollar", "$needle", "needle{w}", "1-7"},
        {"carriage return of a CR-only file", "a\rneedle\rb", "needle{w}", "2-8"},
        {"NUL", QByteArray("\0needle", 7), "needle{w}", "1-7"},
        {"em dash", "\xE2\x80\x94needle", "needle{w}", "3-9"},
        {"guillemets", "\xC2\xABneedle\xC2\xBB", "needle{w}", "2-8"},
        {"bullet", "\xE2\x80\xA2needle", "needle{w}", "3-9"},
        {"superscript two", "needle\xC2\xB2", "needle{w}", "0-6"},
        {"no-break space", "\xC2\xA0needle", "needle{w}", "2-8"},
        {"ideographic space", "\xE3\x80\x80needle", "needle{w}", "3-9"},
        {"emoji", "needle\xF0\x9F\x98\x80", "needle{w}", "0-6"},
        {"euro sign, ignoring case", "\xE2\x82\xACNeedle", "needle{i,w}", "3-9"},
        {"non-ASCII term", "\xE2\x80\x94gr\xC3\xBCn!", "gr\xC3\xBCn{w}", "3-8"},
        {"underscore", "_needle", "needle{w}", ""},
        {"digit", "2needle", "needle{w}", ""},
        {"letter", "\xC3\xA9needle", "needle{w}", ""},
        {"combining mark", "e\xCC\x81needle", "needle{w}", ""},
        {"a term that begins with a dollar", "a $x b", "$x{w}", "2-4"},
    };
    for (const auto &c : cases) {
        for (XContentFilter::Scope scope : {P, F}) {
            SCOPED_TRACE(std::string(c.what) + (scope == F ? ", file scope" : ""));
            const Search s = search(c.text, QString::fromUtf8(c.query), scope);
            EXPECT_EQ(marksOf(s.layer), QString::fromUtf8(c.marks));
        }
    }
}

TEST(ContentSearch, NoHitLostAtTheCuts)
{
    // A line of 300,000 bytes, cut by the reader at 65,536 bytes, with a term over the first cut.
    QByteArray line(300000, 'x');
    line.replace(65533, 6, "needle");
    for (XContentFilter::Scope scope : {F, P, S}) {
        SCOPED_TRACE(int(scope));
        EXPECT_EQ(marksOf(search(line, QStringLiteral("needle"), scope).layer), "65533-65539");
    }

    // A line of 17 MiB is searched in pieces of 16 MiB: a term over the boundary of two pieces.
    QByteArray huge(17 << 20, 'x');
    const int boundary = int(XContentFilter::maxParagraphBytes);
    huge.replace(65533, 6, "needle");
    huge.replace(boundary - 3, 6, "needle");
    const QString both = QStringLiteral("65533-65539 %1-%2").arg(boundary - 3).arg(boundary + 3);
    orvtest::LogCapture capture;
    for (XContentFilter::Scope scope : {F, P, S}) {
        SCOPED_TRACE(int(scope));
        EXPECT_EQ(marksOf(search(huge, QStringLiteral("needle"), scope).layer), both);
        // The hit over the boundary belongs to the first piece, which alone matches.
        EXPECT_EQ(marksOf(search(huge, QStringLiteral("needle & ~zebra"), scope).layer),
                  scope == F ? both : both + " !0-16777216");
    }
    EXPECT_EQ(marksOf(search(huge, QStringLiteral("ne+dle"), P, true).layer), both);
    const std::vector<std::string> logged = capture.stop(QStringLiteral("XContentFilter"));
    ASSERT_EQ(logged.size(), 5u); // once per file that has such a paragraph
    EXPECT_EQ(logged.front(),
              "XContentFilter::find, <<<>>> has a paragraph of 17825792 bytes at 0: searched in "
              "pieces of 16777216 bytes that overlap by 17");
    EXPECT_EQ(logged.back(),
              "XContentFilter::find, <<<>>> has a paragraph of 17825792 bytes at 0: searched in "
              "pieces of 16777216 bytes that overlap by 65536, longer matches may be missed");
}

TEST(ContentSearch, AStopEndsTheSearchWithoutAResult)
{
    // Four MiB of short lines, "needle" near the start and "zebra" only on the last line: a file
    // cut before its end would match "needle & ~zebra" in File scope although the whole does not.
    QByteArray text;
    text += "a needle here\n";
    while (text.size() < (4 << 20))
        text += "lorem ipsum dolor sit amet, consectetur adipiscing elit\n";
    text += "the zebra at the end\n";
    const XByteArray memory(text);
    const struct
    {
        const char *query;
        XContentFilter::Scope scope;
        bool regEx;
    } cases[] = {
        {"needle", P, false},   {"needle & ~zebra", F, false}, {"zebra | needle", S, false},
        {"ipsum{i}", F, false}, {"z.bra|ne+dle", P, true},     {"amet{w} & ~zzz", P, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        auto run = [&](orv::XStopCheck check, bool &stopped) {
            XLineReaderDA reader(memory, 0x10000, true);
            reader.setStopCheck(check);
            XContentFilter filter;
            EXPECT_TRUE(filter.createSymbols(QString::fromLatin1(c.query), c.regEx));
            filter.scope = c.scope;
            filter.setStopCheck(check);
            const XRamLayer layer = filter.find(0, reader);
            stopped = filter.wasStopped();
            EXPECT_EQ(filter.notSearched(), orv::NotSearched::None);
            return marksOf(layer);
        };
        bool stopped = true;
        const QString plain = run(orv::XStopCheck(), stopped);
        EXPECT_FALSE(stopped);
        int asked = 0;
        EXPECT_EQ(run([&] { return ++asked < 0; }, stopped), plain) << "a check that never stops";
        EXPECT_FALSE(stopped);
        EXPECT_GT(asked, 0);
        // A stop at the first question, and one after a few, at whatever stage that is.
        for (int after : {1, 3}) {
            int n = 0;
            EXPECT_EQ(run([&] { return ++n >= after; }, stopped), QString()) << after;
            EXPECT_TRUE(stopped) << after;
        }
    }
    // A reader that was stopped while it built its records says so, and a search over it stops.
    XLineReaderDA reader(memory, 0x10000, true);
    reader.setStopCheck([] { return true; });
    EXPECT_LT(reader.lineInfos().size(), 30000u);
    EXPECT_TRUE(reader.wasStopped());
    XContentFilter filter;
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("needle"), false));
    EXPECT_FALSE(filter.find(0, reader).isValid());
    EXPECT_TRUE(filter.wasStopped());
    // Where every line fits a record, the lines are counted from the bytes alone: a stop ends
    // that pass too, instead of it running through the whole file.
    XLineReaderDA whole(memory, 0x10000, true);
    XLineReaderDA cut(memory, 0x10000, true);
    cut.setStopCheck([] { return true; });
    EXPECT_LT(cut.countLines(), whole.countLines());
    EXPECT_TRUE(cut.wasStopped());
}

TEST(ContentSearch, BacktrackingLimitIsReported)
{
    orvtest::LogCapture capture;
    const XByteArray memory(QByteArray(40, 'a') + " xy\nxy\n");
    XLineReaderDA reader(memory, 0x10000, true);
    XContentFilter filter;
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("(a+)+b|xy"), true));
    filter.seekHome();
    EXPECT_FALSE(filter.find(0, reader).isValid());
    EXPECT_EQ(filter.notSearched(), orv::NotSearched::MatcherFailed);
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("xy"), true));
    EXPECT_EQ(marksOf(filter.find(0, reader)), "41-43 44-46");
    EXPECT_EQ(filter.notSearched(), orv::NotSearched::None);
    EXPECT_EQ(capture.stop(QStringLiteral("XContentFilter")),
              std::vector<std::string> {
                  "XContentFilter::find, <<<>>> not searched: the matcher gave up on the regular "
                  "expression '(a+)+b|xy' at byte 0 (too much backtracking); a simpler expression "
                  "may do"});
}

TEST(ContentSearch, QueriesBeyondTheLimitsAreNotEvaluatedDeeply)
{
    // A filter whose check failed, evaluated all the same, ends without descending further.
    XContentFilter filter;
    const QString deep = QString(45000, QLatin1Char('(')) + "a" + QString(45000, QLatin1Char(')'));
    EXPECT_FALSE(filter.createSymbols(deep, false));
    const XByteArray memory(QByteArray("a\n"));
    XLineReaderDA reader(memory, 0x10000, true);
    for (XContentFilter::Scope scope : {F, P}) {
        filter.scope = scope;
        filter.seekHome();
        EXPECT_FALSE(filter.find(0, reader).isValid());
    }
}

TEST(ContentSearch, ManyTermsAtOnce)
{
    // A query of 15,000 alternatives over many small files: each term is compiled once per thread.
    QStringList terms;
    for (int i = 0; i < 15000; ++i)
        terms << QStringLiteral("w%1").arg(i, 5, 10, QLatin1Char('0'));
    XContentFilter filter;
    ASSERT_TRUE(filter.createSymbols(terms.join(QStringLiteral(" | ")), false));
    for (int file = 0; file < 17; ++file) {
        const XByteArray memory(QStringLiteral("x %1\n").arg(terms[file * 800]).toUtf8());
        XLineReaderDA reader(memory, 0x10000, true);
        filter.seekHome();
        EXPECT_EQ(marksOf(filter.find(0, reader)), "2-8") << file;
    }
}

TEST(ContentSearch, OffsetsComeFromTheRawBytes)
{
    const QueryCase cases[] = {
        // Every bad byte is one byte of the file, not the three of a replacement character.
        {"invalid bytes before a hit", "\xE4\xE4\xE4\xE4 x", "x", P, "5-6"},
        {"invalid bytes in file scope", "\xE4\xE4\xE4\xE4 x", "x", F, "5-6"},
        {"invalid bytes before a sentence", "\xE4. x y", "x & y", S, "3-4 5-6"},
        {"negation mark over an invalid line", "\xE4\xE4", "~x", P, "!0-2"},
        {"byte order mark", "\xEF\xBB\xBFhello", "hello{w}", P, "3-8"},
        {"byte order mark in file scope", "\xEF\xBB\xBFhello", "hello{w}", F, "3-8"},
        {"truncated sequence", "\xE4\xB8 ab", "ab", P, "3-5"},
        {"ignore case over invalid text", "\xC3 ABC", "abc{i}", P, "2-5"},
        // U+212A folds to 'k': the mark covers its three bytes.
        {"case folding to ASCII",
         "\xE2\x84\xAA"
         "ey",
         "key{i}", P, "0-5"},
        {"case folding in file scope",
         "x\n\xE2\x84\xAA"
         "ey",
         "key{i}", F, "2-7"},
    };
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Search s = search(c.text, QString::fromUtf8(c.query), c.scope);
        EXPECT_EQ(marksOf(s.layer), QString::fromUtf8(c.marks));
        for (const XRam &m : s.layer.arMarkRam)
            EXPECT_LE(m.end, c.text.size());
    }
}

TEST(ContentSearch, RegularExpressions)
{
    struct Case
    {
        const char *what;
        QByteArray text;
        const char *rx;
        XContentFilter::Scope scope;
        const char *marks;
    };
    const Case cases[] = {
        {"per paragraph", "ab\nxab", "a.", P, "0-2 4-6"},
        {"never across lines", "a\nb", "a\\nb", F, ""},
        {"empty matches mark nothing", "baa", "a*", P, "1-3"},
        {"per sentence", "ab. ab", "^ ?ab", S, "0-2 3-6"},
        {"offsets in bytes", "\xC3\xA4x", "x", P, "2-3"},
        {"alternation", "cat dog", "dog|cat", F, "0-3 4-7"},
        // Classes and word ends take ASCII only, unless the expression asks for Unicode.
        {"\\w is ASCII", "gr\xC3\xBCn", "\\w+", P, "0-2 4-5"},
        {"\\w with (*UCP)", "gr\xC3\xBCn", "(*UCP)\\w+", P, "0-5"},
        {"\\d is ASCII", "\xD9\xA3 3", "\\d", P, "3-4"},
        {"\\d with (*UCP)", "\xD9\xA3 3", "(*UCP)\\d", P, "0-2 3-4"},
        {"\\b is ASCII", "gr\xC3\xBCn", "\\b\xC3\xBC", P, "2-4"},
        {"\\b with (*UCP)", "gr\xC3\xBCn", "(*UCP)\\b\xC3\xBC", P, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Search s = search(c.text, QString::fromUtf8(c.rx), c.scope, true);
        EXPECT_TRUE(s.compiled);
        EXPECT_EQ(marksOf(s.layer), QString::fromUtf8(c.marks));
    }
    EXPECT_FALSE(search("abc", QStringLiteral("("), P, true).compiled);
    EXPECT_EQ(marksOf(search("abc", QStringLiteral("("), P, true).layer), QString());
}

TEST(ContentSearch, CodeUnitMatchesMarkWholeCharacters)
{
    // \C takes one UTF-16 unit: half of a character outside the Basic Multilingual Plane.
    const QByteArray wide = "\xF1\x9A\x9A\x9A"; // four bytes, two UTF-16 units
    const struct
    {
        const char *rx;
        QByteArray text;
        const char *marks;
    } rows[] = {
        // The first half marks the whole character, the second adds no empty mark.
        {"\\C", wide, "0-4"},
        {"\\C", "a" + wide + "b", "0-1 1-5 5-6"},
        {"\\C\\C", wide + wide, "0-4 4-8"},
        // A match that ends between the halves takes the character to its end.
        {"a\\C", "a" + wide, "0-5"},
        {"\\C{3}", wide + wide, "0-8"},
        // One that begins between them, after a match that ended there, starts after it.
        {"a\\C|\\Cb", "a" + wide + "b", "0-5 5-6"},
    };
    for (const auto &row : rows) {
        for (XContentFilter::Scope scope : {F, P, S}) {
            SCOPED_TRACE(testing::Message() << row.rx << " scope " << int(scope));
            const Search s = search(row.text + "\n", QString::fromUtf8(row.rx), scope, true);
            EXPECT_TRUE(s.compiled);
            EXPECT_EQ(marksOf(s.layer), QString::fromUtf8(row.marks));
        }
    }
}

TEST(ContentSearch, ResultLayer)
{
    const XByteArray memory(QByteArray("apple\n\x01"));
    XLineReaderDA reader(memory, 0x10000, true);
    XContentFilter filter;
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("apple"), false));
    XRamLayer layer = filter.find(0, reader);
    EXPECT_EQ(layer.pLineAccess, &reader);
    EXPECT_EQ(layer.id_layer(), 0u);
    EXPECT_TRUE(layer.is_binary_file());
    EXPECT_TRUE(layer.is_enabled());

    filter.scope = XContentFilter::File;
    filter.seekHome();
    layer = filter.find(0, reader);
    EXPECT_EQ(layer.pLineAccess, nullptr);
    EXPECT_EQ(layer.size(), 1u);

    filter.scope = XContentFilter::Scope(7);
    filter.seekHome();
    EXPECT_FALSE(filter.find(0, reader).isValid());
}

TEST(ContentSearch, MarksPerFileAreCapped)
{
    const QByteArray many(300000, 'a');
    const Search s = search(many, QStringLiteral("a"), P);
    EXPECT_EQ(s.layer.size(), quint64(XContentFilter::maxMarksPerFile));
    EXPECT_EQ(s.layer.arMarkRam.back().start, int(XContentFilter::maxMarksPerFile) - 1);
    const Search f = search(many, QStringLiteral("a"), F);
    EXPECT_EQ(f.layer.size(), quint64(XContentFilter::maxMarksPerFile));
}

TEST(ContentSearch, UnitHelpers)
{
    const XByteArray memory(QByteArray("ab\r\ncd\nlast"));
    XLineReaderDA reader(memory, 3, true); // "cd" fits, "last" is cut
    XLineInfo p;
    EXPECT_EQ(XContentFilter::accumulate_line_info(reader, 0, p), 0); // "ab\r" fits in 3 bytes
    EXPECT_EQ(p.posMemory, 0u);
    EXPECT_EQ(p.length, 2u); // without CR and LF
    EXPECT_EQ(p.lengthTotal, 4u);
    const int last = XContentFilter::accumulate_line_info(reader, 2, p); // "las" and "t"
    EXPECT_EQ(last, int(reader.countLines()) - 1);
    EXPECT_EQ(p.posMemory, 7u);
    EXPECT_EQ(p.length, 4u);

    XLineInfo para;
    para.posMemory = 100;
    para.setLengths(11, 12);
    const auto sentences =
        XContentFilter::create_sentences_from_paragraph(para, QStringLiteral("Stop!! \u00e4b."));
    ASSERT_EQ(sentences.size(), 3u);
    EXPECT_EQ(sentences[0].posMemory, 100u);
    EXPECT_EQ(sentences[0].length, 5u);
    EXPECT_EQ(sentences[1].length, 1u);
    EXPECT_EQ(sentences[2].posMemory, 106u);
    EXPECT_EQ(sentences[2].length, 5u); // " äb." in bytes
    EXPECT_TRUE(XContentFilter::create_sentences_from_paragraph(para, QString()).empty());

    XContentFilter filter;
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("b & ~z"), false));
    XLineInfo unit;
    unit.posMemory = 10;
    unit.setLengths(3, 3);
    EXPECT_EQ(marksOf(filter.find_in_paragraph(0, unit, QStringLiteral("\u00e4b"))),
              "12-13 !10-13");
    filter.seekHome();
    EXPECT_EQ(marksOf(filter.find_symbol_in_file(0, reader, XSymbol(XSymbol::FIND, "d"))), "5-6");
    EXPECT_FALSE(filter.rx_find_in_file(0, reader).isValid());
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("b."), true));
    EXPECT_EQ(marksOf(filter.rx_find_in_paragraph(0, unit, QStringLiteral("\u00e4bc"))), "12-14");
}

TEST(ContentSearch, RareBytesAmongLookalikes)
{
    // Terms led by a rare byte, in texts where that byte stands far more often than the term:
    // every hit, in order and overlapping, also after the search has given up on the rare byte.
    QByteArray dense;
    for (int i = 0; i < 3000; ++i)
        dense += i % 97 == 0 ? "qq_x" : (i % 3 ? "q_" : "q");
    QByteArray sparse(5000, 'a');
    sparse.replace(0, 3, "Zq7");
    sparse.replace(2500, 3, "Zq7");
    sparse.replace(4997, 3, "Zq7");
    const struct
    {
        const char *term;
        QByteArray text;
    } cases[] = {
        {"q_x", dense}, // the fallback from the rare byte to the pair test
        {"qq", dense}, // overlapping hits of one byte
        {"Zq7", sparse}, // at the first and the last possible place
        {"7", sparse}, // one byte
        {"q_x", "q_q_x"}, // shorter than one vector
        {"\xC3\xA4q", dense}, // no hit at all
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.term);
        const QByteArray term(c.term);
        QStringList expected;
        for (int at = c.text.indexOf(term); at >= 0; at = c.text.indexOf(term, at + 1))
            expected << QStringLiteral("%1-%2").arg(at).arg(at + term.size());
        for (XContentFilter::Scope scope : {F, P}) {
            const Search s = search(c.text, QString::fromUtf8(term), scope);
            ASSERT_TRUE(s.compiled);
            EXPECT_EQ(marksOf(s.layer), expected.join(QLatin1Char(' '))) << int(scope);
        }
    }
}

TEST(ContentSearch, HitsAtEveryPlaceOfTheVectorSteps)
{
    // The finder tests many places per step, two steps at once, and the last places one by one:
    // a term at every place of texts around those lengths is found exactly there, with and
    // without case, between filler where its rare bytes stand as in the term but the rest differs.
    const struct
    {
        const char *query;
        const char *placed;
        const char *filler;
    } terms[] = {
        {"irqsave", "irqsave", "irqsavx "},
        {"irqSAVE{i}", "IRQsave", "IrQSaVx_"},
        {"v", "v", "qiaxres"},
    };
    for (const auto &t : terms) {
        const QByteArray placed(t.placed);
        const QByteArray filler(t.filler);
        for (int length : {31, 32, 33, 63, 64, 65, 96, 97, 131}) {
            for (int at = 0; at + placed.size() <= length; ++at) {
                SCOPED_TRACE(
                    qPrintable(QStringLiteral("%1 at %2 of %3").arg(t.query).arg(at).arg(length)));
                QByteArray text;
                for (int i = 0; i < length; ++i)
                    text += filler[i % filler.size()];
                text.replace(at, placed.size(), placed);
                const Search s = search(text, QString::fromLatin1(t.query), F);
                ASSERT_TRUE(s.compiled);
                EXPECT_EQ(marksOf(s.layer),
                          QStringLiteral("%1-%2").arg(at).arg(at + placed.size()));
            }
        }
    }
}

// The evaluation as the rules describe it, over decoded text: the road the engine must match.
// Offsets are those of the file's bytes, also where the bytes are not valid UTF-8.
namespace reference {

// Bytes of the well-formed sequence at p (0: none), as QString::fromUtf8 reads them.
int sequenceAt(const unsigned char *p, const unsigned char *end)
{
    const unsigned b = p[0];
    auto cont = [&](int i) {
        return p + i < end && (p[i] & 0xC0) == 0x80;
    };
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        const unsigned cp = ((b & 0x0F) << 12) | ((p[1] & 0x3Fu) << 6);
        return cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) ? 0 : 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        const unsigned cp = ((b & 0x07) << 18) | ((p[1] & 0x3Fu) << 12);
        return cp < 0x10000 || cp > 0x10FFFF ? 0 : 4;
    }
    return 0;
}

struct Unit
{
    qint64 pos;
    QString text;
    std::vector<int> offs; // per QChar the offset of its first byte, then the byte count
    qint64 notLen;
};

// The unit's text as QString::fromUtf8 gives it, with the byte offset of every QChar.
Unit unitOf(qint64 pos, const QByteArray &bytes)
{
    Unit u {pos, QString(), {}, bytes.size()};
    const unsigned char *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const unsigned char *end = b + bytes.size();
    const unsigned char *p = b;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        p += 3;
    while (p < end) {
        const int len = sequenceAt(p, end);
        // Taken apart by hand: decoding a lone sequence would drop a byte order mark.
        uint cp = p[0];
        if (len == 2)
            cp = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        else if (len == 3)
            cp = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        else if (len == 4)
            cp = ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6)
                | (p[3] & 0x3Fu);
        if (len == 0)
            cp = QChar::ReplacementCharacter;
        const bool pair = QChar::requiresSurrogates(cp);
        u.text += pair ? QChar(QChar::highSurrogate(cp)) : QChar(ushort(cp));
        u.offs.push_back(int(p - b));
        if (pair) {
            u.text += QChar(QChar::lowSurrogate(cp));
            u.offs.push_back(int(p - b));
        }
        p += len == 0 ? 1 : len;
    }
    u.offs.push_back(bytes.size());
    EXPECT_EQ(u.text, QString::fromUtf8(bytes.constData(), bytes.size()));
    return u;
}

// A character that may stand beside a whole word: the framework's delimiters, '$', control
// characters, separators, punctuation but '_', symbols, and numbers that are no digits.
bool besideWord(uint cp)
{
    if (cp < 0x10000 && orv::XDelimiter::sDelimAll.contains(QChar(ushort(cp))))
        return true;
    if (cp == '$')
        return true;
    if (cp == '_')
        return false;
    const QChar::Category c = QChar::category(cp);
    return c == QChar::Other_Control || c == QChar::Separator_Space || c == QChar::Separator_Line
        || c == QChar::Separator_Paragraph
        || (c >= QChar::Punctuation_Connector && c <= QChar::Punctuation_Other)
        || (c >= QChar::Symbol_Math && c <= QChar::Symbol_Other) || c == QChar::Number_Other;
}

// A match from first to last (UTF-16 indexes) is a whole word: it neither begins nor ends with a
// delimiter of the framework's set, and what stands beside it may stand beside a word.
bool wholeWord(const QString &s, int first, int last)
{
    const QString &delims = orv::XDelimiter::sDelimAll;
    if (delims.contains(s[first]) || delims.contains(s[last]))
        return false;
    if (first > 0) {
        uint cp = s[first - 1].unicode();
        if (s[first - 1].isLowSurrogate() && first > 1 && s[first - 2].isHighSurrogate())
            cp = QChar::surrogateToUcs4(s[first - 2], s[first - 1]);
        if (!besideWord(cp))
            return false;
    }
    if (last + 1 < s.size()) {
        uint cp = s[last + 1].unicode();
        if (s[last + 1].isHighSurrogate() && last + 2 < s.size() && s[last + 2].isLowSurrogate())
            cp = QChar::surrogateToUcs4(s[last + 1], s[last + 2]);
        if (!besideWord(cp))
            return false;
    }
    return true;
}

// A reader record of File scope: its text, and for a piece of a longer line, the text from its
// start to the end of the line, in which the hits that run over the piece's end are found.
struct Record
{
    Unit unit;
    bool cut = false;
    Unit rest;
};

struct Eval
{
    const std::vector<XSymbol> &sym;
    size_t cur = 0;
    bool fileScope = false;
    const std::vector<Record> *records = nullptr;

    void eat()
    {
        int n = 0;
        while (cur < sym.size()) {
            const XSymbol &s = sym[cur++];
            if (s.isBracketOpen())
                ++n;
            else if (s.isBracketClose() && n-- == 0)
                break;
        }
    }

    // The hits that begin before byte own of the unit and end after byte past.
    static void hits(const Unit &u, const XSymbol &t, std::vector<XRam> &out, size_t limit,
                     int own = INT_MAX, int past = -1)
    {
        const Qt::CaseSensitivity cs = t.flagIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
        for (int from = 0; out.size() < limit;) {
            const int p = u.text.indexOf(t.text, from, cs);
            if (p < 0 || u.offs[size_t(p)] >= own)
                break;
            from = p + 1;
            if (t.flagWholeWord && !wholeWord(u.text, p, p + t.text.size() - 1))
                continue;
            const int end = u.offs[size_t(p + t.text.size())];
            if (end <= past)
                continue;
            out.emplace_back(int(u.pos + u.offs[size_t(p)]), int(u.pos + end));
        }
    }

    XRamLayer term(const Unit &u, const XSymbol &t)
    {
        XRamLayer h;
        if (!fileScope) {
            hits(u, t, h.arMarkRam, 1u << 30);
        } else {
            const size_t limit = t.countMinimum > 0 ? t.countMinimum : (1u << 30);
            for (const Record &r : *records) {
                hits(r.unit, t, h.arMarkRam, limit);
                const int cut = int(r.unit.notLen);
                if (r.cut)
                    hits(r.rest, t, h.arMarkRam, limit, cut, cut);
            }
        }
        if (t.countMinimum > 0 && h.size() < t.countMinimum)
            h.clear();
        return h;
    }

    // true: the group holds, with marks or (File scope) through a negation that holds.
    XRamLayer walk(const Unit &u, bool &truth)
    {
        XRamLayer r;
        truth = false;
        bool andP = false, notP = false;
        while (cur < sym.size()) {
            const XSymbol &s = sym[cur++];
            XRamLayer h;
            bool present = false;
            if (s.isBracketOpen()) {
                h = walk(u, present);
            } else if (s.isBracketClose()) {
                return r;
            } else if (s.isFind()) {
                h = term(u, s);
                present = h.isValid();
            } else {
                if (s.is_op_OR()) {
                    andP = false;
                    if (r.isValid()) {
                        eat();
                        return r;
                    }
                } else if (s.is_op_AND()) {
                    andP = true;
                    if (!truth) {
                        eat();
                        return r;
                    }
                } else if (s.is_op_NOT()) {
                    notP = true;
                }
                continue;
            }
            if (!notP) {
                if (present) {
                    r.merge_ramLayer(h);
                    truth = true;
                } else if (andP) {
                    r.clear();
                    truth = false;
                    eat();
                    return r;
                }
            } else if (!present) {
                if (!fileScope)
                    r.add_mark(XRam(int(u.pos), int(u.pos + u.notLen), 11));
                truth = true;
            } else if (andP) {
                r.clear();
                truth = false;
                eat();
                return r;
            }
            andP = notP = false;
        }
        return r;
    }
};

XRamLayer find(const QByteArray &bytes, const XLineReaderDA &reader, const XContentFilter &f)
{
    const std::vector<XLineInfo> &lines = reader.lineInfos();
    XRamLayer result;
    if (f.scope == XContentFilter::File) {
        std::vector<Record> records;
        for (size_t i = 0; i < lines.size(); ++i) {
            const XLineInfo &li = lines[i];
            if (li.length == 0)
                continue;
            Record r;
            r.unit = unitOf(qint64(li.posMemory), bytes.mid(int(li.posMemory), int(li.length)));
            size_t last = i;
            while (!lines[last].flagLF && last + 1 < lines.size()
                   && lines[last + 1].lineNr == li.lineNr)
                ++last;
            r.cut = last > i;
            if (r.cut) {
                const qint64 end = qint64(lines[last].posMemory + lines[last].length);
                r.rest = unitOf(qint64(li.posMemory),
                                bytes.mid(int(li.posMemory), int(end - qint64(li.posMemory))));
            }
            records.push_back(r);
        }
        Eval e {f.arSymbol};
        e.fileScope = true;
        e.records = &records;
        bool truth = false;
        return e.walk(Unit {0, QString(), {0}, 0}, truth);
    }
    for (size_t i = 0; i < lines.size();) {
        size_t n = i + 1;
        while (n < lines.size() && lines[n].lineNr == lines[i].lineNr)
            ++n;
        const qint64 pos = qint64(lines[i].posMemory);
        qint64 len = n < lines.size()
            ? qint64(lines[n].posMemory) - pos - 1
            : qint64(lines[n - 1].posMemory + lines[n - 1].lengthTotal) - pos - 1;
        if (len > 0 && bytes[int(pos + len - 1)] == '\r')
            --len;
        i = n;
        if (len == 0)
            continue;
        const QByteArray paragraph = bytes.mid(int(pos), int(len));
        const Unit whole = unitOf(pos, paragraph);
        std::vector<Unit> units;
        if (f.scope == XContentFilter::Paragraph) {
            units.push_back(whole);
        } else {
            // Each sentence ends after its mark; the first one begins with the paragraph's bytes.
            const QString &text = whole.text;
            int startByte = 0;
            int start = 0;
            for (int k = 0; k <= text.size(); ++k) {
                if (k < text.size() && !orv::XDelimiter::sDelimAll_Sentence.contains(text[k]))
                    continue;
                if (k == text.size() && start == k)
                    break;
                const int end = k < text.size() ? k + 1 : k;
                const int endByte = end < text.size() ? whole.offs[size_t(end)] : int(len);
                units.push_back(
                    unitOf(pos + startByte, paragraph.mid(startByte, endByte - startByte)));
                startByte = endByte;
                start = end;
            }
        }
        for (const Unit &u : units) {
            Eval e {f.arSymbol};
            bool truth = false;
            result.add_ram_layer(e.walk(u, truth));
        }
    }
    return result;
}

} // namespace reference

TEST(ContentSearch, MatchesTheReferenceEvaluation)
{
    // Small alphabets make hits, whole words, case and overlaps frequent. Bad bytes, byte order
    // marks and the two characters that fold to ASCII letters take the engine off its byte road.
    // clang-format off
    const std::vector<QByteArray> pieces = {
        "a", "b", "A", "ab", " ", ".", "\n", "\r\n", "\xC3\xA4", "\xE4\xB8\xAD", "!", "(", "ba",
        "B", "\xE3\x80\x82", "aa", "\xE4", "\x80", "\xEF\xBB\xBF", "\xE2\x84\xAA", "\xC5\xBF", "k",
        "s", "\xF0\x9F\x98\x80", "\xF0\x9F"};
    // clang-format on
    const QStringList terms = {"a",  "b",       "ab", "A", "\"a b\"", "aa", "\u00e4",    "\u4e2d",
                               "b.", "a\u00e4", "k",  "s", "\u212A",  "sk", "\U0001F600"};
    const QStringList options = {"", "{i}", "{w}", "{2}", "{i,w}", "{w,2}"};
    const QStringList ops = {" & ", " | ", " & ~", " | ~"};
    std::mt19937 rng(12345);
    auto pick = [&](const QStringList &l) {
        return l[int(rng() % unsigned(l.size()))];
    };
    int compared = 0;
    for (int round = 0; round < 600; ++round) {
        QByteArray bytes;
        const int n = 1 + int(rng() % 40);
        for (int i = 0; i < n; ++i)
            bytes += pieces[rng() % pieces.size()];
        QString query =
            (rng() % 4 == 0 ? QStringLiteral("~") : QString()) + pick(terms) + pick(options);
        const int more = int(rng() % 3);
        for (int i = 0; i < more; ++i) {
            QString operand = pick(terms) + pick(options);
            if (rng() % 3 == 0)
                operand =
                    QStringLiteral("(") + operand + pick(ops) + pick(terms) + QStringLiteral(")");
            query += pick(ops) + operand;
        }
        const XByteArray memory(bytes);
        const quint64 maxLine = rng() % 2 ? 0x10000 : 4 + rng() % 8;
        for (XContentFilter::Scope scope : {P, S, F}) {
            XContentFilter filter;
            ASSERT_TRUE(filter.createSymbols(query, false)) << query.toStdString();
            filter.scope = scope;
            // Before the reader has made its records, the engine finds the lines in the bytes
            // where every line is one record; after, it reads the records.
            XLineReaderDA fresh(memory, maxLine, true);
            filter.seekHome();
            const XRamLayer engine = filter.find(0, fresh);
            XLineReaderDA reader(memory, maxLine, true);
            reader.lineInfos();
            filter.seekHome();
            const XRamLayer fromRecords = filter.find(0, reader);
            filter.seekHome();
            const XRamLayer expected = reference::find(bytes, reader, filter);
            ASSERT_EQ(marksOf(engine), marksOf(expected))
                << "query '" << query.toStdString() << "' scope " << int(scope) << " max "
                << maxLine << " bytes " << bytes.toHex().toStdString();
            ASSERT_EQ(marksOf(fromRecords), marksOf(expected))
                << "query '" << query.toStdString() << "' scope " << int(scope) << " max "
                << maxLine << " bytes " << bytes.toHex().toStdString();
            ++compared;
        }
    }
    EXPECT_EQ(compared, 1800);
}
