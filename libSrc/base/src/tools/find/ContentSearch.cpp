#include "ContentSearch.h"

#include "ByteRegex.h"
#include "CpuFeatures.h"
#include "FindTables.h"
#include "Utf8Text.h"
#include "tools/text/TextBytes_p.h"

#include <orv/Logger.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(ORV_FIND_AVX2)
#include <immintrin.h>
#endif

namespace orv {
namespace find {

int byteFrequency(unsigned char b)
{
    struct Table
    {
        unsigned char score[256];
        Table()
        {
            for (int c = 0; c < 256; ++c)
                score[c] = c >= 0x80 ? 20 : (c < 0x20 ? 10 : (c >= 'A' && c <= 'Z' ? 40 : 30));
            const struct
            {
                const char *bytes;
                unsigned char score;
            } rows[] = {
                {" ", 255},        {"e", 200},         {"t", 190},         {"\n", 185},
                {"insra", 178},    {"o", 170},         {"l", 160},         {"c_", 152},
                {"d", 148},        {"u", 140},         {"pf", 135},        {"m\t", 130},
                {"h;()", 120},     {",", 115},         {"b", 110},         {"*g", 105},
                {"=.", 100},       {"v0-/", 88},       {"kwxy1>", 82},     {"{}", 75},
                {"TSCAE2#\"", 64}, {"RIND&:[]OL", 56}, {"PMF3456789", 50}, {"q", 45},
                {"zj", 35},
            };
            for (const auto &row : rows)
                for (const char *p = row.bytes; *p; ++p)
                    score[uchar(*p)] = row.score;
        }
    };
    static const Table table;
    return table.score[b];
}

namespace {

inline const unsigned char *U(const char *p)
{
    return reinterpret_cast<const unsigned char *>(p);
}

// The code point of the well-formed sequence at p.
inline uint codePointAt(const unsigned char *p)
{
    const unsigned char b = p[0];
    return utf8::codePointAt(p, b < 0x80 ? 1 : (b < 0xE0 ? 2 : (b < 0xF0 ? 3 : 4)));
}

// The code point of the well-formed text that ends just before p.
inline uint codePointBefore(const unsigned char *p)
{
    const unsigned char *q = p - 1;
    int back = 0;
    while (back < 3 && utf8::isContinuation(*q)) {
        --q;
        ++back;
    }
    return utf8::codePointAt(q, back + 1);
}

// The UTF-16 unit a well-formed sequence starts with (a high surrogate for four bytes).
inline ushort firstUnitAt(const unsigned char *p)
{
    const uint c = codePointAt(p);
    return c > 0xFFFF ? QChar::highSurrogate(c) : ushort(c);
}

// The UTF-16 unit that ends the well-formed text just before p (a low surrogate for four bytes).
inline ushort lastUnitBefore(const unsigned char *p)
{
    const uint c = codePointBefore(p);
    return c > 0xFFFF ? QChar::lowSurrogate(c) : ushort(c);
}

// The whole-word test on well-formed bytes: the text runs from ts to te, the match from a to b.
bool rawIsWord(const char *base, qint64 ts, qint64 te, qint64 a, qint64 b)
{
    const FindTables &t = FindTables::get();
    const unsigned char *p = U(base);
    if (t.isWordDelimiter(firstUnitAt(p + a)) || t.isWordDelimiter(lastUnitBefore(p + b)))
        return false;
    if (a > ts && !t.isWordBoundary(codePointBefore(p + a)))
        return false;
    if (b < te && !t.isWordBoundary(codePointAt(p + b)))
        return false;
    return true;
}

// The code point of the character whose UTF-16 units end at index i, or begin at it.
uint codePointEndingAt(const QString &s, int i)
{
    const ushort u = s[i].unicode();
    if (QChar::isLowSurrogate(u) && i > 0 && QChar::isHighSurrogate(s[i - 1].unicode()))
        return QChar::surrogateToUcs4(s[i - 1], s[i]);
    return u;
}

uint codePointStartingAt(const QString &s, int i)
{
    const ushort u = s[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()))
        return QChar::surrogateToUcs4(s[i], s[i + 1]);
    return u;
}

// The same test on decoded text: the match runs from first to last (inclusive).
bool textIsWord(const QString &s, int first, int last)
{
    const FindTables &t = FindTables::get();
    if (first < 0 || first >= s.size() || last < 0 || last >= s.size())
        return false;
    if (t.isWordDelimiter(s[first].unicode()) || t.isWordDelimiter(s[last].unicode()))
        return false;
    if (first > 0 && !t.isWordBoundary(codePointEndingAt(s, first - 1)))
        return false;
    if (last + 1 < s.size() && !t.isWordBoundary(codePointStartingAt(s, last + 1)))
        return false;
    return true;
}

bool hasBom(const char *p, qint64 n)
{
    return n >= 3 && U(p)[0] == 0xEF && U(p)[1] == 0xBB && U(p)[2] == 0xBF;
}

bool containsBytes(const char *hay, qint64 n, const char *needle, size_t m)
{
    return n >= qint64(m) && memmem(hay, size_t(n), needle, m) != nullptr;
}

// U+017F and U+212A fold to 's' and 'k'; they are the only characters outside ASCII that do.
bool hasFoldSpecialBytes(const char *p, qint64 n)
{
    return containsBytes(p, n, "\xC5\xBF", 2) || containsBytes(p, n, "\xE2\x84\xAA", 3);
}

// The compiled terms of one thread, by everything that makes a term.
struct TermKey
{
    QString text;
    quint32 minimum;
    bool ignoreCase;
    bool wholeWord;
    bool operator==(const TermKey &o) const
    {
        return minimum == o.minimum && ignoreCase == o.ignoreCase && wholeWord == o.wholeWord
            && text == o.text;
    }
};

struct TermKeyHash
{
    size_t operator()(const TermKey &k) const
    {
        return size_t(qHash(k.text)) ^ (size_t(k.minimum) * 0x9E3779B97F4A7C15ull)
            ^ (k.ignoreCase ? 0x5bd1e995u : 0u) ^ (k.wholeWord ? 0x1b873593u : 0u);
    }
};

using TermCache = std::unordered_map<TermKey, std::unique_ptr<TermMatcher>, TermKeyHash>;

TermCache &termCache()
{
    static thread_local TermCache cache;
    return cache;
}

struct LastTerm
{
    TermKey key;
    const TermMatcher *term = nullptr;
};

std::array<LastTerm, 4> &lastTerms()
{
    static thread_local std::array<LastTerm, 4> last;
    return last;
}

// The bytes a match of n UTF-16 units takes at most: three per unit (a surrogate pair takes four
// for its two).
qint64 maxMatchBytes(int units)
{
    return 3 * qint64(units);
}

} // namespace

int ReaderAccess::recordAt(const XLineReaderDA &r, qint64 pos)
{
    const std::vector<XLineInfo> &lines = r.lineInfos();
    auto it = std::upper_bound(lines.begin(), lines.end(), quint64(pos),
                               [](quint64 p, const XLineInfo &li) { return p < li.posMemory; });
    if (it == lines.begin())
        return -1;
    return int(it - lines.begin()) - 1;
}

ByteFinder::ByteFinder(const QByteArray &n, bool ci)
    : needle(n)
    , ignoreCase(ci)
{
    if (ignoreCase)
        for (int i = 0; i < needle.size(); ++i)
            needle[i] = char(ascii::lower(uchar(needle[i])));
    const int m = needle.size();
    if (m == 0)
        return;
    const auto score = [&](int i) {
        return byteFrequency(uchar(needle[i]));
    };
    twoRarest(m, score, first, second);
    auto setUp = [&](int i, unsigned char &byte, unsigned char &mask) {
        byte = uchar(needle[i]);
        mask = (ignoreCase && byte >= 'a' && byte <= 'z') ? 0x20 : 0;
    };
    setUp(first, firstByte, firstMask);
    setUp(second, secondByte, secondMask);
    // memchr runs at the full width of the processor's vectors, but pays a call per place the
    // byte stands: it serves for a rare byte of one case.
    byRarest = firstMask == 0 && byteFrequency(firstByte) <= 100;
}

bool ByteFinder::matchesAt(const char *h) const
{
    const qint64 m = needle.size();
    const char *nd = needle.constData();
    if (!ignoreCase)
        return std::memcmp(h, nd, size_t(m)) == 0;
    for (qint64 i = 0; i < m; ++i)
        if (ascii::lower(uchar(h[i])) != uchar(nd[i]))
            return false;
    return true;
}

qint64 ByteFinder::find(const char *hay, qint64 n, qint64 from) const
{
    const qint64 m = needle.size();
    if (m == 0 || from < 0 || n - from < m)
        return -1;
    return byRarest ? findByRarest(hay, n, from) : findByAnyPairs(hay, n, from);
}

qint64 ByteFinder::matchInMask(const char *hay, qint64 pos, unsigned mask, qint64 last) const
{
    for (; mask; mask &= mask - 1) {
        const qint64 c = pos + __builtin_ctz(mask);
        if (c > last)
            return -2;
        if (matchesAt(hay + c))
            return c;
    }
    return -1;
}

qint64 ByteFinder::findOneByOne(const char *hay, qint64 last, qint64 pos) const
{
    for (; pos <= last; ++pos) {
        if ((uchar(hay[pos + first]) | firstMask) == firstByte
            && (uchar(hay[pos + second]) | secondMask) == secondByte && matchesAt(hay + pos))
            return pos;
    }
    return -1;
}

qint64 ByteFinder::findByAnyPairs(const char *hay, qint64 n, qint64 from) const
{
#if defined(ORV_FIND_AVX2)
    if (hasAvx2())
        return findByPairsAvx2(hay, n, from);
#endif
    return findByPairs(hay, n, from);
}

#if defined(ORV_FIND_AVX2)
// The pair test thirty-two places a step. In source text even the rarest byte of most terms stands
// every few hundred bytes, and memchr pays a call for each; the pair test stops far less often.
__attribute__((target("avx2"))) qint64 ByteFinder::findByPairsAvx2(const char *hay, qint64 n,
                                                                   qint64 from) const
{
    const qint64 last = n - needle.size(); // the last possible start
    const int reach = qMax(first, second) + 32;
    const __m256i b1 = _mm256_set1_epi8(char(firstByte));
    const __m256i m1 = _mm256_set1_epi8(char(firstMask));
    const __m256i b2 = _mm256_set1_epi8(char(secondByte));
    const __m256i m2 = _mm256_set1_epi8(char(secondMask));
    // (Lambdas would not take the processor's target: the steps are written out.)
    const char *h1 = hay + first;
    const char *h2 = hay + second;
#define ORV_PAIRS(at) \
    _mm256_and_si256( \
        _mm256_cmpeq_epi8( \
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(h1 + (at))), m1), \
            b1), \
        _mm256_cmpeq_epi8( \
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(h2 + (at))), m2), \
            b2))
    qint64 pos = from;
    while (pos + reach <= n && pos <= last) {
        unsigned mask;
        if (pos + 32 + reach <= n && pos + 32 <= last) {
            // Two steps at once: one test of both for the common case of no candidate.
            const __m256i lo = ORV_PAIRS(pos);
            const __m256i hi = ORV_PAIRS(pos + 32);
            if (_mm256_testz_si256(_mm256_or_si256(lo, hi), _mm256_or_si256(lo, hi))) {
                pos += 64;
                continue;
            }
            mask = unsigned(_mm256_movemask_epi8(lo));
            if (!mask) {
                pos += 32;
                mask = unsigned(_mm256_movemask_epi8(hi));
            }
        } else {
            mask = unsigned(_mm256_movemask_epi8(ORV_PAIRS(pos)));
        }
        const qint64 c = matchInMask(hay, pos, mask, last);
        if (c != -1)
            return qMax<qint64>(-1, c);
        pos += 32;
    }
