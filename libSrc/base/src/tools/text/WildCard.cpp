#include <orv/WildCard.h>

namespace orv {

// The filter calls this for every file and pattern: the pieces of the pattern are walked in
// place, so a call allocates at most the two lowered texts.
bool pattern_match_wild_card(const QString &text, QString pattern)
{
    if (text.isEmpty() || pattern.isEmpty())
        return false;
    const QString t = text.toLower();
    pattern = std::move(pattern).toLower();

    const QChar star = QLatin1Char('*');
    if (!pattern.contains(star))
        return t.endsWith(pattern);

    const int n = pattern.size();
    int pos = 0;
    int i = 0;
    bool first = true;
    while (i < n) {
        if (pattern.at(i) == star) {
            ++i;
            first = false;
            continue;
        }
        int end = pattern.indexOf(star, i);
        const bool last = end < 0;
        if (last)
            end = n;
        const QStringRef literal = pattern.midRef(i, end - i);
        if (first) {
            if (!t.startsWith(literal))
                return false;
            pos = literal.size();
        } else if (last) {
            return t.endsWith(literal) && t.size() - literal.size() >= pos;
        } else {
            const int found = t.indexOf(literal, pos);
            if (found < 0)
                return false;
            pos = found + literal.size();
        }
        first = false;
        i = end;
    }
    return true;
}

bool pattern_match_wild_card(const QFileInfo &file, QString pattern)
{
    return pattern_match_wild_card(file.absoluteFilePath(), std::move(pattern));
}

} // namespace orv
