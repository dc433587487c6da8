#include "ByteRegex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <vector>

namespace orv {
namespace find {

namespace {

// A set of exactly one byte, or of one ASCII letter in both cases.
bool isByteOrLetterPair(const ByteSet &s, char &byte, bool &pair)
{
    if (s.count() == 1) {
        for (int b = 0; b < 256; ++b)
            if (s.test(size_t(b)))
                byte = char(b);
        pair = false;
        return true;
    }
    if (s.count() != 2)
        return false;
    for (int c = 'a'; c <= 'z'; ++c)
        if (s.test(size_t(c)) && s.test(size_t(c - 0x20))) {
            byte = char(c);
            pair = true;
            return true;
        }
    return false;
}

// QRegularExpression takes its JIT unless QT_ENABLE_REGEXP_JIT is 0.
bool jitWanted()
{
    static const bool wanted = [] {
        bool isNumber = false;
        const int value = qEnvironmentVariableIntValue("QT_ENABLE_REGEXP_JIT", &isNumber);
        return !isNumber || value != 0;
    }();
    return wanted;
}

bool isDigit(ushort c)
{
    return c >= '0' && c <= '9';
}

// Whether the pattern finds the same in UTF-8 as in UTF-16, as far as a reading of its brackets
// can tell; false when unsure. Not so: the verbs that steer backtracking ((*COMMIT) and the like),
// which meet the start-up optimizations, and these look at code units; calls of groups and of the
// whole pattern, whose give-up depends on the stack a width takes; and a back reference inside
// its own group, for which PCRE2 takes the least length of a match for more than it is. With
// references, every bracket must be one whose group number is plain to see.
bool sameAtBothWidths(const QString &pattern, bool references)
{
    const int n = pattern.size();
    auto at = [&](int i) -> ushort {
        return i < n ? pattern[i].unicode() : ushort(0);
    };
    std::vector<int> open; // per open bracket: its group number, 0 for no capture
    std::vector<bool> closed(1, false);
    int groups = 0;
    for (int i = 0; i < n; ++i) {
        const ushort c = at(i);
        if (c == '\\') {
            const ushort d = at(++i);
            if (d == 'g' && (at(i + 1) == '<' || at(i + 1) == '\''))
                return false; // a call
            if (!references)
                continue;
            if (d >= '1' && d <= '9' && !isDigit(at(i + 1))) {
                if (d - '0' > groups || !closed[size_t(d - '0')])
                    return false;
                continue;
            }
            // Other references, quoting and escapes that take the next character.
            if (isDigit(d) || d == 'g' || d == 'k' || d == 'Q' || d == 'E' || d == 'c' || d == 0)
                return false;
            continue;
        }
        if (c == '[') {
            // A class: a leading ']' is a member, and so is what a backslash escapes.
            i += at(i + 1) == '^' ? 2 : 1;
            if (at(i) == ']')
                ++i;
            while (i < n && at(i) != ']') {
                if (at(i) == '\\') {
                    i += 2;
                } else if (at(i) == '[' && at(i + 1) == ':') {
                    const int end = pattern.indexOf(QLatin1String(":]"), i + 2);
                    if (end < 0)
                        return false;
                    i = end + 2;
                } else {
                    ++i;
                }
            }
            if (i >= n)
                return false;
            continue;
        }
        if (c == '(') {
            if (at(i + 1) == '*')
                return false;
            if (at(i + 1) == '?') {
                const ushort k = at(i + 2);
                if (k == 'R' || isDigit(k) || k == '+' || (k == '-' && isDigit(at(i + 3)))
                    || k == '&' || (k == 'P' && at(i + 3) == '>') || k == 'C')
                    return false; // a call, or a callout
                // With references, only brackets that capture nothing and change no numbering.
                const bool plain = k == ':' || k == '=' || k == '!' || k == '>'
                    || (k == '<' && (at(i + 3) == '=' || at(i + 3) == '!'));
                if (references && !plain)
                    return false;
                open.push_back(0);
            } else {
                open.push_back(++groups);
                closed.push_back(false);
            }
            continue;
        }
        if (c == ')') {
            if (open.empty())
                return false;
            if (open.back() > 0)
                closed[size_t(open.back())] = true;
            open.pop_back();
        }
    }
    return true;
}

struct CachedRegex
{
    QString pattern;
    std::unique_ptr<ByteRegex> regex; // null: the pattern is left to QRegularExpression
};

// Where a search thread keeps its compiled expressions; a thread rarely needs more than one.
std::vector<CachedRegex> &threadCache()
{
    static thread_local std::vector<CachedRegex> cache;
    return cache;
}

} // namespace

RequiredFinder::RequiredFinder(const ByteRun &run)
{
    if (run.empty())
        return;
    // A run of single bytes and letters of either case goes to the byte finder; it then takes
    // every letter in either case, which finds more places, never fewer.
    QByteArray needle;
    bool anyPair = false;
    literal = true;
    for (const ByteSet &s : run) {
        char b = 0;
        bool pair = false;
        if (!isByteOrLetterPair(s, b, pair)) {
            literal = false;
            break;
        }
        needle += b;
        anyPair = anyPair || pair;
    }
    if (literal && anyPair) {
        for (char c : needle)
            if (uchar(c) >= 0x80)
                literal = false;
    }
    if (literal)
        bytes = ByteFinder(needle, anyPair);
    else
        classes = ByteClassFinder(run);
    length = int(run.size());
}

ByteRegex *ByteRegex::forThread(const QRegularExpression &rx)
{
    std::vector<CachedRegex> &cache = threadCache();
    const QString pattern = rx.pattern();
    for (CachedRegex &c : cache)
        if (c.pattern == pattern)
            return c.regex.get();
    if (cache.size() >= 16)
        cache.clear();
    CachedRegex entry;
    entry.pattern = pattern;
    if (rx.patternOptions() == QRegularExpression::NoPatternOption
        && !pattern.contains(QLatin1String("\\C"))) {
        const QByteArray utf8 = pattern.toUtf8();
        int error = 0;
        PCRE2_SIZE errorAt = 0;
        pcre2_code *code =
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.constData()), PCRE2_SIZE(utf8.size()),
                          PCRE2_UTF, &error, &errorAt, nullptr);
        uint32_t references = 0;
        if (code
            && (pcre2_pattern_info(code, PCRE2_INFO_BACKREFMAX, &references) != 0
                || !sameAtBothWidths(pattern, references > 0))) {
            pcre2_code_free(code);
            code = nullptr;
        }
        if (code) {
            entry.regex.reset(new ByteRegex(code, pattern));
            if (!entry.regex->data || !entry.regex->context)
                entry.regex.reset();
        }
    }
    cache.push_back(std::move(entry));
    return cache.back().regex.get();
}