#undef ORV_PAIRS
    return findOneByOne(hay, last, pos);
}
#endif

qint64 ByteFinder::findByRarest(const char *hay, qint64 n, qint64 from) const
{
#if defined(ORV_FIND_AVX2)
    const bool wide = hasAvx2();
#else
    const bool wide = false;
#endif
    const qint64 missesToTell = wide ? 8 : 16;
    const qint64 missSpacing = wide ? 1024 : 64;
    const qint64 last = n - needle.size(); // the last possible start
    qint64 pos = from;
    qint64 misses = 0;
    while (pos <= last) {
        const void *p = std::memchr(hay + pos + first, firstByte, size_t(last - pos + 1));
        if (!p)
            return -1;
        const qint64 c = static_cast<const char *>(p) - hay - first;
        if ((uchar(hay[c + second]) | secondMask) == secondByte && matchesAt(hay + c))
            return c;
        pos = c + 1;
        // Where the rarest byte is common after all, the pair test wastes fewer calls; the one of
        // AVX2 already where the byte stands every thousand bytes or so.
        if (++misses >= missesToTell && pos - from < misses * missSpacing)
            return findByAnyPairs(hay, n, pos);
    }
    return -1;
}

qint64 ByteFinder::findByPairs(const char *hay, qint64 n, qint64 from) const
{
    const qint64 m = needle.size();
    const qint64 last = n - m; // the last possible start
    qint64 pos = from;
#if defined(__SSE2__)
    const int reach = qMax(first, second) + 16;
    const __m128i b1 = _mm_set1_epi8(char(firstByte));
    const __m128i m1 = _mm_set1_epi8(char(firstMask));
    const __m128i b2 = _mm_set1_epi8(char(secondByte));
    const __m128i m2 = _mm_set1_epi8(char(secondMask));
    for (; pos + reach <= n && pos <= last; pos += 16) {
        const __m128i v1 =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(hay + pos + first)), m1);
        const __m128i v2 = _mm_or_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(hay + pos + second)), m2);
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(v1, b1), _mm_cmpeq_epi8(v2, b2))));
        const qint64 c = matchInMask(hay, pos, mask, last);
        if (c != -1)
            return qMax<qint64>(-1, c);
    }
