// The regular-expression search over the raw bytes against the same search over each unit's
// decoded text with QRegularExpression itself: same files, marks, counts and reasons.

#include <orv/XByteArray.h>
#include <orv/XContentFilter.h>
#include <orv/XLineReaderDA.h>

#include "MarksText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <random>

using orv::XByteArray;
using orv::XLineReaderDA;
using orv::find::XContentFilter;
using orv::find::XRamLayer;
using orvtest::marksOf;

namespace {

struct Outcome
{
    bool matched = false;
    QString marks;
    quint64 hits = 0;
    orv::NotSearched reason = orv::NotSearched::None;
};

void expectSame(const Outcome &bytes, const Outcome &text)
{
    EXPECT_EQ(bytes.matched, text.matched);
    EXPECT_EQ(bytes.marks, text.marks);
    EXPECT_EQ(bytes.hits, text.hits);
    EXPECT_EQ(int(bytes.reason), int(text.reason));
}

Outcome searchOnce(const XByteArray &memory, const QString &pattern, XContentFilter::Scope scope,
                   bool overText, quint64 maxLine)
{
    XLineReaderDA reader(memory, maxLine, true);
    XContentFilter filter;
    EXPECT_TRUE(filter.createSymbols(pattern, true)) << pattern.toStdString();
    filter.scope = scope;
    filter.setRegexOverText(overText);
    const XRamLayer layer = filter.find(0, reader);
    Outcome o;
    o.matched = layer.isValid();
    o.marks = marksOf(layer);
    o.hits = layer.arMarkRam.size() + layer.hitsWithoutMark;
    o.reason = filter.notSearched();
    return o;
}

const XContentFilter::Scope kScopes[] = {XContentFilter::File, XContentFilter::Paragraph,
                                         XContentFilter::Sentence};

// Lines made of pieces of code, prose in several scripts, and the bytes that take a unit off the
// byte road: bad sequences, a byte order mark, NUL, a lone carriage return.
QByteArray randomText(unsigned seed, bool bomFirst, bool trap)
{
    // clang-format off
    static const char *const pieces[] = {
        "static int foo_probe(", "static int bar_2_probe(", "static  int x_probe(",
        "spin_lock_irqsave(&dev->lock", "spin_lock_irqrestore(&q->lock)",
        "spin_lock_irq(&dev->lock)", "spin_lock_irqsave(&dev->locked", "reg_val123x",
        "abc_def000x", "a_b12x", " ", "  ", "\t", ".", "! ", "? ", ", ", "dev->lock",
        "lock_", "foo", "bar", "gr\xC3\xBC\xC3\x9F" "e", "\xC3\x84rger", "STRASSE",
        "stra\xC3\x9F" "e", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80",
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x80\x82", "\xF0\x9F\x98\x80", "\xE2\x80\xA6",
        "\xE2\x84\xAA" "elvin", "kelvin", "\xC5\xBF" "tatic", "aa", "abba", "xyzzy",
        "\xEF\xBB\xBF", "", "\xE4", "\xC3(", "\xED\xA0\x80",
        "\xF4\x90\x80\x80", "\xC0\xAF", "\xF0\x9F", "\r", "x", "static", "STATIC", "Static",
    };
    // clang-format on
    const int count = int(sizeof pieces / sizeof pieces[0]);
    std::mt19937 rng(seed);
    QByteArray text = bomFirst ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (int line = 0; line < 150; ++line) {
        const int n = int(rng() % 12);
        for (int i = 0; i < n; ++i) {
            const int k = int(rng() % unsigned(count));
            // The empty piece stands for a NUL byte.
            if (pieces[k][0] == 0)
                text += QByteArray(1, '\0');
            else
                text += pieces[k];
        }
        // The backtracking trap; each search that meets it takes a tenth of a second.
        if (line == 75 && trap)
            text += QByteArray(30, 'a') + " ab";
        text += rng() % 4 == 0 ? "\r\n" : "\n";
    }
    return text;
}

} // namespace

