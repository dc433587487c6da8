#include "prog/ShellWords.h"

namespace orvFinder {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// The characters a backslash escapes inside double quotes.
bool escapedInDoubleQuotes(QChar c)
{
    return c == QLatin1Char('$') || c == QLatin1Char('`') || c == QLatin1Char('"')
        || c == QLatin1Char('\\') || c == QLatin1Char('\n');
}

} // namespace

QStringList ShellWords::split(const QString &text, bool *closed)
{
    QStringList words;
    QString word;
    // A word has begun: quotes alone make an empty word.
    bool inWord = false;
    bool ok = true;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (isBlank(c)) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
            ++i;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= n) {
                ok = false;
                ++i;
                continue;
            }
            const QChar next = text.at(i + 1);
            i += 2;
            if (next == QLatin1Char('\n'))
                continue;
            word += next;
            inWord = true;
            continue;
        }
        inWord = true;
        if (c == QLatin1Char('\'')) {
            const int end = text.indexOf(QLatin1Char('\''), i + 1);
            if (end < 0) {
                ok = false;
                word += text.mid(i + 1);
                i = n;
            } else {
                word += text.mid(i + 1, end - i - 1);
                i = end + 1;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            ++i;
            bool ended = false;
            while (i < n) {
                const QChar q = text.at(i);
                if (q == QLatin1Char('"')) {
                    ended = true;
                    ++i;
                    break;
                }
                if (q == QLatin1Char('\\') && i + 1 < n && escapedInDoubleQuotes(text.at(i + 1))) {
                    if (text.at(i + 1) != QLatin1Char('\n'))
                        word += text.at(i + 1);
                    i += 2;
                    continue;
                }
                word += q;
                ++i;
            }
            ok = ok && ended;
            continue;
        }
        word += c;
        ++i;
    }
    if (inWord)
        words.append(word);
    if (closed)
        *closed = ok;
    return words;
}

} // namespace orvFinder