#endif
    return findOneByOne(hay, last, pos);
}

TermMatcher::TermMatcher(const XSymbol &s)
    : text(s.text)
    , utf8(s.text.toUtf8())
    , ignoreCase(s.flagIgnoreCase)
    , wholeWord(s.flagWholeWord)
    , minimum(s.countMinimum)
    , matcher(s.text, s.flagIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive)
{
    bool lossless =
        QString::fromUtf8(utf8) == text && !text.contains(QChar(QChar::ReplacementCharacter));
    bool ascii = utf8::isAscii(utf8.constData(), size_t(utf8.size()));
    raw = !text.isEmpty() && (ignoreCase ? ascii : lossless);
    const QString lower = text.toLower();
    foldRisk = ignoreCase && (lower.contains(QLatin1Char('s')) || lower.contains(QLatin1Char('k')));
    if (raw)
        finder = ByteFinder(utf8, ignoreCase);
}

bool UnitView::valid()
{
    if (validState < 0)
        validState = utf8::isValid(unit.bytes, size_t(unit.n)) ? 1 : 0;
    return validState == 1;
}

bool UnitView::hasFoldSpecials()
{
    if (foldState < 0)
        foldState = hasFoldSpecialBytes(unit.bytes, unit.n) ? 1 : 0;
    return foldState == 1;
}

const QString &UnitView::text()
{
    if (!decoded) {
        utf8::decode(unit.bytes, int(unit.n), decodedText, offs);
        decoded = true;
    }
    return decodedText;
}

qint64 UnitView::textStart() const
{
    return hasBom(unit.bytes, unit.n) ? 3 : 0;
}

namespace {

// Calls onHit(start, end) with the file offsets of the hits of the term that begin in the unit's
// own bytes, in order, until it returns false.
template<typename OnHit>
void forEachHit(UnitView &view, const TermMatcher &term, OnHit &&onHit)
{
    const Unit &u = view.unit;
    if (u.n == 0 || term.text.isEmpty())
        return;
    const qint64 own = u.ownEnd();
    const bool rawRoad =
        term.raw && view.valid() && !(term.ignoreCase && term.foldRisk && view.hasFoldSpecials());
    if (rawRoad) {
        const qint64 ts = view.textStart();
        const qint64 m = term.finder.size();
        qint64 from = ts;
        for (;;) {
            const qint64 q = term.finder.find(u.bytes, u.n, from);
            if (q < 0 || q >= own)
                return;
            from = q + 1;
            if (term.wholeWord && !rawIsWord(u.bytes, ts, u.n, q, q + m))
                continue;
            if (!onHit(u.pos + q, u.pos + q + m))
                return;
        }
    }
    const QString &text = view.text();
    const std::vector<int> &offs = view.offsets();
    const int len = term.text.size();
    int from = 0;
    for (;;) {
        const int p = term.matcher.indexIn(text, from);
        if (p < 0 || offs[size_t(p)] >= own)
            return;
        from = p + 1;
        if (term.wholeWord && !textIsWord(text, p, p + len - 1))
            continue;
        // The mark covers the bytes of the matched characters.
        if (!onHit(u.pos + offs[size_t(p)], u.pos + offs[size_t(p + len)]))
            return;
    }
}

} // namespace

void searchInUnit(UnitView &view, const TermMatcher &term, size_t limit, Hits &out)
{
    if (hitCount(out) >= limit)
        return;
    forEachHit(view, term, [&](qint64 start, qint64 end) {
        addHit(out, start, end);
        return hitCount(out) < limit;
    });
}

std::vector<Unit> cutSentences(UnitView &view)
{
    std::vector<Unit> out;
    const Unit &u = view.unit;
    if (u.n == 0)
        return out;
    const FindTables &t = FindTables::get();
    const qint64 own = u.ownEnd();
    // Sentences that begin in the bytes a piece only borrows belong to the next piece.
    auto push = [&](qint64 a, qint64 b) {
        if (a >= own)
            return;
        Unit s;
        s.bytes = u.bytes + a;
        s.n = b - a;
        s.pos = u.pos + a;
        s.notLen = qMin(s.n, own - a);
        if (own < b)
            s.own = own - a;
        out.push_back(s);
    };
    qint64 start = 0;
    bool pending = false; // characters after the last mark
    if (view.valid()) {
        const unsigned char *p = U(u.bytes);
        const unsigned char *end = p + u.n;
        qint64 i = view.textStart();
        while (i < u.n) {
            const unsigned char b = p[i];
            int len = 1;
            ushort c = b;
            if (b >= 0x80) {
                len = utf8::sequenceLength(p + i, end);
                c = len == 4 ? 0 : firstUnitAt(p + i);
            }
            i += len;
            if (t.isSentenceMark(c)) {
                push(start, i);
                start = i;
                pending = false;
            } else {
                pending = true;
            }
        }
    } else {
        const QString &text = view.text();
        const std::vector<int> &offs = view.offsets();
        for (int k = 0; k < text.size(); ++k) {
            if (t.isSentenceMark(text[k].unicode())) {
                const qint64 end = offs[size_t(k + 1)];
                push(start, end);
                start = end;
                pending = false;
            } else {
                pending = true;
            }
        }
    }
    if (pending && start < u.n)
        push(start, u.n);
    return out;
}

