#include "FreshLogger.h"
#include "LogRecorder.h"
#include "TestArgv.h"
#include "TestDir.h"

#include "basic/StatCommand.h"

#include <orv/Kernel.h>
#include <orv/LogMessage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

struct TestKernel : orv::Kernel
{
    using orv::Kernel::Kernel;
    QString toString() override { return QStringLiteral("TestKernel"); }
};

struct StatRun
{
    int code = -1;
    std::vector<orvtest::LogRecorder::Line> lines;

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto &l : lines)
            out.push_back(l.text.toStdString());
        return out;
    }
    bool has(const std::string &text) const
    {
        const auto all = texts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    bool contains(const std::string &part) const { return orvtest::anyLineContains(texts(), part); }
    // The result lines ("<rank> - sym ..."), in order.
    std::vector<std::string> ranking() const
    {
        std::vector<std::string> out;
        for (const std::string &t : texts()) {
            if (t.find(" - sym ") != std::string::npos)
                out.push_back(t);
        }
        return out;
    }
};

// Runs "stat" with the keys after the command, in a process-like logger of its own.
StatRun runStat(const std::vector<QByteArray> &keys)
{
    orvtest::Argv argv({"orvFind", "stat"});
    argv.ptrs.clear();
    argv.bytes.insert(argv.bytes.end(), keys.begin(), keys.end());
    for (QByteArray &b : argv.bytes)
        argv.ptrs.push_back(b.data());
    argv.ptrs.push_back(nullptr);
    int argc = argv.argc();
    TestKernel kernel(argc, argv.argv(), nullptr, false);
    // Each run logs as a process of its own would.
    orvtest::LoggerState::reset();
    orvtest::LogCapture capture;
    EXPECT_TRUE(capture.started);
    StatRun run;
    run.code = testOrvFinder::stat::statCommand(kernel);
    capture.stop();
    run.lines = capture.recorder->lines;
    return run;
}

struct StatCase
{
    const char *name;
    QByteArray contents; // null: no file is made
    std::vector<QByteArray> keys; // "FILE" stands for the fixture's path
    int code;
    std::vector<std::string> ranking; // empty with checkRanking false: not compared
    std::string summary; // a line that must be there (the summary, or an error)
    bool checkRanking = true;
};

void PrintTo(const StatCase &c, std::ostream *os)
{
    *os << c.name;
}

class StatCommandCases : public testing::TestWithParam<StatCase>
{
};

TEST_P(StatCommandCases, CodeRankingAndSummary)
{
    const StatCase &c = GetParam();
    orvtest::TestDir dir;
    const QString path =
        c.contents.isNull() ? dir.file("missing.txt") : dir.createFile("text.txt", c.contents);
    std::vector<QByteArray> keys;
    for (const QByteArray &k : c.keys)
        keys.push_back(k == "FILE" ? path.toUtf8() : k);
    const StatRun run = runStat(keys);
    EXPECT_EQ(run.code, c.code);
    if (c.checkRanking) {
        EXPECT_EQ(run.ranking(), c.ranking);
    }
    if (!c.summary.empty()) {
        EXPECT_TRUE(run.contains(c.summary)) << c.summary;
    }
}

