#pragma once

#include <QString>
#include <QStringList>

namespace orvFinder {

// The words of an argument template, as a POSIX shell splits a command line: blanks (space, tab,
// line feed) between words; single quotes keep everything up to the next single quote; double
// quotes keep everything but a backslash before $, `, ", \ or a line feed, which keeps only that
// character; outside quotes a backslash keeps the next character. A backslash before a line feed
// joins the lines. Quotes next to each other or to plain text make one word, and "" or '' is an
// empty word. Nothing is expanded: $, `, *, ? and ~ stay as written.
class ShellWords
{
public:
    // The words; closed is false when a quote or a final backslash was left open (the open quote
    // then runs to the end).
    static QStringList split(const QString &text, bool *closed = nullptr);
};

} // namespace orvFinder