FileSearch::FileSearch(XContentFilter &f, const XLineReaderDA &r)
    : filter(f)
    , reader(r)
    , mem(ReaderAccess::bytes(r))
    , size(qint64(ReaderAccess::size(r)))
    , stop(f.getStopCheck())
{
    // Terms are dropped only here, before this search takes any, and never those of a query
    // that alone needs more room.
    if (termCache().size() > 256 + 2 * filter.arSymbol.size()) {
        termCache().clear();
        lastTerms().fill(LastTerm());
    }
    const size_t n = filter.arSymbol.size();
    if (n <= kInlineSymbols) {
        terms = termsInline;
        nextHit = nextInline;
    } else {
        termsHeap.resize(n);
        nextHeap.resize(n);
        terms = termsHeap.data();
        nextHit = nextHeap.data();
    }
    std::fill(terms, terms + n, nullptr);
    std::fill(nextHit, nextHit + n, qint64(-2));
}

const TermMatcher &FileSearch::termAt(int k)
{
    const TermMatcher *&slot = terms[k];
    if (!slot)
        slot = &compiledTerm(filter.arSymbol[size_t(k)]);
    return *slot;
}

const TermMatcher &compiledTerm(const XSymbol &s)
{
    // A search thread compiles the terms of its query once, not once per file; the last few it
    // asked for it finds again without a look-up (texts shared with the query compare at once).
    std::array<LastTerm, 4> &last = lastTerms();
    for (const LastTerm &t : last)
        if (t.term && t.key.minimum == s.countMinimum && t.key.ignoreCase == s.flagIgnoreCase
            && t.key.wholeWord == s.flagWholeWord && t.key.text == s.text)
            return *t.term;
    TermCache &cache = termCache();
    TermKey key {s.text, s.countMinimum, s.flagIgnoreCase, s.flagWholeWord};
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, std::make_unique<TermMatcher>(s)).first;
    std::rotate(last.rbegin(), last.rbegin() + 1, last.rend());
    last[0] = LastTerm {std::move(key), it->second.get()};
    return *it->second;
}

bool FileSearch::termRawInFile(const TermMatcher &t)
{
    if (!t.raw)
        return false;
    if (t.ignoreCase && t.foldRisk) {
        if (foldSpecials < 0)
            foldSpecials = foldSpecialsInFile() ? 1 : 0;
        if (foldSpecials == 1)
            return false;
    }
    return true;
}

bool FileSearch::foldSpecialsInFile()
{
    if (!stop.active())
        return hasFoldSpecialBytes(mem, size);
    // The steps overlap by two bytes, so that no sequence of three is cut.
    for (qint64 a = 0; a < size; a += stopCheckStride) {
        if (stop.now())
            return false;
        if (hasFoldSpecialBytes(mem + a, qMin(size - a, stopCheckStride + 2)))
            return true;
    }
    return false;
}

template<typename Finder>
qint64 FileSearch::findInMemory(const Finder &finder, qint64 from)
{
    if (!stop.active())
        return finder.find(mem, size, from);
    // Each step looks at the matches that begin in its MiB.
    const qint64 reach = qMax(0, finder.size() - 1);
    for (; from >= 0 && from < size; from += stopCheckStride) {
        if (stop.now())
            return -1;
        const qint64 end = qMin(size, from + stopCheckStride + reach);
        const qint64 q = finder.find(mem, end, from);
        if (q >= 0 || end == size)
            return q;
    }
    return -1;
}

void Hits::merge(const Hits &o)
{
    merge_ramLayer(o);
    if (o.far.empty() || this == &o)
        return;
    if (far.empty()) {
        far = o.far;
        return;
    }
    std::vector<Place> before = far;
    std::sort(before.begin(), before.end());
    for (const Place &p : o.far)
        if (!std::binary_search(before.begin(), before.end(), p))
            far.push_back(p);
}

bool FileSearch::addToResult(const Hits &unitLayer, XRamLayer &result)
{
    const size_t cap = XContentFilter::maxMarksPerFile;
    const size_t room = cap - qMin(cap, result.arMarkRam.size());
    const size_t take = qMin(room, unitLayer.arMarkRam.size());
    result.arMarkRam.insert(result.arMarkRam.end(), unitLayer.arMarkRam.begin(),
                            unitLayer.arMarkRam.begin() + qint64(take));
    result.hitsWithoutMark += unitLayer.hitsWithoutMark + unitLayer.far.size();
    if (take < unitLayer.arMarkRam.size() || result.arMarkRam.size() >= cap) {
        if (!capLogged) {
            capLogged = true;
            Logger::logFormatted<WARNING>("XContentFilter::find, <<<$>>> has more than $ marks, "
                                          "the rest is not kept",
                                          reader.getFile(), quint64(cap));
        }
        return false;
    }
    return true;
}

void FileSearch::addUnitMark(const Unit &u, Hits &layer)
{
    addHit(layer, u.pos, u.pos + u.notLen, 11);
}

bool FileSearch::skipToRecordOf(qint64 candidate, unsigned &i)
{
    if (candidate < 0 || stop.stopped)
        return false;
    const std::vector<XLineInfo> &lines = reader.lineInfos();
    int r = ReaderAccess::recordAt(reader, candidate);
    if (r > int(i)) {
        // Back to the first record of the candidate's line.
        while (r > int(i) && lines[size_t(r - 1)].lineNr == lines[size_t(r)].lineNr)
            --r;
        i = unsigned(r);
    }
    return true;
}

qint64 FileSearch::nextCandidate(qint64 from)
{
    qint64 best = -1;
    for (size_t k = 0; k < filter.arSymbol.size(); ++k) {
        if (!filter.arSymbol[k].isFind())
            continue;
        qint64 &next = nextHit[k];
        if (next != -1 && next < from)
            next = findInMemory(termAt(int(k)).finder, from);
        if (next >= 0 && (best < 0 || next < best))
            best = next;
    }
    return best;
}

Hits FileSearch::walkUnit(UnitView &view)
{
    bool holds = false;
    return walk(&view, holds, 0);
}

Hits FileSearch::walkFile()
{
    bool holds = false;
    return walk(nullptr, holds, 0);
}