TEST(RegexBytes, SameAsTheDecodedText)
{
    const struct
    {
        const char *pattern;
        const char *what; // what the row proves
    } rows[] = {
        {"^static int [a-z_0-9]+_probe\\(", "an anchor after a literal found in the bytes"},
        {"spin_lock_irq(save|restore)\\(&[a-z_]+->lock\\b", "alternatives, a word boundary"},
        {"[a-z]+_[a-z]+\\d{3}x", "classes found in the bytes"},
        {"\\w+$", "the end of a unit, also before a carriage return"},
        {"\\bgr\\w+", "\\w takes no letter beyond ASCII"},
        {"(*UCP)\\bgr\\w+", "(*UCP): \\w and \\b take letters beyond ASCII"},
        {"(?i)\u00e4rger|strasse", "case ignored beyond ASCII"},
        {"(?i)kelvin|static", "letters that fold to ASCII from beyond it"},
        {"(?i)static int", "case ignored in the bytes looked for"},
        {"(?<=dev->)lock(?!_|ed)", "look-behind and look-ahead"},
        {"(\\w)\\1", "a back-reference"},
        {"x*", "empty matches mark nothing and end no unit"},
        {"(?=a)|b", "an empty alternative beside a non-empty one"},
        {"foo$\\n^bar", "only across a line end: never"},
        {"o\\s+b", "blanks, not line ends"},
        {"(a+)+b", "too much backtracking: not searched"},
        {".", "bad bytes match as replacement characters"},
        {"\\x{FFFD}+", "replacement characters only where bytes were bad"},
        {"\\p{Cyrillic}+", "a property of characters beyond ASCII"},
        {"\u65e5\u672c", "a literal beyond ASCII found in the bytes"},
        {"\\x00|\\r", "NUL and a carriage return inside a line"},
        {"\\x{FEFF}", "a byte order mark inside a line is a character"},
    };
    // What the table must show over the texts, to be worth its rows.
    int matched = 0;
    int gaveUp = 0;
    // A short cut makes the reader split long lines: paragraphs of several records.
    const struct
    {
        unsigned seed;
        bool bomFirst;
        bool trap;
        quint64 maxLine;
    } texts[] = {
        {1, false, false, 0x10000}, {1, false, false, 40},     {2, true, false, 0x10000},
        {2, true, false, 40},       {3, false, true, 0x10000},
    };
    for (const auto &t : texts) {
        const XByteArray memory(randomText(t.seed, t.bomFirst, t.trap));
        for (const auto &row : rows) {
            const QString pattern = QString::fromUtf8(row.pattern);
            for (XContentFilter::Scope scope : kScopes) {
                SCOPED_TRACE(testing::Message()
                             << row.what << ": " << row.pattern << ", seed " << t.seed << ", cut "
                             << t.maxLine << ", scope " << int(scope));
                const Outcome text = searchOnce(memory, pattern, scope, true, t.maxLine);
                expectSame(searchOnce(memory, pattern, scope, false, t.maxLine), text);
                matched += text.matched ? 1 : 0;
                gaveUp += text.reason == orv::NotSearched::MatcherFailed ? 1 : 0;
            }
        }
    }
    EXPECT_GT(matched, 150);
    EXPECT_EQ(gaveUp, 3);
}

