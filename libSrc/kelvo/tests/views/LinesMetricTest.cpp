/*
 * Checks how a pixel offset in a row becomes a character index, and how a character index becomes
 * the word or sentence around it. Expected offsets are measured with QFontMetrics on the same font
 * that is passed to the function under test, so the results do not depend on which fixed font the
 * system supplies.
 */
#include <orv/XLinesMetric.h>

#include <QFontDatabase>
#include <QFontMetrics>

#include <gtest/gtest.h>

using orv::viewText::XLinesMetric;

namespace {

QFont fixedFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(14);
    return font;
}

} // namespace

TEST(LinesMetric, CharactersWordsAndSentences)
{
    const QFont font = fixedFont();
    const QFontMetrics fm(font);
    const QString text = QStringLiteral("abcdef");
    EXPECT_EQ(XLinesMetric::indexFromString(text, font, fm.horizontalAdvance(text, 2) + 1), 2);
    EXPECT_EQ(XLinesMetric::indexFromString(text, font, 0), 0);
    const int end = fm.horizontalAdvance(text);
    const int x = fm.horizontalAdvance(QStringLiteral("X"));
    // Past the text's end there is a margin one "X" wide: just inside it the answer is still the
    // last index, 5, and just beyond it the answer is -1.
    EXPECT_EQ(XLinesMetric::indexFromString(text, font, end + x - 1), 5);
    EXPECT_EQ(XLinesMetric::indexFromString(text, font, end + x + 1), -1);
    EXPECT_EQ(XLinesMetric::indexFromString(QString(), font, 0), -1);

    const QString words = QStringLiteral("hello world. Two more!");
    const orv::XStringRef first = XLinesMetric::getWordAt(words, 2);
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(first.posBegin(), 0u);
    EXPECT_EQ(first.toString(), QStringLiteral("hello"));
    EXPECT_EQ(XLinesMetric::getWordAt(words, 7).toString(), QStringLiteral("world"));
    EXPECT_FALSE(XLinesMetric::getWordAt(words, 5).isValid());
    EXPECT_FALSE(XLinesMetric::getWordAt(words, -1).isValid());
    EXPECT_FALSE(XLinesMetric::getWordAt(words, words.length()).isValid());
    const orv::XStringRef sentence = XLinesMetric::getSentenceAt(words, 15);
    // The dot at 11 and the exclamation mark at 21 bound the sentence and are left out, while the
    // space at 12 stays as its first character.
    EXPECT_EQ(sentence.toString(), QStringLiteral(" Two more"));
    EXPECT_EQ(sentence.posBegin(), 12u);
    EXPECT_EQ(XLinesMetric::wordUnderIndex(QStringLiteral("a.b{c}"), 2), QStringLiteral("b"));
    EXPECT_EQ(XLinesMetric::wordUnderIndex(QStringLiteral("a.b{c}"), 1), QString());
}

// Rows past a thousand characters are measured in pieces: the characters found are those of
// measuring the whole prefixes, give or take a character where rounding meets a glyph edge.
TEST(LinesMetric, LongRowsFindTheCharactersOfTheWholeText)
{
    const QFont font = fixedFont();
    const QFontMetrics fm(font);
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += i % 11 == 3 ? QChar(0x4e00 + i % 50) : QChar('a' + i % 26);
    for (int chars : {0, 1, 255, 256, 257, 1500, 2998}) {
        SCOPED_TRACE(chars);
        // One pixel beyond the prefix lies inside the character at index chars, not on the edge it
        // shares with the one before.
        const int x = fm.horizontalAdvance(text, chars) + 1;
        const int found = XLinesMetric::indexFromString(text, font, x);
        EXPECT_LE(std::abs(found - chars), 1) << found;
    }
    EXPECT_EQ(XLinesMetric::indexFromString(text, font, fm.horizontalAdvance(text) + 1), 2999);
    EXPECT_EQ(XLinesMetric::indexFromString(text, font, fm.horizontalAdvance(text) + 400), -1);
}