// The walk over the symbols of one group, strictly left to right. Without a view the unit is the
// whole file: terms are searched over all records, and a negation that holds adds no mark but
// makes the group true all the same, so that "~a & b" and "b & ~a" agree.
Hits FileSearch::walk(UnitView *view, bool &holds, int depth)
{
    Hits r;
    if (!view)
        r.binaryFile = reader.is_binary_file();
    bool truth = false;
    bool andPending = false;
    bool notPending = false;
    auto leave = [&](bool value) {
        holds = value;
        return r;
    };
    while (filter.has_more_symbols()) {
        const int k = filter.indexSymbol++;
        const XSymbol &s = filter.arSymbol[size_t(k)];
        Hits h;
        bool present = false;
        switch (s.type) {
        case XSymbol::BRACKET_OPEN:
            // The syntax check refuses such nesting; a filter used anyway ends here.
            if (depth >= XContentFilter::maxBracketDepth) {
                filter.indexSymbol = qint32(filter.arSymbol.size());
                r.clear();
                return leave(false);
            }
            h = walk(view, present, depth + 1);
            break;
        case XSymbol::BRACKET_CLOSE:
            return leave(truth);
        case XSymbol::FIND:
            if (!view) {
                h = symbolInFile(termAt(k), 0, nextHit[k]);
            } else if (!absentWalk) {
                const TermMatcher &term = termAt(k);
                const size_t limit = qMax<size_t>(XContentFilter::maxMarksPerFile, term.minimum);
                searchInUnit(*view, term, limit, h);
                if (term.minimum > 0 && hitCount(h) < term.minimum)
                    h.clear();
            }
            present = h.isValid();
            break;
        case XSymbol::OP_OR:
            andPending = false;
            if (r.isValid()) {
                filter.eat_symbols_to_close_bracket();
                return leave(truth);
            }
            continue;
        case XSymbol::OP_AND:
            andPending = true;
            if (!truth) {
                filter.eat_symbols_to_close_bracket();
                return leave(false);
            }
            continue;
        case XSymbol::OP_NOT:
            notPending = true;
            continue;
        default:
            continue;
        }
        // A term or a group gives the operand h.
        const bool fails = notPending ? present && andPending : !present && andPending;
        if (fails) {
            r.clear();
            filter.eat_symbols_to_close_bracket();
            return leave(false);
        }
        if (!notPending && present) {
            r.merge(h);
            truth = true;
        } else if (notPending && !present) {
            if (view)
                addUnitMark(view->unit, r);
            truth = true;
        }
        andPending = notPending = false;
    }
    return leave(truth);
}

bool FileSearch::continuesInNext(size_t r) const
{
    const std::vector<XLineInfo> &lines = reader.lineInfos();
    return r + 1 < lines.size() && !lines[r].flagLF && lines[r + 1].lineNr == lines[r].lineNr
        && lines[r + 1].posMemory == lines[r].posMemory + lines[r].length;
}

qint64 FileSearch::lineTextEnd(size_t r) const
{
    const std::vector<XLineInfo> &lines = reader.lineInfos();
    while (continuesInNext(r))
        ++r;
    return qint64(lines[r].posMemory + lines[r].length);
}

void FileSearch::spanningHits(size_t r, const TermMatcher &term, size_t limit, Hits &out)
{
    if (!continuesInNext(r) || hitCount(out) >= limit || term.text.isEmpty())
        return;
    const XLineInfo &li = reader.lineInfos()[r];
    const qint64 first = qint64(li.posMemory);
    const qint64 cut = first + li.length;
    const qint64 last = lineTextEnd(r);
    // A window around the cut, wide enough for the match and the characters on both sides of it,
    // its ends moved to the starts of characters.
    const qint64 reach = maxMatchBytes(term.text.size()) + 8;
    qint64 a = qMax(first, cut - reach);
    for (int i = 0; i < 3 && a > first && utf8::isContinuation(uchar(mem[a])); ++i)
        --a;
    qint64 b = qMin(last, cut + reach);
    for (int i = 0; i < 3 && b < last && utf8::isContinuation(uchar(mem[b])); ++i)
        ++b;
    Unit u;
    u.bytes = mem + a;
    u.n = b - a;
    u.pos = a;
    u.notLen = u.n;
    u.own = cut - a;
    UnitView view(u);
    forEachHit(view, term, [&](qint64 start, qint64 end) {
        if (end > cut)
            addHit(out, start, end);
        return hitCount(out) < limit;
    });
}

FileSearch::Line FileSearch::lineFrom(qint64 start) const
{
    const void *lf = std::memchr(mem + start, '\n', size_t(size - start));
    const qint64 end = lf ? static_cast<const char *>(lf) - mem : size;
    const qint64 n = end - start;
    return Line {start, n > 0 && mem[end - 1] == '\r' ? n - 1 : n, n + 1};
}

FileSearch::Line FileSearch::lineAround(qint64 pos) const
{
    const void *lf = pos > 0 ? memrchr(mem, '\n', size_t(pos)) : nullptr;
    return lineFrom(lf ? static_cast<const char *>(lf) - mem + 1 : 0);
}

bool FileSearch::useLines()
{
    // Below 2 GiB the lines are fewer than the records can hold.
    if (linesAsRecords < 0)
        linesAsRecords =
            mem && size < qint64(INT32_MAX) && ReaderAccess::recordsAreLines(reader) ? 1 : 0;
    return linesAsRecords == 1;
}

