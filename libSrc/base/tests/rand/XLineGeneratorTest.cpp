/*
 * Checks the generator for lines of sample text in several scripts. Params sets the length, the
 * words, the script and the delimiters, and genLine() builds one line that ends with a character
 * from the chosen set of endings. Characters are either drawn at random or taken in order from the
 * script, depending on the sequence flag.
 */
#include <orv/XLineGenerator.h>

#include <gtest/gtest.h>

using orv::XLineGenerator;

TEST(XLineGenerator, RepeatsWithoutReseeding)
{
    XLineGenerator a;
    XLineGenerator b;
    XLineGenerator::Params p;
    p.sequence = false;
    p.lang = XLineGenerator::GREEK;
    // With the sequence off the characters are random, yet two new generators agree because they
    // start from the same state.
    EXPECT_EQ(a.genLines(5, p), b.genLines(5, p));
    const QString line = a.genLine(p);
    EXPECT_EQ(line.size(), 80);
    // The last of the 80 positions is the sentence ending and is checked on its own.
    for (QChar c : line.left(79))
        EXPECT_TRUE(c == QLatin1Char(' ') || (c.unicode() >= 0x0391 && c.unicode() <= 0x03C9));
    EXPECT_TRUE(XLineGenerator::sLineEndingASCII.contains(line.back()));
}

TEST(XLineGenerator, ShapesOfLines)
{
    XLineGenerator g;
    XLineGenerator::Params p;
    p.lineLen = 1;
    const QString one = g.genLine(p);
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(XLineGenerator::sLineEndingASCII.contains(one[0]));

    // A running sequence continues across words; the last two positions never break.
    p.lineLen = 6;
    p.wordLen = 2;
    p.uppercase = false;
    p.sequence = true;
    const QString six = g.genLine(p);
    // Words of two letters give "ab", a blank and "cd"; the sixth position belongs to the ending.
    EXPECT_EQ(six.left(5), QStringLiteral("ab cd"));
    EXPECT_TRUE(XLineGenerator::sLineEndingASCII.contains(six[5]));

    p.lineLen = 40;
    p.wordDelimiter = XLineGenerator::WORD_DELIMITER::CHINESE;
    p.sentenceEnding = XLineGenerator::SENTENCE_ENDING::CHINESE;
    p.lang = XLineGenerator::CHINESE_SMALL;
    const QString cjk = g.genLine(p);
    EXPECT_TRUE(XLineGenerator::sLineEndingChin.contains(cjk.back()));
    // The sequence flag is still on, so the line starts at the first character of its script,
    // whatever the lines before it used.
    EXPECT_EQ(cjk[0].unicode(), 0x4F00);
}

TEST(XLineGenerator, TablesAndTexts)
{
    EXPECT_EQ(XLineGenerator::sWordDelimiterASCII.size(), 27);
    EXPECT_EQ(XLineGenerator::sWordDelimiterExt.size(), 35);
    EXPECT_EQ(XLineGenerator::getWordDelimiter(XLineGenerator::WORD_DELIMITER::SPACE_ONLY),
              QStringLiteral(" "));
    EXPECT_EQ(XLineGenerator::getSentenceEnding(XLineGenerator::SENTENCE_ENDING::EXTENDED).size(),
              7);
    // Keeps 3 characters at the front and 2 at the back, with dots in between.
    EXPECT_EQ(XLineGenerator::elidedLine(QStringLiteral("0123456789"), 3, 2),
              QStringLiteral("012...89"));
    // Here 5 + 5 covers all ten characters, so nothing is cut.
    EXPECT_EQ(XLineGenerator::elidedLine(QStringLiteral("0123456789"), 5, 5),
              QStringLiteral("0123456789"));
    XLineGenerator::Params p;
    EXPECT_EQ(
        p.toString(),
        QStringLiteral("lineLen:80, wordLen:12, uppercase:true, sequence:true, lang:ASCII, "));
}
