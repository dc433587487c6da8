#include "RequiredBytes.h"

#include "ContentSearch.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace orv {
namespace find {

namespace {

// Runs longer than this are cut: a part of a required run is required too.
constexpr size_t kMaxRun = 64;
// A run whose candidates stand this often per byte saves the matcher too little.
constexpr double kWorthwhile = 0.01;

// What is known of the text that a part of a pattern matches.
struct Piece
{
    // Every match is the run prefix (then also suffix); a zero-width item is exact and empty.
    bool exact = false;
    ByteRun prefix; // every match begins with it
    ByteRun suffix; // every match ends with it
    std::vector<ByteRun> inner; // every match holds each of them
};

Piece exactPiece(ByteRun run)
{
    Piece p;
    p.exact = true;
    p.prefix = run;
    p.suffix = std::move(run);
    return p;
}

// A piece that may match anything, also nothing.
Piece unknownPiece()
{
    return Piece();
}

ByteRun head(const ByteRun &r)
{
    return r.size() <= kMaxRun ? r : ByteRun(r.begin(), r.begin() + kMaxRun);
}

ByteRun tail(const ByteRun &r)
{
    return r.size() <= kMaxRun ? r : ByteRun(r.end() - kMaxRun, r.end());
}

void append(ByteRun &to, const ByteRun &more)
{
    to.insert(to.end(), more.begin(), more.end());
}

ByteSet single(uint byte)
{
    ByteSet s;
    s.set(byte);
    return s;
}

ByteSet range(uint from, uint to)
{
    ByteSet s;
    for (uint c = from; c <= to; ++c)
        s.set(c);
    return s;
}

bool isAsciiLetter(uint c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(uint c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiAlnum(uint c)
{
    return isAsciiLetter(c) || isAsciiDigit(c);
}

// The bytes of the code point in UTF-8, one set each.
ByteRun utf8Run(uint c)
{
    ByteRun run;
    for (const char b : QString::fromUcs4(&c, 1).toUtf8())
        run.push_back(single(uchar(b)));
    return run;
}

// The bytes \w stands for where case counts.
ByteSet wordBytes()
{
    return range('0', '9') | range('A', 'Z') | range('a', 'z') | single('_');
}

// Reads a pattern in a small part of the expression syntax, the one whose meaning it is sure of;
// anything else makes it fail, and the search then goes without a prefilter.
class PatternReader
{
public:
    explicit PatternReader(const QString &pattern)
        : text(pattern.toUcs4())
    { }

    bool read(Piece &whole)
    {
        // A leading (?i) makes the whole pattern ignore case; any other option is not read.
        static const uint caseless[] = {'(', '?', 'i', ')'};
        if (text.size() >= 4 && std::equal(caseless, caseless + 4, text.begin())) {
            ignoreCase = true;
            at = 4;
        }
        if (!alternation(whole) || failed)
            return false;
        return at == text.size();
    }

private:
    bool more() const { return at < text.size(); }
    uint peek(int ahead = 0) const { return at + ahead < text.size() ? text[at + ahead] : 0; }
    bool fail()
    {
        failed = true;
        return false;
    }

    bool alternation(Piece &out)
    {
        std::vector<Piece> branches(1);
        if (!sequence(branches.back()))
            return false;
        while (more() && peek() == '|') {
            ++at;
            branches.emplace_back();
            if (!sequence(branches.back()))
                return false;
        }
        out = branches.size() == 1 ? std::move(branches[0]) : either(branches);
        return true;
    }

    // What all branches share: position by position the union of their sets, from the front
    // and from the back; one exact run where all branches are exact and equally long.
    static Piece either(const std::vector<Piece> &branches)
    {
        size_t front = SIZE_MAX;
        size_t back = SIZE_MAX;
        bool exact = true;
        for (const Piece &b : branches) {
            front = std::min(front, b.prefix.size());
            back = std::min(back, b.suffix.size());
            exact = exact && b.exact && b.prefix.size() == branches[0].prefix.size();
        }
        Piece p;
        p.prefix.resize(front);
        p.suffix.resize(back);
        for (const Piece &b : branches) {
            for (size_t i = 0; i < front; ++i)
                p.prefix[i] |= b.prefix[i];
            for (size_t i = 0; i < back; ++i)
                p.suffix[back - 1 - i] |= b.suffix[b.suffix.size() - 1 - i];
        }
        if (exact)
            return exactPiece(p.prefix);
        return p;
    }

    bool sequence(Piece &out)
    {
        Piece cat = exactPiece(ByteRun());
        ByteRun run;
        auto endRun = [&]() {
            if (!run.empty())
                cat.inner.push_back(head(run));
            run.clear();
        };
        while (more() && peek() != '|' && peek() != ')') {
            Piece item;
            if (!atom(item) || !quantified(item))
                return false;
            if (item.exact) {
                append(run, item.prefix);
                if (cat.exact)
                    append(cat.prefix, item.prefix);
                continue;
            }
            if (cat.exact) {
                append(cat.prefix, item.prefix);
                cat.exact = false;
            }
            append(run, item.prefix);
            endRun();
            for (ByteRun &r : item.inner)
                cat.inner.push_back(std::move(r));
            run = item.suffix;
        }
        // An exact run too long to keep whole is known by its two ends only.
        if (run.size() > kMaxRun)
            cat.exact = false;
        cat.prefix = head(cat.prefix);
        cat.suffix = tail(run);
        endRun();
        out = std::move(cat);
        return true;
    }

    // A quantifier after the item: {n}, {n,}, {n,m}, *, + or ?, each perhaps lazy or possessive.
    bool quantified(Piece &item)
    {
        if (!more())
            return true;
        long min = 1;
        long max = 1;
        const uint c = peek();
        if (c == '*' || c == '+' || c == '?') {
            min = c == '+' ? 1 : 0;
            max = c == '?' ? 1 : -1;
            ++at;
        } else if (c == '{') {
            if (!bounds(min, max))
                return fail();
        } else {
            return true;
        }
        if (more() && (peek() == '?' || peek() == '+'))
            ++at;
        if (more() && (peek() == '*' || peek() == '+' || peek() == '?' || peek() == '{'))
            return fail();
        item = repeated(item, min, max);
        return true;
    }

    // {n}, {n,} or {n,m} with digits only; anything else is no quantifier this reading knows.
    bool bounds(long &min, long &max)
    {
        int i = at + 1;
        auto number = [&](long &v) {
            const int start = i;
            v = 0;
            while (i < text.size() && isAsciiDigit(text[i]) && i - start < 6)
                v = v * 10 + long(text[i++] - '0');
            return i > start && (i >= text.size() || !isAsciiDigit(text[i]));
        };
        if (!number(min))
            return false;
        max = min;
        if (i < text.size() && text[i] == ',') {
            ++i;
            max = -1;
            if (i < text.size() && text[i] != '}' && !number(max))
                return false;
        }
        if (i >= text.size() || text[i] != '}' || (max >= 0 && max < min))
            return false;
        at = i + 1;
        return true;
    }

    static Piece repeated(const Piece &p, long min, long max)
    {
        if (p.exact && p.prefix.empty())
            return p; // a zero-width item stays one
        if (min == 0)
            return unknownPiece();
        if (p.exact) {
            ByteRun run;
            for (long i = 0; i < min && run.size() < 2 * kMaxRun; ++i)
                append(run, p.prefix);
            if (min == max && run.size() <= kMaxRun)
                return exactPiece(run);
            Piece q;
            q.prefix = head(run);
            q.suffix = tail(run);
            return q;
        }
        return p;
    }

    // An item that matches no text, such as an anchor.
    static bool zeroWidth(Piece &out)
    {
        out = exactPiece(ByteRun());
        return true;
    }

    // An item of which nothing is known.
    static bool unknown(Piece &out)
    {
        out = unknownPiece();
        return true;
    }

    bool atom(Piece &out)
    {
        const uint c = text[at++];
        switch (c) {
        case '(':
            return group(out);
        case '[':
            return charClass(out);
        case '\\':
            return escape(out);
        case '.':
            return unknown(out);
        case '^':
        case '$':
            return zeroWidth(out);
        case '*':
        case '+':
        case '?':
        case '{':
            return fail();
        default:
            out = literal(c);
            return true;
        }
    }

    Piece literal(uint c)
    {
        if (!ignoreCase)
            return exactPiece(utf8Run(c));
        if (c >= 0x80)
            return unknownPiece();
        if (!isAsciiLetter(c))
            return exactPiece(ByteRun {single(c)});
        ByteSet s;
        s.set(c);
        if (!foldCase(s))
            return unknownPiece();
        return exactPiece(ByteRun {s});
    }

    // Adds the other case of every letter; false when the set holds a letter that a character
    // beyond ASCII matches too when case is ignored ('k' and 's').
    static bool foldCase(ByteSet &s)
    {
        for (uint c : {'k', 's', 'K', 'S'})
            if (s.test(c))
                return false;
        for (uint c = 'a'; c <= 'z'; ++c)
            if (s.test(c) || s.test(c - 0x20)) {
                s.set(c);
                s.set(c - 0x20);
            }
        return true;
    }

    bool group(Piece &out)
    {
        bool lookaround = false;
        if (peek() == '*')
            return fail(); // a verb
        if (peek() == '?') {
            const uint k = peek(1);
            if (k == ':' || k == '>') {
                at += 2;
            } else if (k == '=' || k == '!') {
                at += 2;
                lookaround = true;
            } else if (k == '<' && (peek(2) == '=' || peek(2) == '!')) {
                at += 3;
                lookaround = true;
            } else {
                return fail();
            }
        }
        Piece inside;
        if (!alternation(inside) || !more() || peek() != ')')
            return fail();
        ++at;
        out = lookaround ? exactPiece(ByteRun()) : std::move(inside);
        return true;
    }

    // The sets of the escapes that stand for a class of ASCII characters.
    bool classEscape(uint c, ByteSet &s) const
    {
        switch (c) {
        case 'd':
            s = range('0', '9');
            return true;
        case 'w':
            if (ignoreCase)
                return false;
            s = wordBytes();
            return true;
        case 's':
            s = range(9, 13) | single(' ');
            return true;
        default:
            return false;
        }
    }

    // The character an escape stands for, where it stands for one; 0 otherwise.
    static uint escapedChar(uint c)
    {
        switch (c) {
        case 't':
            return '\t';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 'f':
            return '\f';
        case 'e':
            return 0x1B;
        case 'a':
            return 0x07;
        default:
            return c < 0x80 && !isAsciiAlnum(c) ? c : 0;
        }
    }

    // Within a class, \b is the backspace.
    static uint escapedInClass(uint c) { return c == 'b' ? 0x08 : escapedChar(c); }

    bool escape(Piece &out)
    {
        if (!more())
            return fail();
        const uint c = text[at++];
        ByteSet s;
        if (classEscape(c, s)) {
            out = exactPiece(ByteRun {s});
            return true;
        }
        switch (c) {
        case 'b':
        case 'B':
        case 'A':
        case 'z':
        case 'Z':
        case 'G':
            return zeroWidth(out);
        case 'w':
        case 'D':
        case 'W':
        case 'S':
        case 'h':
        case 'H':
        case 'v':
        case 'V':
            return unknown(out);
        default:
            break;
        }
        if (isAsciiDigit(c)) {
            // A back reference or an octal character: something, perhaps nothing.
            while (more() && isAsciiDigit(peek()))
                ++at;
            return unknown(out);
        }
        const uint ch = escapedChar(c);
        if (ch == 0)
            return fail();
        out = literal(ch);
        return true;
    }

    bool charClass(Piece &out)
    {
        bool negated = false;
        if (more() && peek() == '^') {
            negated = true;
            ++at;
        }
        ByteSet set;
        bool beyondAscii = false;
        bool first = true;
        for (;;) {
            if (!more())
                return fail();
            uint c = text[at++];
            if (c == ']' && !first)
                break;
            first = false;
            if (c == '[' && (peek() == ':' || peek() == '.' || peek() == '='))
                return fail();
            if (c == '\\') {
                if (!more())
                    return fail();
                const uint e = text[at++];
                ByteSet s;
                if (classEscape(e, s) || e == 'w') {
                    if (e == 'w')
                        s = wordBytes();
                    set |= s;
                    if (more() && peek() == '-' && peek(1) != ']')
                        return fail();
                    continue;
                }
                if (e == 'D' || e == 'W' || e == 'S' || e == 'h' || e == 'H' || e == 'v'
                    || e == 'V') {
                    beyondAscii = true;
                    continue;
                }
                c = escapedInClass(e);
                if (c == 0)
                    return fail();
            }
            uint last = c;
            if (more() && peek() == '-' && peek(1) != ']' && at + 1 < text.size()) {
                at += 1;
                last = text[at++];
                if (last == '\\') {
                    if (!more())
                        return fail();
                    const uint e = text[at++];
                    last = escapedInClass(e);
                    if (last == 0)
                        return fail();
                } else if (last == '[') {
                    return fail();
                }
                if (last < c)
                    return fail();
            }
            if (last >= 0x80) {
                beyondAscii = true;
                continue;
            }
            set |= range(c, last);
        }
        if (negated || beyondAscii || (ignoreCase && !foldCase(set))) {
            return unknown(out);
        }
        out = exactPiece(ByteRun {set});
        return true;
    }

    QVector<uint> text;
    int at = 0;
    bool ignoreCase = false;
    bool failed = false;
};

// The share of places where a finder that tests the two rarest sets of the run stops.
double runCost(const ByteRun &run)
{
    std::vector<double> shares;
    for (const ByteSet &s : run)
        shares.push_back(byteSetShare(s));
    std::sort(shares.begin(), shares.end());
    if (shares.empty())
        return 1.0;
    return shares.size() == 1 ? shares[0] : shares[0] * shares[1];
}

} // namespace

double byteSetShare(const ByteSet &set)
{
    // byteFrequency ranks bytes from 10 (rare) to 255 (the blank, about one byte in seven).
    double share = 0;
    for (int b = 0; b < 256; ++b)
        if (set.test(size_t(b)))
            share += 0.15 * std::exp((byteFrequency(uchar(b)) - 255) / 45.0);
    return std::min(1.0, share);
}

ByteRun requiredBytes(const QString &pattern)
{
    Piece whole;
    PatternReader reader(pattern);
    if (!reader.read(whole))
        return ByteRun();
    std::vector<ByteRun> runs = whole.inner;
    runs.push_back(whole.prefix);
    runs.push_back(whole.suffix);
    ByteRun best;
    double bestCost = kWorthwhile;
    for (const ByteRun &r : runs) {
        if (r.empty())
            continue;
        const double cost = runCost(r);
        if (cost < bestCost || (cost == bestCost && r.size() > best.size())) {
            best = r;
            bestCost = cost;
        }
    }
    return best;
}

} // namespace find
} // namespace orv