Hits FileSearch::symbolInFile(const TermMatcher &term, size_t limit, qint64 first)
{
    Hits h;
    if (limit == 0)
        limit = term.minimum > 0 ? term.minimum : XContentFilter::maxMarksPerFile;
    if (!mem || term.text.isEmpty())
        return h;
    // Records are the reader's, or the lines found in the bytes where every line is one record
    // (r is then -1: no record goes on in the next one).
    const bool byLines = useLines();
    const std::vector<XLineInfo> *lines = byLines ? nullptr : &reader.lineInfos();
    auto lineOfRecord = [&](size_t r) {
        const XLineInfo &li = (*lines)[r];
        return Line {qint64(li.posMemory), qint64(li.length), qMax<qint64>(1, li.lengthTotal)};
    };
    if (termRawInFile(term)) {
        // One scan over the whole memory; each occurrence must begin in the text of a record
        // and end in it or in the rest of its line.
        std::vector<signed char> validity(byLines ? 0 : lines->size(), -1);
        qint64 checked = -1; // the line whose validity is known, by lines
        bool checkedValid = false;
        const qint64 m = term.finder.size();
        // Where the search for candidates already looked, it does not look again.
        qint64 from = qMax<qint64>(0, first);
        while (hitCount(h) < limit && first != -1) {
            const qint64 q = from == first ? first : findInMemory(term.finder, from);
            if (q < 0)
                break;
            from = q + 1;
            int r = -1;
            Line li;
            if (byLines) {
                li = lineAround(q);
            } else {
                r = ReaderAccess::recordAt(reader, q);
                if (r < 0)
                    continue;
                li = lineOfRecord(size_t(r));
            }
            const qint64 ps = li.start;
            const qint64 te = ps + li.length;
            if (q >= te)
                continue;
            bool valid;
            if (r < 0) {
                if (checked != ps) {
                    checked = ps;
                    checkedValid = utf8::isValid(mem + ps, size_t(li.length));
                }
                valid = checkedValid;
            } else {
                signed char &v = validity[size_t(r)];
                if (v < 0)
                    v = utf8::isValid(mem + ps, size_t(li.length)) ? 1 : 0;
                valid = v == 1;
            }
            if (!valid) {
                UnitView view(unitOfBytes(ps, li.length));
                searchInUnit(view, term, limit, h);
                if (r >= 0)
                    spanningHits(size_t(r), term, limit, h);
                from = ps + li.total;
                continue;
            }
            const qint64 ts = ps + (hasBom(mem + ps, quint32(li.length)) ? 3 : 0);
            if (q < ts)
                continue;
            if (q + m > te) {
                // This and every later occurrence that begins in the record runs over its end.
                if (r >= 0)
                    spanningHits(size_t(r), term, limit, h);
                from = te;
                continue;
            }
            if (term.wholeWord && !rawIsWord(mem, ts, te, q, q + m))
                continue;
            addHit(h, q, q + m);
        }
    } else {
        qint64 pos = 0;
        for (size_t r = 0;; ++r) {
            Line li;
            if (byLines) {
                if (pos >= size)
                    break;
                li = lineFrom(pos);
                pos = li.start + li.total;
            } else {
                if (r >= lines->size())
                    break;
                li = lineOfRecord(r);
            }
            if (hitCount(h) >= limit || stop.at(li.start))
                break;
            if (li.length == 0)
                continue;
            UnitView view(unitOfBytes(li.start, li.length));
            searchInUnit(view, term, limit, h);
            if (!byLines)
                spanningHits(r, term, limit, h);
        }
    }
    if (term.minimum > 0 && hitCount(h) < term.minimum)
        h.clear();
    return h;
}

qint64 FileSearch::pieceOverlap()
{
    // Enough for any match of the longest term; an expression gets one record's length.
    if (filter.flagRegEx)
        return 0x10000;
    qint64 overlap = 0;
    for (const XSymbol &s : filter.arSymbol)
        if (s.isFind())
            overlap = qMax(overlap, maxMatchBytes(s.text.size()) - 1);
    return overlap;
}

std::vector<Unit> FileSearch::unitsOfParagraph(const XLineInfo &p, unsigned first, unsigned last)
{
    std::vector<Unit> units;
    if (p.length <= XContentFilter::maxParagraphBytes) {
        units.push_back(unitOfBytes(qint64(p.posMemory), p.length));
        return units;
    }
    // Pieces of whole records, each reaching into the next one far enough that no match is cut.
    const std::vector<XLineInfo> &lines = reader.lineInfos();
    const qint64 end = qint64(lines[last].posMemory + lines[last].length);
    const qint64 overlap = pieceOverlap();
    const qint64 cap = XContentFilter::maxParagraphBytes;
    if (!piecesLogged) {
        piecesLogged = true;
        if (filter.flagRegEx)
            Logger::logFormatted<WARNING>(
                "XContentFilter::find, <<<$>>> has a paragraph of $ bytes at $: searched in "
                "pieces of $ bytes that overlap by $, longer matches may be missed",
                reader.getFile(), quint64(end) - p.posMemory, p.posMemory, quint64(cap),
                quint64(overlap));
        else
            Logger::logFormatted<WARNING>(
                "XContentFilter::find, <<<$>>> has a paragraph of $ bytes at $: searched in "
                "pieces of $ bytes that overlap by $",
                reader.getFile(), quint64(end) - p.posMemory, p.posMemory, quint64(cap),
                quint64(overlap));
    }
    qint64 a = qint64(lines[first].posMemory);
    unsigned r = first;
    while (a < end && r <= last) {
        qint64 b = a;
        while (r <= last) {
            const qint64 recordEnd = r == last ? end : qint64(lines[r + 1].posMemory);
            if (b > a && recordEnd - a > cap)
                break;
            b = recordEnd;
            ++r;
        }
        if (b <= a)
            break;
        Unit u;
        u.bytes = mem + a;
        u.pos = a;
        u.n = qMin(end, b + overlap) - a;
        u.own = b - a;
        u.notLen = b - a;
        units.push_back(u);
        a = b;
    }
    return units;
}

void FileSearch::evaluateUnit(UnitView &view, bool candidateMode, XRamLayer &result)
{
    const Unit &u = view.unit;
    if (candidateMode) {
        const qint64 c = nextCandidate(u.pos);
        if (c < 0 || c >= u.pos + u.ownEnd()) {
            // No term occurs here: the unit gives what the query gives with every term absent.
            Hits absent;
            for (int i = 0; i < absentMarks; ++i)
                addUnitMark(u, absent);
            if (absent.isValid())
                addToResult(absent, result);
            return;
        }
    }
    filter.indexSymbol = 0;
    Hits r = walkUnit(view);
    filter.indexSymbol = 0;
    if (r.isValid())
        addToResult(r, result);
}

Unit FileSearch::unitOfBytes(qint64 pos, qint64 length) const
{
    Unit u;
    u.bytes = mem + pos;
    u.n = length;
    u.pos = pos;
    u.notLen = length;
    return u;
}

void FileSearch::paragraph(qint64 pos, qint64 length, bool candidates, XRamLayer &result)
{
    UnitView view(unitOfBytes(pos, length));
    if (filter.scope == XContentFilter::Paragraph) {
        evaluateUnit(view, candidates, result);
        return;
    }
    for (const Unit &s : cutSentences(view)) {
        UnitView sentence(s);
        evaluateUnit(sentence, candidates, result);
    }
}

