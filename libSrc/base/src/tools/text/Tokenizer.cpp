/*
 * Splits a text at single-character delimiters and hands the pieces out as their own QString
 * copies, so the source text may go away afterwards. The constructor does the whole split through
 * scan; the other methods only read the resulting list. The next... methods share one cursor and
 * move it, the peek methods look at the same place without moving it, and the index readers ignore
 * it. The static get_token_strings uses a temporary Tokenizer to separate quoted from unquoted
 * text.
 */
#include <orv/Tokenizer.h>

#include <orv/Logger.h>

namespace orv {

namespace {

// Delimiter sets are short and nearly always ASCII: a bit table answers those characters at once.
class DelimiterSet
{
public:
    // Keeps a reference to the delimiters, not a copy, so that string must outlive the set.
    explicit DelimiterSet(const QString &delimiters)
        : chars(delimiters)
    {
        for (const QChar c : delimiters) {
            // The upper bits of the code choose one of four words and the lower five the bit: ','
            // is 44, so word 1, bit 12.
            if (c.unicode() < 128)
                ascii[c.unicode() >> 5] |= 1u << (c.unicode() & 31);
        }
    }
    bool contains(QChar c) const
    {
        const ushort u = c.unicode();
        if (u < 128)
            return (ascii[u >> 5] >> (u & 31)) & 1u;
        // Other characters have no place in the table and are looked up in the string itself.
        return chars.contains(c);
    }

private:
    unsigned int ascii[4] = {0, 0, 0, 0};
    const QString &chars;
};

} // namespace

Tokenizer::Tokenizer(const QString &text, const QString &delimiters, bool keepDelimiters)
{
    scan(text, delimiters, keepDelimiters);
}

// Runs of delimiters produce no empty tokens: "a,,b" gives "a" and "b", or "a", ",", ",", "b" with
// keepDelimiters.
void Tokenizer::scan(const QString &text, const QString &delimiters, bool keepDelimiters)
{
    cursor = 0;
    const DelimiterSet delims(delimiters);
    const int n = text.size();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!delims.contains(c))
            continue;
        // False when a delimiter stands at the very start or directly behind another one.
        if (i > start)
            tokens.push_back(text.mid(start, i - start));
        if (keepDelimiters)
            tokens.emplace_back(c);
        start = i + 1;
    }
    if (n > start)
        tokens.push_back(text.mid(start));
}

// The bounds check behind the token readers. The pointer leads into the token vector, so it is
// valid only until that vector changes.
const QString *Tokenizer::existingAt(unsigned int i) const
{
    return i < tokens.size() ? &tokens[i] : nullptr;
}

// At the end the cursor stays where it is, so further reads keep returning null.
const QString *Tokenizer::takeNext()
{
    const QString *t = existingAt(cursor);
    if (t)
        ++cursor;
    return t;
}

// Moves the cursor although the method is const. scan stores no empty tokens, so an empty result
// means that the end is reached.
QString Tokenizer::nextToken() const
{
    const QString *t = existingAt(cursor);
    if (!t)
        return QString();
    ++cursor;
    return *t;
}

QString Tokenizer::peekNextToken() const
{
    const QString *t = existingAt(cursor);
    return t ? *t : QString();
}

bool Tokenizer::isPeekNextToken(const QString &s)
{
    const QString *t = existingAt(cursor);
    return t && *t == s;
}

QString Tokenizer::tokenAt(unsigned int i) const
{
    const QString *t = existingAt(i);
    return t ? *t : QString();
}

QString Tokenizer::operator[](unsigned int i) const
{
    return tokenAt(i);
}

// Copies all tokens whatever the cursor says; the first token is at the front.
std::queue<QString> Tokenizer::getQueue() const
{
    std::queue<QString> q;
    for (const QString &t : tokens)
        q.push(t);
    return q;
}

// Also copies all tokens, but the last one ends up on top, so popping yields them in reverse.
std::stack<QString> Tokenizer::getStack() const
{
    std::stack<QString> s;
    for (const QString &t : tokens)
        s.push(t);
    return s;
}