ByteRegex::ByteRegex(pcre2_real_code_8 *c, const QString &pattern)
    : code(c)
    , requiredFinder(requiredBytes(pattern))
{
    jit = jitWanted() && pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    data = pcre2_match_data_create_from_pattern(code, nullptr);
    context = pcre2_match_context_create(nullptr);
    // The most QRegularExpression lets the JIT use per thread.
    stack = pcre2_jit_stack_create(32 * 1024, 512 * 1024, nullptr);
    if (stack)
        pcre2_jit_stack_assign(context, nullptr, stack);
    uint32_t newline = 0;
    pcre2_pattern_info(code, PCRE2_INFO_NEWLINE, &newline);
    crlfSteps = newline == PCRE2_NEWLINE_CRLF || newline == PCRE2_NEWLINE_ANY
        || newline == PCRE2_NEWLINE_ANYCRLF;
}

ByteRegex::~ByteRegex()
{
    pcre2_jit_stack_free(stack);
    pcre2_match_context_free(context);
    pcre2_match_data_free(data);
    pcre2_code_free(code);
}

int ByteRegex::matchFrom(const unsigned char *subject, size_t length, size_t offset)
{
    if (jit)
        return pcre2_jit_match(code, subject, length, offset, 0, data, context);
    return pcre2_match(code, subject, length, offset, PCRE2_NO_UTF_CHECK, data, context);
}

int ByteRegex::following(const unsigned char *subject, size_t length, size_t start, size_t end)
{
    if (end != start)
        return matchFrom(subject, length, end);
    // After an empty match: a non-empty one at the same place, else the next match one
    // character on (the library's own matcher: its JIT takes no anchoring at match time).
    const int rc =
        pcre2_match(code, subject, length, end,
                    PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED | PCRE2_NO_UTF_CHECK, data, context);
    if (rc != PCRE2_ERROR_NOMATCH)
        return rc;
    size_t next = end + 1;
    if (crlfSteps && next < length && subject[next - 1] == '\r' && subject[next] == '\n')
        ++next;
    else
        while (next < length && (subject[next] & 0xC0) == 0x80)
            ++next;
    // Past the end there is nothing (the caller never gets so far: an empty match at the end
    // starts where the unit's own bytes end).
    if (next > length)
        return PCRE2_ERROR_NOMATCH;
    return matchFrom(subject, length, next);
}

bool ByteRegex::matchUnit(UnitView &view, size_t limit, XRamLayer &out, StopPoll *stop)
{
    const Unit &u = view.unit;
    if (u.n == 0)
        return true;
    const qint64 ts = view.textStart();
    const unsigned char *subject = reinterpret_cast<const unsigned char *>(u.bytes + ts);
    const size_t length = size_t(u.n - ts);
    const qint64 own = u.ownEnd();
    // The order of QRegularExpressionMatchIterator: the following match is taken before the
    // current one is looked at, so its failure counts even where the current one ends the unit.
    int rc = matchFrom(subject, length, 0);
    for (;;) {
        if (rc == PCRE2_ERROR_NOMATCH)
            return true;
        if (rc < 0)
            return false;
        if (hitCount(out) >= limit)
            return true;
        const PCRE2_SIZE *ov = pcre2_get_ovector_pointer(data);
        const size_t s = ov[0];
        const size_t e = ov[1];
        rc = following(subject, length, s, e);
        const qint64 start = ts + qint64(s);
        if (start >= own)
            return true;
        if (stop && stop->at(u.pos + start))
            return true;
        // A match of the empty string marks nothing.
        if (e <= s)
            continue;
        addHit(out, u.pos + start, u.pos + ts + qint64(e));
    }
}

} // namespace find
} // namespace orv