XRamLayer FileSearch::paragraphs()
{
    XRamLayer result;
    result.pLineAccess = &reader;
    const bool byLines = useLines();
    if (!mem || (!byLines && reader.lineInfos().empty()))
        return result;

    bool hasNot = false;
    bool candidates = true;
    for (size_t k = 0; k < filter.arSymbol.size(); ++k) {
        const XSymbol &s = filter.arSymbol[k];
        if (s.is_op_NOT())
            hasNot = true;
        if (s.isFind() && !termRawInFile(termAt(int(k))))
            candidates = false;
    }
    if (candidates && hasNot) {
        absentWalk = true;
        filter.indexSymbol = 0;
        Unit none;
        UnitView view(none);
        absentMarks = int(walkUnit(view).size());
        filter.indexSymbol = 0;
        absentWalk = false;
    }
    const bool skipping = candidates && !hasNot;

    if (byLines) {
        // Each line is one record and one paragraph of less than a piece.
        qint64 pos = 0;
        while (pos < size && result.arMarkRam.size() < XContentFilter::maxMarksPerFile
               && !stop.at(pos)) {
            Line li;
            if (skipping) {
                const qint64 c = nextCandidate(pos);
                if (c < 0 || stop.stopped)
                    break;
                li = lineAround(c);
            } else {
                li = lineFrom(pos);
            }
            pos = li.start + li.total;
            if (li.length > 0)
                paragraph(li.start, li.length, candidates, result);
        }
        return result;
    }

    const std::vector<XLineInfo> &lines = reader.lineInfos();
    const quint64 count = lines.size();
    unsigned i = 0;
    while (i < count) {
        if (result.arMarkRam.size() >= XContentFilter::maxMarksPerFile
            || stop.at(qint64(lines[i].posMemory)))
            break;
        if (skipping && !skipToRecordOf(nextCandidate(qint64(lines[i].posMemory)), i))
            break;
        XLineInfo p;
        const unsigned first = i;
        const int last = XContentFilter::accumulate_line_info(reader, i, p);
        i = unsigned(last) + 1;
        if (p.length == 0)
            continue;
        for (const Unit &u : unitsOfParagraph(p, first, unsigned(last))) {
            if (stop.at(u.pos))
                break;
            UnitView view(u);
            if (filter.scope == XContentFilter::Paragraph) {
                evaluateUnit(view, candidates, result);
            } else {
                for (const Unit &s : cutSentences(view)) {
                    if (stop.at(s.pos))
                        break;
                    UnitView sentence(s);
                    evaluateUnit(sentence, candidates, result);
                }
            }
        }
    }
    return result;
}

bool FileSearch::noTermOccurs()
{
    // Marks come from hits of terms, except the marks of negated terms over paragraphs and
    // sentences: without such negations, a file in which no term's bytes occur has no marks.
    if (!mem)
        return true;
    bool hasNot = false;
    for (size_t k = 0; k < filter.arSymbol.size(); ++k) {
        const XSymbol &s = filter.arSymbol[k];
        if (s.is_op_NOT())
            hasNot = true;
        else if (s.isFind() && !termRawInFile(termAt(int(k))))
            return false;
    }
    if (hasNot && filter.scope != XContentFilter::File)
        return false;
    return nextCandidate(0) < 0;
}

bool FileSearch::recordsComplete()
{
    const bool all = reader.hasAllRecords();
    if (reader.wasStopped()) {
        stop.stopped = true;
        return false;
    }
    if (!all) {
        notSearched = NotSearched::TooLarge;
        Logger::logFormatted<WARNING>("XContentFilter::find, <<<$>>> not searched: it has more "
                                      "lines than the line records can hold",
                                      reader.getFile());
        return false;
    }
    return true;
}

void FileSearch::logHitsWithoutMarks(const XRamLayer &result)
{
    if (result.hitsWithoutMark > 0)
        Logger::logFormatted<WARNING>("XContentFilter::find, <<<$>>> matches; its hits past byte "
                                      "$ get no marks",
                                      reader.getFile(), qint64(INT32_MAX));
}

XRamLayer FileSearch::find()
{
    if (filter.flagRegEx)
        return regexFind();
    filter.indexSymbol = 0;
    XRamLayer result;
    if (filter.scope != XContentFilter::File)
        result.pLineAccess = &reader;
    result.binaryFile = reader.is_binary_file();
    // In File scope over lines found in the bytes, the evaluation itself stops at the first term
    // that decides: looking for every term first would only read the file once more.
    const bool walkAtOnce = filter.scope == XContentFilter::File && useLines();
    if (!walkAtOnce && noTermOccurs())
        return result;
    if (filter.scope != XContentFilter::File && filter.scope != XContentFilter::Paragraph
        && filter.scope != XContentFilter::Sentence)
        return result;
    if (!useLines() && !recordsComplete())
        return result;
    result = filter.scope == XContentFilter::File ? findInFile() : paragraphs();
    result.binaryFile = reader.is_binary_file();
    logHitsWithoutMarks(result);
    return result;
}

XRamLayer FileSearch::findInFile()
{
    XRamLayer r = walkFile().counted();
    if (r.arMarkRam.size() > XContentFilter::maxMarksPerFile) {
        r.arMarkRam.resize(XContentFilter::maxMarksPerFile);
        Logger::logFormatted<WARNING>(
            "XContentFilter::find, <<<$>>> has more than $ marks, the rest is not kept",
            reader.getFile(), quint64(XContentFilter::maxMarksPerFile));
    }
    return r;
}

namespace {

// The byte offset of UTF-16 index i of a decoded unit. \C takes one UTF-16 unit, so a match may
// begin or end between the halves of a pair: that place counts as the character's end, and marks
// hold whole characters (a match of the first half alone marks the character, of the second none).
qint64 wholeCharOffset(const QString &text, const std::vector<int> &offs, int i)
{
    if (i > 0 && i < text.size() && QChar::isLowSurrogate(text[i].unicode())
        && QChar::isHighSurrogate(text[i - 1].unicode()))
        return offs[size_t(i + 1)];
    return offs[size_t(i)];
}

} // namespace