// A token that is no number gives the default, but is consumed all the same.
template<typename T, typename Convert>
static T convertOr(const QString *token, T defaultValue, Convert convert)
{
    if (!token)
        return defaultValue;
    bool ok = false;
    // A failed conversion returns 0, which is also a valid number; only ok tells the two cases
    // apart.
    const T v = convert(*token, &ok);
    return ok ? v : defaultValue;
}

int Tokenizer::nextInt(int defaultValue)
{
    return convertOr(takeNext(), defaultValue,
                     [](const QString &t, bool *ok) { return t.toInt(ok, 10); });
}

unsigned int Tokenizer::nextUInt(unsigned int defaultValue)
{
    return convertOr(takeNext(), defaultValue,
                     [](const QString &t, bool *ok) { return t.toUInt(ok, 10); });
}

long long Tokenizer::nextLong(long long defaultValue)
{
    return convertOr(takeNext(), defaultValue,
                     [](const QString &t, bool *ok) { return t.toLongLong(ok, 10); });
}

unsigned long long Tokenizer::nextULong(unsigned long long defaultValue)
{
    return convertOr(takeNext(), defaultValue,
                     [](const QString &t, bool *ok) { return t.toULongLong(ok, 10); });
}

float Tokenizer::nextFloat(float defaultValue)
{
    return convertOr(takeNext(), defaultValue,
                     [](const QString &t, bool *ok) { return t.toFloat(ok); });
}

bool Tokenizer::isNextToken_a_Number() const
{
    const QString *t = existingAt(cursor);
    if (!t || t->isEmpty() || t->at(0).isLetter())
        return false;
    bool ok = false;
    t->toDouble(&ok);
    return ok;
}

// The index readers convert without a check: a token that is no number reads as 0.
int Tokenizer::intAt(unsigned int i, int defaultValue)
{
    const QString *t = existingAt(i);
    // The default covers only a missing or empty token; a number too large for int also reads as
    // 0.
    return (t && !t->isEmpty()) ? t->toInt(nullptr, 10) : defaultValue;
}

unsigned int Tokenizer::uintAt(unsigned int i, unsigned int defaultValue)
{
    const QString *t = existingAt(i);
    return (t && !t->isEmpty()) ? t->toUInt(nullptr, 10) : defaultValue;
}

// Reads numbers beyond the int range in full, such as 3000000000, for which intAt gives 0.
long long Tokenizer::LONG_at(unsigned int i, long long defaultValue)
{
    const QString *t = existingAt(i);
    return (t && !t->isEmpty()) ? t->toLongLong(nullptr, 10) : defaultValue;
}

unsigned long long Tokenizer::ULONG_at(unsigned int i, unsigned long long defaultValue)
{
    const QString *t = existingAt(i);
    return (t && !t->isEmpty()) ? t->toULongLong(nullptr, 10) : defaultValue;
}

// Pieces outside quotes are trimmed, those inside keep their spaces: a "b c" d gives "a", then "b
// c" marked as quoted, then "d". Blank text between two quoted parts becomes an empty unquoted
// piece.
std::vector<TokenString> Tokenizer::get_token_strings(const QString &text, const QString &quote)
{
    std::vector<TokenString> pieces;
    if (quote.size() != 1) {
        Logger::logFormatted<ERROR>(
            "Tokenizer::get_token_strings, delim error, must be one char !");
        return pieces;
    }
    // The quote serves as the only delimiter and is kept as a token, so the loop can see where
    // quoted text begins and ends.
    const Tokenizer tok(text, quote, true);
    bool inside = false;
    // Points into tok.tokens, which does not change during the loop, so the pointer stays valid.
    const QString *previous = nullptr;
    const QString empty;
    for (const QString &t : tok.tokens) {
        if (t == quote) {
            if (!inside) {
                inside = true;
            } else {
                inside = false;
                // For two quotes side by side the previous token is the opening quote itself.
                pieces.push_back({previous ? *previous : empty, true});
            }
        } else if (!inside) {
            pieces.push_back({t.trimmed(), false});
        }
        previous = &t;
    }
    return pieces;
}

void Tokenizer::show(unsigned int indent)
{
    Logger::logFormatted<TEST>(indent, "Tokenizer, size:$", size());
    for (unsigned int i = 0; i < tokens.size(); ++i)
        Logger::logFormatted<TEST>(indent + 4, "[$] = '$'", i, tokens[i]);
}

} // namespace orv