TEST(RegexBytes, SyntaxThatHidesWhatAMatchHolds)
{
    // Each text holds a match: the bytes looked for before the matcher must not skip it.
    const struct
    {
        const char *pattern;
        const char *text;
    } rows[] = {
        {"a{2,3}b", "xaab"},
        {"(ab){2}c", "ababc"},
        {"x(?:ab|cd)+y", "xcdaby"},
        {"[]a]+b", "]]ab"},
        {"[a-]x", "-x"},
        {"[\\d-]+x", "1-2x"},
        {"[a\\-z]q", "-q"},
        {"\\d{3}\\.\\d", "123.4"},
        {"colou?r", "color"},
        {"a++b", "aab"},
        {"a*?b", "aab"},
        {"(?>ab|a)c", "abc"},
        {"a|b|", "b"},
        {"(?<=a)b", "ab"},
        {"a(?=b)", "ab"},
        {"(a)(?:x\\1)+", "axaxa"},
        {"(?i)[a-c]+z", "ABz"},
        {"(?i)k", "\xE2\x84\xAA"}, // the Kelvin sign
        {"(?i)[j-l]y", "\xE2\x84\xAAy"}, // the same in a class
        {"(?i)is", "I\xC5\xBF"}, // the long s
        {"(?i)\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},
        {"\xC3\xA9+", "\xC3\xA9\xC3\xA9"},
        {"a\\Qb.c\\E", "ab.c"},
        {"\\x41b", "Ab"},
        {"(?x) a b", "ab"},
        {"a# not a comment", "a# not a comment"},
        {"a{,3}", "a{,3}"},
        {"[[:alpha:]]+1", "ab1"},
        {"\\tx", "\tx"},
        {"(?:)+q", "q"},
        {"(?:a|bc)d", "bcd"},
        {"(?:ab|cd)(?:ef|gh)", "cdef"},
        {"\\bx\\b", "x"},
        {"[^a-z]x", "Ax"},
        {"\\Dx", "\xC3\xA4x"},
        {"(?i)static int", "\xC5\xBFTATIC INT"},
        // Runs longer than those looked for: known by their two ends.
        {"(?:abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZxyz|xy)Z",
         "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZxyzZ"},
        {"(?:0123456789){8}Z",
         "01234567890123456789012345678901234567890123456789012345678901234567890123456789Z"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.pattern);
        const XByteArray memory(QByteArray(row.text) + "\n");
        const QString pattern = QString::fromUtf8(row.pattern);
        for (XContentFilter::Scope scope : kScopes) {
            const Outcome text = searchOnce(memory, pattern, scope, true, 0x10000);
            // (A full stop ends a sentence: some matches are no sentence's.)
            EXPECT_TRUE(text.matched || scope == XContentFilter::Sentence);
            expectSame(searchOnce(memory, pattern, scope, false, 0x10000), text);
        }
    }
}

TEST(RegexBytes, WhereTheWidthsDiffer)
{
    // PCRE2 over UTF-8 and over UTF-16 disagree on these: they are matched on the decoded text.
    const struct
    {
        const char *pattern;
        const char *text;
        const char *marks;
    } rows[] = {
        // A back reference inside its own group: the least length of a match is taken too long.
        {".(a|\\1*)", "\xE2\x84\xAA", ""},
        // A verb that steers backtracking meets the start-up optimizations on code units.
        {"(*COMMIT)\xC3\xA4", "\xC3\x83\xC3\xA4", "2-4"},
        {"(?i)(*COMMIT)\xC3\xA4", "x\xC3\xA4", "1-3"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.pattern);
        const XByteArray memory(QByteArray(row.text) + "\n");
        const QString pattern = QString::fromUtf8(row.pattern);
        const Outcome text = searchOnce(memory, pattern, XContentFilter::Paragraph, true, 0x10000);
        EXPECT_EQ(text.marks, QString::fromLatin1(row.marks));
        expectSame(searchOnce(memory, pattern, XContentFilter::Paragraph, false, 0x10000), text);
    }
}

namespace {

// A random pattern of the syntax that the bytes looked for before the matcher are read from, and
// of some that they are not.
QString randomPattern(std::mt19937 &rng, int depth)
{
    static const char *const atoms[] = {
        "a",      "b",         "k",        "K",         "s",           "_",           "1",
        " ",      "\\.",       "\\(",      "[ab]",      "[a-c]",       "[^a]",        "[k_]",
        "\\d",    "\\w",       "\\s",      ".",         "\\b",         "^",           "$",
        "\\1",    "[]a]",      "\xC3\xA4", "\\x{212A}", "\\p{L}",      "(?=a)",       "(?!b)",
        "(?<=a)", "(*COMMIT)", "(?1)",     "\\K",       "(?|(a)|(b))", "(?<n>a)",     "\\k<n>",
        "\\X",    "\\R",       "(?>a+)",   "(?m)^",     "(?s).",       "[[:alpha:]]",
    };
    static const char *const quantifiers[] = {"",    "",      "",     "?",  "*", "+",
                                              "{2}", "{1,3}", "{2,}", "+?", "*+"};
    QString out;
    const int items = 1 + int(rng() % 4);
    for (int i = 0; i < items; ++i) {
        if (depth < 2 && rng() % 4 == 0) {
            out += QStringLiteral("(");
            const int branches = 1 + int(rng() % 3);
            for (int b = 0; b < branches; ++b)
                out += (b ? QStringLiteral("|") : QString()) + randomPattern(rng, depth + 1);
            out += QStringLiteral(")");
        } else {
            out += QString::fromUtf8(atoms[rng() % (sizeof atoms / sizeof atoms[0])]);
        }
        out +=
            QString::fromLatin1(quantifiers[rng() % (sizeof quantifiers / sizeof quantifiers[0])]);
    }
    if (depth == 0 && rng() % 3 == 0)
        out = QStringLiteral("(?i)") + out;
    if (depth == 0 && rng() % 4 == 0)
        out += QStringLiteral("|") + randomPattern(rng, 1);
    return out;
}

} // namespace

TEST(RegexBytes, SameForRandomPatterns)
{
    std::mt19937 rng(99);
    static const char *const letters[] = {"a",        "b",        "c",    "A",    "B",
                                          "k",        "K",        "s",    "S",    "_",
                                          "1",        " ",        ".",    "(",    "\xE2\x84\xAA",
                                          "\xC5\xBF", "\xC3\xA4", "\xE4", "\r\n", "\n"};
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += letters[rng() % (sizeof letters / sizeof letters[0])];
    const XByteArray memory(text);
    int compared = 0;
    int matched = 0;
    int skippedGiveUps = 0;
    for (int round = 0; round < 800; ++round) {
        const QString pattern = randomPattern(rng, 0);
        XContentFilter probe;
        if (!probe.createSymbols(pattern, true))
            continue;
        SCOPED_TRACE(pattern.toStdString());
        const XContentFilter::Scope scope = kScopes[rng() % 3];
        const Outcome byText = searchOnce(memory, pattern, scope, true, 0x10000);
        const Outcome byBytes = searchOnce(memory, pattern, scope, false, 0x10000);
        // A line without the bytes every match holds never reaches the matcher, which then cannot
        // give up on it as the text matcher may: the file is searched after all.
        if (byText.reason == orv::NotSearched::MatcherFailed
            && byBytes.reason == orv::NotSearched::None) {
            ++skippedGiveUps;
            continue;
        }
        expectSame(byBytes, byText);
        ++compared;
        matched += byText.matched ? 1 : 0;
    }
    EXPECT_GT(compared, 300);
    EXPECT_GT(matched, 150);
    EXPECT_LT(skippedGiveUps, 10);
}

TEST(RegexBytes, SameOverALineOfSeventeenMiB)
{
    // One line longer than a paragraph is searched in overlapping pieces: matches on both sides
    // of the cut between them, bad bytes in the last piece; and a run that makes the matcher give
    // up.
    std::mt19937 rng(7);
    QByteArray line;
    line.reserve(17 << 20);
    static const char *const words[] = {"alpha ", "beta ", "gamma_", "delta ", "eps "};
    while (line.size() < (17 << 20)) {
        if (line.size() > (15 << 20) + (15 << 16) && line.size() < (16 << 20) + (4 << 16)
            && rng() % 8 == 0)
            line += "spin_lock_irqsave(&dev->lock) ";
        // Sentences of some thousand bytes.
        line += rng() % 1000 == 0 ? "end. " : words[rng() % 5];
    }
    line.replace(line.size() - 100, 1, "\xE4");
    const XByteArray memory(line + "\nspin_lock_irqsave(&x->lock)\n");
    // The run makes the matcher run out of stack; a shorter line does for it.
    QByteArray trapped = line.left(2 << 20);
    trapped.replace(1 << 20, 30000, QByteArray(30000, 'a'));
    const XByteArray trap(trapped);
    const struct
    {
        const XByteArray &memory;
        const char *pattern;
        XContentFilter::Scope scope;
    } rows[] = {
        {memory, "spin_lock_irq(save|restore)\\(&[a-z_]+->lock\\b", XContentFilter::File},
        {memory, "spin_lock_irq(save|restore)\\(&[a-z_]+->lock\\b", XContentFilter::Paragraph},
        {memory, "spin_lock_irq(save|restore)\\(&[a-z_]+->lock\\b", XContentFilter::Sentence},
        {memory, "^\\w+", XContentFilter::Paragraph},
        {trap, "(a|b)*c", XContentFilter::Paragraph},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.pattern << ", scope " << int(row.scope));
        const QString pattern = QString::fromUtf8(row.pattern);
        const Outcome text = searchOnce(row.memory, pattern, row.scope, true, 0x10000);
        EXPECT_TRUE(text.matched || text.reason == orv::NotSearched::MatcherFailed);
        expectSame(searchOnce(row.memory, pattern, row.scope, false, 0x10000), text);
    }
}