bool regexInUnit(UnitView &view, const QRegularExpression &rx, size_t limit, XRamLayer &out,
                 StopPoll *stop)
{
    const QString &text = view.text();
    if (text.isEmpty() && view.unit.n == 0)
        return true;
    const std::vector<int> &offs = view.offsets();
    const qint64 own = view.unit.ownEnd();
    QRegularExpressionMatchIterator it = rx.globalMatch(text);
    while (it.hasNext()) {
        if (hitCount(out) >= limit)
            return true;
        const QRegularExpressionMatch m = it.next();
        const int s = m.capturedStart();
        const qint64 start = s >= 0 ? wholeCharOffset(text, offs, s) : 0;
        const qint64 end = s >= 0 ? wholeCharOffset(text, offs, m.capturedEnd()) : 0;
        if (s >= 0 && start >= own)
            return true;
        if (stop && stop->at(view.unit.pos + start))
            return true;
        // A match of the empty string marks nothing.
        if (s < 0 || end <= start)
            continue;
        addHit(out, view.unit.pos + start, view.unit.pos + end);
    }
    // The iterator turns invalid when the matcher stops with an error rather than at the end.
    return it.isValid();
}

XRamLayer FileSearch::regexFind()
{
    XRamLayer result;
    result.pLineAccess = &reader;
    result.binaryFile = reader.is_binary_file();
    const XContentFilter::Scope scope = filter.scope;
    if (!mem || !filter.regEx.isValid()
        || (scope != XContentFilter::File && scope != XContentFilter::Paragraph
            && scope != XContentFilter::Sentence))
        return result;
    ByteRegex *bytes = filter.regexOverText() ? nullptr : ByteRegex::forThread(filter.regEx);
    // A file without the bytes every match holds needs no look at its lines.
    if (bytes && bytes->required().active() && requiredAt(bytes->required(), 0) < 0)
        return result;
    const bool byLines = bytes && useLines();
    if (!byLines && !recordsComplete())
        return result;
    const RegexStep step =
        byLines ? regexOverLines(*bytes, result) : regexOverRecords(bytes, result);
    if (step == RegexStep::GaveUp) {
        XRamLayer none;
        none.pLineAccess = &reader;
        none.binaryFile = reader.is_binary_file();
        return none;
    }
    if (step != RegexStep::Stopped)
        logHitsWithoutMarks(result);
    return result;
}

FileSearch::RegexStep FileSearch::regexOverRecords(ByteRegex *bytes, XRamLayer &result)
{
    const RequiredFinder *required =
        bytes && bytes->required().active() ? &bytes->required() : nullptr;
    const std::vector<XLineInfo> &lines = reader.lineInfos();
    const quint64 count = lines.size();
    unsigned i = 0;
    while (i < count) {
        // On to the line of the next place that holds the required bytes.
        if (required && !skipToRecordOf(requiredAt(*required, qint64(lines[i].posMemory)), i))
            break;
        XLineInfo p;
        const unsigned first = i;
        const int last = XContentFilter::accumulate_line_info(reader, i, p);
        i = unsigned(last) + 1;
        if (p.length == 0)
            continue;
        for (const Unit &u : unitsOfParagraph(p, first, unsigned(last))) {
            const RegexStep step = regexParagraph(bytes, u, result);
            if (step != RegexStep::Go)
                return step;
        }
    }
    return RegexStep::Go;
}

FileSearch::RegexStep FileSearch::regexOverLines(ByteRegex &bytes, XRamLayer &result)
{
    // Each line is one record and one paragraph of less than a piece.
    const RequiredFinder &required = bytes.required();
    qint64 pos = 0;
    while (pos < size && !stop.at(pos)) {
        Line li;
        if (required.active()) {
            const qint64 c = requiredAt(required, pos);
            if (c < 0 || stop.stopped)
                break;
            li = lineAround(c);
        } else {
            li = lineFrom(pos);
        }
        pos = li.start + li.total;
        if (li.length == 0)
            continue;
        const RegexStep step = regexParagraph(&bytes, unitOfBytes(li.start, li.length), result);
        if (step != RegexStep::Go)
            return step;
    }
    return RegexStep::Go;
}

FileSearch::RegexStep FileSearch::regexParagraph(ByteRegex *bytes, const Unit &paragraph,
                                                 XRamLayer &result)
{
    if (filter.scope != XContentFilter::Sentence)
        return regexUnit(bytes, paragraph, result);
    if (bytes && !holdsRequired(*bytes, paragraph))
        return RegexStep::Go;
    UnitView view(paragraph);
    for (const Unit &s : cutSentences(view)) {
        const RegexStep step = regexUnit(bytes, s, result);
        if (step != RegexStep::Go)
            return step;
    }
    return RegexStep::Go;
}

FileSearch::RegexStep FileSearch::regexUnit(ByteRegex *bytes, const Unit &s, XRamLayer &result)
{
    // Only a unit that holds what every match holds can match.
    if (bytes && !holdsRequired(*bytes, s))
        return RegexStep::Go;
    // Each unit may take the matcher long: asked before every one.
    if (stop.now())
        return RegexStep::Stopped;
    UnitView unit(s);
    unitLayer.clear();
    const size_t limit = XContentFilter::maxMarksPerFile;
    // Bytes that are no well-formed UTF-8 are matched as they decode.
    const bool done = bytes && unit.valid()
        ? bytes->matchUnit(unit, limit, unitLayer, &stop)
        : regexInUnit(unit, filter.regEx, limit, unitLayer, &stop);
    if (!done) {
        notSearched = NotSearched::MatcherFailed;
        Logger::logFormatted<WARNING>(
            "XContentFilter::find, <<<$>>> not searched: the matcher gave up on the regular "
            "expression '$' at byte $ (too much backtracking); a simpler expression may do",
            reader.getFile(), filter.regEx.pattern(), s.pos);
        return RegexStep::GaveUp;
    }
    if (unitLayer.isValid() && !addToResult(unitLayer, result))
        return RegexStep::Full;
    return RegexStep::Go;
}

qint64 FileSearch::requiredAt(const RequiredFinder &finder, qint64 from)
{
    // What an earlier search found still holds for a later start, up to the place it found.
    if (requiredFrom < 0 || from < requiredFrom || (requiredNext >= 0 && requiredNext < from)) {
        requiredFrom = from;
        requiredNext = findInMemory(finder, from);
    }
    return requiredNext;
}

bool FileSearch::holdsRequired(const ByteRegex &bytes, const Unit &u)
{
    const RequiredFinder &finder = bytes.required();
    if (!finder.active())
        return true;
    // The matcher reads the text after a leading byte order mark.
    const qint64 from = u.pos + (hasBom(u.bytes, u.n) ? 3 : 0);
    const qint64 c = requiredAt(finder, from);
    return c >= 0 && c + finder.size() <= u.pos + u.n;
}

} // namespace find
} // namespace orv
