// Argument templates split into words as a POSIX shell splits them, with nothing expanded.
#include "QtPrinters.h"

#include "prog/ShellWords.h"

#include <QProcess>

#include <gtest/gtest.h>

using orvFinder::ShellWords;

namespace {

// One template with the words it must give. The reason doubles as the trace label that names the
// row when a check fails.
struct Row
{
    const char *text;
    QStringList words;
    // False when the text ends inside a quote or on a lone backslash; the words found up to there
    // are still expected.
    bool closed;
    const char *why;
};

// Built at the first call and then shared, so both tests judge the same rows.
const std::vector<Row> &rows()
{
    static const std::vector<Row> table = {
        {"", {}, true, "nothing"},
        {"  \t \n ", {}, true, "blanks only"},
        {"a  b\tc\nd", {"a", "b", "c", "d"}, true, "blanks of every kind separate"},
        {"'a b' \"c d\"", {"a b", "c d"}, true, "both quotes keep blanks"},
        {"-c 'x \"$1\" \"$2\"' sh f g",
         {"-c", "x \"$1\" \"$2\"", "sh", "f", "g"},
         true,
         "a single-quoted script, then its own words"},
        {"-c \"x \\\"\\$1\\\" y\" sh",
         {"-c", "x \"$1\" y", "sh"},
         true,
         "a double-quoted script with its escapes"},
        {"'it'\\''s'", {"it's"}, true, "a quote inside single quotes, the shell's way"},
        {"a\\ b c\\\\d \\'e", {"a b", "c\\d", "'e"}, true, "backslashes outside quotes"},
        {"\"a\\b \\c\"", {"a\\b \\c"}, true, "in double quotes other backslashes stay"},
        {"'\\n \\\\'", {"\\n \\\\"}, true, "in single quotes every backslash stays"},
        {"x'y'\"z\" w", {"xyz", "w"}, true, "pieces next to each other make one word"},
        {"'' \"\" a", {"", "", "a"}, true, "empty quotes make empty words"},
        {"a\\\nb", {"ab"}, true, "a backslash and a line feed join the lines"},
        {"$HOME ~ *.txt $(date) `id`",
         {"$HOME", "~", "*.txt", "$(date)", "`id`"},
         true,
         "nothing is expanded"},
        {"$(O_PATH) '$(O_FILE)' \"$(O_DIR)\"",
         {"$(O_PATH)", "$(O_FILE)", "$(O_DIR)"},
         true,
         "references stay for the filling"},
        {"a 'b c", {"a", "b c"}, false, "an open single quote runs to the end"},
        {"a \"b c", {"a", "b c"}, false, "an open double quote likewise"},
        {"a \\", {"a"}, false, "a final backslash"},
    };
    return table;
}

} // namespace

TEST(ShellWords, SplitAsTheShellSplits)
{
    for (const Row &r : rows()) {
        SCOPED_TRACE(r.why);
        // Starts as the opposite of the expected value, so a split that forgets to set it fails:
        // for "a 'b c" it begins true and must become false.
        bool closed = !r.closed;
        EXPECT_EQ(ShellWords::split(QString::fromUtf8(r.text), &closed), r.words);
        EXPECT_EQ(closed, r.closed);
    }
}

// The closed rows without anything a shell would expand, and without a line feed that would end
// its command, give the words a real shell gives.
TEST(ShellWords, TheRealShellAgrees)
{
    for (const Row &r : rows()) {
        const QByteArray text(r.text);
        bool bareLineFeed = false;
        // A line feed counts as bare unless a backslash stands right before it. So "a\tb" style
        // blanks stay in, a joined line stays in, and a row with a plain line feed is left out,
        // since the shell would take the rest as a new command.
        for (int i = 0; i < text.size(); ++i)
            bareLineFeed |= text[i] == '\n' && (i == 0 || text[i - 1] != '\\');
        if (!r.closed || bareLineFeed || text.contains('$') || text.contains('`')
            || text.contains('*') || text.contains('~'))
            continue;
        SCOPED_TRACE(r.why);
        QProcess sh;
        // set -- turns the text into the shell's own parameters, and set -f keeps file names from
        // being filled in. Byte 1 after each word marks its end, so blanks inside a word and empty
        // words survive.
        sh.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("set -f; set -- ") + QString::fromUtf8(text)
                      + QStringLiteral("\nfor w in \"$@\"; do printf '%s\\001' \"$w\"; done")});
        ASSERT_TRUE(sh.waitForFinished(10000));
        EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
        QStringList words = QString::fromUtf8(sh.readAllStandardOutput()).split(QChar(1));
        // The last mark leaves one empty piece behind: two empty words and "a" come back as four
        // pieces. With no words at all, splitting the empty output gives one piece, and removing
        // it leaves the empty list.
        words.removeLast();
        EXPECT_EQ(words, r.words);
    }
}