// Summaries end with the time, so cases compare their start.
const StatCase statCases[] = {
    // Blanks and the punctuation of the default delimiters are neither listed nor counted;
    // equal counts list in ascending 16-bit code.
    {"QCharDefaultDelimiters",
     "ba, ab!\n",
     {"--file", "FILE", "--treat", "QChar"},
     0,
     {"1 - sym { 'a', counter:2, 50,000 % } UTF8-Sequence - [1] = HEX{61} ",
      "2 - sym { 'b', counter:2, 50,000 % } UTF8-Sequence - [1] = HEX{62} "},
     "read 1 lines, found 4 symbols, 2 are unique ( in "},
    // Two bytes of UTF-8, and the description ends with one blank.
    {"QCharUmlaut",
     "\xC3\xA4\n",
     {"--file", "FILE", "--treat", "QChar"},
     0,
     {"1 - sym { '\xC3\xA4', counter:1, 100,000 % } UTF8-Sequence - [2] = HEX{C3 A4} "},
     "read 1 lines, found 1 symbols, 1 are unique ( in "},
    // With --delim only its characters are left out: the blank counts now.
    {"QCharOwnDelimiters",
     "a b,\n",
     {"--file", "FILE", "--treat", "QChar", "--delim", ","},
     0,
     {"1 - sym { ' ', counter:1, 33,333 % } UTF8-Sequence - [1] = HEX{20} ",
      "2 - sym { 'a', counter:1, 33,333 % } UTF8-Sequence - [1] = HEX{61} ",
      "3 - sym { 'b', counter:1, 33,333 % } UTF8-Sequence - [1] = HEX{62} "},
     "read 1 lines, found 3 symbols, 3 are unique ( in "},
    // An empty --delim counts every character.
    {"QCharEmptyDelimiters",
     "a,\n",
     {"--file", "FILE", "--treat", "QChar", "--delim", ""},
     0,
     {"1 - sym { ',', counter:1, 50,000 % } UTF8-Sequence - [1] = HEX{2C} ",
      "2 - sym { 'a', counter:1, 50,000 % } UTF8-Sequence - [1] = HEX{61} "},
     "read 1 lines, found 2 symbols, 2 are unique ( in "},
    // --show 3 lists three ranks; the summary still counts everything.
    {"QCharShowThree",
     "aaaabbbccd\n",
     {"--file", "FILE", "--treat", "QChar", "--show", "3"},
     0,
     {"1 - sym { 'a', counter:4, 40,000 % } UTF8-Sequence - [1] = HEX{61} ",
      "2 - sym { 'b', counter:3, 30,000 % } UTF8-Sequence - [1] = HEX{62} ",
      "3 - sym { 'c', counter:2, 20,000 % } UTF8-Sequence - [1] = HEX{63} "},
     "read 1 lines, found 10 symbols, 4 are unique ( in "},
    // Words of equal count list in QString order; one-letter words are skipped by default.
    {"WordDefaultLength",
     "pear apple x\napple pear\n",
     {"--file", "FILE", "--treat", "Word"},
     0,
     {"1 - sym {'apple', counter:2, 50,000 %}", "2 - sym {'pear', counter:2, 50,000 %}"},
     "read 2 lines, found 4 symbols, 2 are unique ( in "},
    {"WordLengthOne",
     "pear x\n",
     {"--file", "FILE", "--treat", "Word", "--wordLen", "1"},
     0,
     {"1 - sym {'pear', counter:1, 50,000 %}", "2 - sym {'x', counter:1, 50,000 %}"},
     "read 1 lines, found 2 symbols, 2 are unique ( in "},
    {"WordLengthZero",
     "pear x\n",
     {"--file", "FILE", "--treat", "Word", "--wordLen", "0"},
     0,
     {"1 - sym {'pear', counter:1, 50,000 %}", "2 - sym {'x', counter:1, 50,000 %}"},
     "read 1 lines, found 2 symbols, 2 are unique ( in "},
    // With an empty delimiter text the whole line is one word.
    {"WordEmptyDelimiters",
     "a b\n",
     {"--file", "FILE", "--treat", "Word", "--delim", ""},
     0,
     {"1 - sym {'a b', counter:1, 100,000 %}"},
     "read 1 lines, found 1 symbols, 1 are unique ( in "},
    // The longest accepted line length is capped for the reader, with a warning.
    {"LineLenMaxAccepted",
     "ab\n",
     {"--file", "FILE", "--treat", "QChar", "--lineLenMax", "2000000000"},
     0,
     {},
     "lineLenMax 2.000.000.000 is capped to 67.108.864 for the line reader",
     false},
    {"LineLenMaxTooBig",
     "ab\n",
     {"--file", "FILE", "--treat", "QChar", "--lineLenMax", "2000000001"},
     6,
     {},
     "lineLenMax is too big, max is 2.000.000.000 and we have here 2.000.000.001"},
    // Another letter case opens the file first, then fails.
    {"TreatOtherCase",
     "ab\n",
     {"--file", "FILE", "--treat", "word"},
     1,
     {},
     "--treat must be QChar or Word"},
    {"EmptyFile", "", {"--file", "FILE", "--treat", "QChar"}, 1, {}, "problems with '"},
    {"MissingFile", QByteArray(), {"--file", "FILE", "--treat", "QChar"}, 4, {}, "does not exist"},
    {"NoKeys", "ab\n", {}, 6, {}, "Argument Problems"},
    {"TreatOnly",
     "ab\n",
     {"--treat", "QChar"},
     6,
     {},
     "filterDelimiter works together with QChar only"},
};

INSTANTIATE_TEST_SUITE_P(Stat, StatCommandCases, testing::ValuesIn(statCases),
                         [](const testing::TestParamInfo<StatCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(StatCommand, SettingsLines)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("t.txt", "ab\n");
    const StatRun word = runStat({"--file", path.toUtf8(), "--treat", "Word", "--show", "all"});
    EXPECT_EQ(word.code, 0);
    EXPECT_TRUE(word.has("will read: " + path.toStdString()));
    EXPECT_TRUE(word.has("max line length: 1.048.576"));
    EXPECT_TRUE(word.has("show: all"));
    EXPECT_TRUE(word.has("wordLen '2'"));
    const StatRun symbols = runStat({"--file", path.toUtf8(), "--treat", "QChar", "--show", "3"});
    EXPECT_TRUE(symbols.has("show: 3"));
    EXPECT_FALSE(symbols.contains("wordLen"));
}

TEST(StatCommand, UsageWithoutSettings)
{
    const StatRun run = runStat({});
    const auto error = std::find_if(run.lines.begin(), run.lines.end(),
                                    [](const auto &l) { return (l.word & orv::ERROR) != 0; });
    ASSERT_NE(error, run.lines.end());
    EXPECT_EQ(error->text, QStringLiteral("Argument Problems"));
    EXPECT_TRUE(run.has("--show 10"));
    EXPECT_FALSE(run.contains("will read:"));
}

TEST(StatCommand, CounterTexts)
{
    const testOrvFinder::stat::SymbolCounter s {QChar('x'), 1234};
    EXPECT_EQ(s.toString(0), QStringLiteral("t:'x', counter:1.234"));
    EXPECT_EQ(s.toString(2468), QStringLiteral("'x', counter:1.234, 50,000 %"));
    EXPECT_EQ(testOrvFinder::stat::utf8Description(QChar(0x20AC)),
              QStringLiteral("[3] = HEX{E2 82 AC} "));
}

} // namespace
