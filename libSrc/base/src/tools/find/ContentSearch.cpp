#include "ContentSearch.h"

#include "FindTables.h"
#include "Utf8Text.h"
#include "tools/text/TextBytes_p.h"

#include <orv/Logger.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv {
namespace find {

namespace {

inline const unsigned char *U(const char *p)
{
    return reinterpret_cast<const unsigned char *>(p);
}

// How common a byte is in source code and prose, roughly; the finder looks for the rarest ones.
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

// The UTF-16 unit a well-formed sequence starts with (a high surrogate for four bytes).
inline ushort firstUnitAt(const unsigned char *p)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return b;
    if (b < 0xF0)
        return ushort(utf8::codePointAt(p, b < 0xE0 ? 2 : 3));
    return QChar::highSurrogate(utf8::codePointAt(p, 4));
}

// The UTF-16 unit that ends the well-formed text just before p (a low surrogate for four bytes).
inline ushort lastUnitBefore(const unsigned char *p)
{
    const unsigned char *q = p - 1;
    int back = 0;
    while (back < 3 && utf8::isContinuation(*q)) {
        --q;
        ++back;
    }
    if (back == 3)
        return QChar::lowSurrogate(utf8::codePointAt(q, 4));
    return firstUnitAt(q);
}

// The whole-word test on well-formed bytes: the text runs from ts to te, the match from a to b.
bool rawIsWord(const char *base, qint64 ts, qint64 te, qint64 a, qint64 b)
{
    const FindTables &t = FindTables::get();
    const unsigned char *p = U(base);
    if (t.isWordDelimiter(firstUnitAt(p + a)) || t.isWordDelimiter(lastUnitBefore(p + b)))
        return false;
    if (a > ts && !t.isWordDelimiter(lastUnitBefore(p + a)))
        return false;
    if (b < te && !t.isWordDelimiter(firstUnitAt(p + b)))
        return false;
    return true;
}

// The same test on decoded text, as XDelimiter::isWord does it with the full delimiter set.
bool textIsWord(const QString &s, int first, int last)
{
    const FindTables &t = FindTables::get();
    if (first < 0 || first >= s.size() || last < 0 || last >= s.size())
        return false;
    if (t.isWordDelimiter(s[first].unicode()) || t.isWordDelimiter(s[last].unicode()))
        return false;
    if (first > 0 && !t.isWordDelimiter(s[first - 1].unicode()))
        return false;
    if (last + 1 < s.size() && !t.isWordDelimiter(s[last + 1].unicode()))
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

std::vector<std::unique_ptr<TermMatcher>> &termCache()
{
    static thread_local std::vector<std::unique_ptr<TermMatcher>> cache;
    return cache;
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
    auto score = [&](int i) {
        return byteFrequency(uchar(needle[i]));
    };
    for (int i = 1; i < m; ++i)
        if (score(i) < score(first))
            first = i;
    second = first == 0 && m > 1 ? 1 : 0;
    for (int i = 0; i < m; ++i)
        if (i != first && (second == first || score(i) < score(second)))
            second = i;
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
    return byRarest ? findByRarest(hay, n, from) : findByPairs(hay, n, from);
}

qint64 ByteFinder::findByRarest(const char *hay, qint64 n, qint64 from) const
{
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
        // Where the rarest byte is common after all, the pair test wastes fewer calls.
        if (++misses >= 16 && pos - from < misses * 64)
            return findByPairs(hay, n, pos);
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
        while (mask) {
            const qint64 c = pos + __builtin_ctz(mask);
            if (c > last)
                return -1;
            if (matchesAt(hay + c))
                return c;
            mask &= mask - 1;
        }
    }
#endif
    for (; pos <= last; ++pos) {
        if ((uchar(hay[pos + first]) | firstMask) == firstByte
            && (uchar(hay[pos + second]) | secondMask) == secondByte && matchesAt(hay + pos))
            return pos;
    }
    return -1;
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

void searchInUnit(UnitView &view, const TermMatcher &term, size_t limit, std::vector<XRam> &out)
{
    const Unit &u = view.unit;
    if (u.n == 0 || term.text.isEmpty() || out.size() >= limit)
        return;
    const bool rawRoad =
        term.raw && view.valid() && !(term.ignoreCase && term.foldRisk && view.hasFoldSpecials());
    if (rawRoad) {
        const qint64 ts = view.textStart();
        const qint64 m = term.finder.size();
        qint64 from = ts;
        while (out.size() < limit) {
            const qint64 q = term.finder.find(u.bytes, u.n, from);
            if (q < 0)
                break;
            from = q + 1;
            if (term.wholeWord && !rawIsWord(u.bytes, ts, u.n, q, q + m))
                continue;
            out.emplace_back(qint32(u.pos + q), qint32(u.pos + q + m));
        }
        return;
    }
    const QString &text = view.text();
    const std::vector<int> &offs = view.offsets();
    const int len = term.text.size();
    int from = 0;
    while (out.size() < limit) {
        const int p = term.matcher.indexIn(text, from);
        if (p < 0)
            break;
        from = p + 1;
        if (term.wholeWord && !textIsWord(text, p, p + len - 1))
            continue;
        // The mark covers the bytes of the matched characters.
        out.emplace_back(qint32(u.pos + offs[size_t(p)]), qint32(u.pos + offs[size_t(p + len)]));
    }
}

std::vector<Unit> cutSentences(UnitView &view)
{
    std::vector<Unit> out;
    const Unit &u = view.unit;
    if (u.n == 0)
        return out;
    const FindTables &t = FindTables::get();
    auto push = [&](qint64 a, qint64 b) {
        Unit s;
        s.bytes = u.bytes + a;
        s.n = b - a;
        s.pos = u.pos + a;
        s.notLen = s.n;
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
{
    // Terms are dropped only here, before this search takes any.
    if (termCache().size() > 256)
        termCache().clear();
    terms.resize(filter.arSymbol.size());
    nextHit.assign(filter.arSymbol.size(), -2);
}

bool FileSearch::tooLarge() const
{
    return size > qint64(INT32_MAX);
}

const TermMatcher &FileSearch::termAt(int k)
{
    const TermMatcher *&slot = terms[size_t(k)];
    if (!slot)
        slot = &compiledTerm(filter.arSymbol[size_t(k)]);
    return *slot;
}

const TermMatcher &compiledTerm(const XSymbol &s)
{
    // A search thread compiles the terms of its query once, not once per file.
    std::vector<std::unique_ptr<TermMatcher>> &cache = termCache();
    for (const std::unique_ptr<TermMatcher> &t : cache)
        if (t->text == s.text && t->ignoreCase == s.flagIgnoreCase
            && t->wholeWord == s.flagWholeWord && t->minimum == s.countMinimum)
            return *t;
    cache.emplace_back(new TermMatcher(s));
    return *cache.back();
}

bool FileSearch::termRawInFile(const TermMatcher &t)
{
    if (!t.raw)
        return false;
    if (t.ignoreCase && t.foldRisk) {
        if (foldSpecials < 0)
            foldSpecials = hasFoldSpecialBytes(mem, size) ? 1 : 0;
        if (foldSpecials == 1)
            return false;
    }
    return true;
}

bool FileSearch::addToResult(const XRamLayer &unitLayer, XRamLayer &result)
{
    const size_t cap = XContentFilter::maxMarksPerFile;
    const size_t room = cap - qMin(cap, result.arMarkRam.size());
    const size_t take = qMin(room, unitLayer.arMarkRam.size());
    result.arMarkRam.insert(result.arMarkRam.end(), unitLayer.arMarkRam.begin(),
                            unitLayer.arMarkRam.begin() + qint64(take));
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

qint64 FileSearch::nextCandidate(qint64 from)
{
    qint64 best = -1;
    for (size_t k = 0; k < filter.arSymbol.size(); ++k) {
        if (!filter.arSymbol[k].isFind())
            continue;
        qint64 &next = nextHit[k];
        if (next != -1 && next < from)
            next = termAt(int(k)).finder.find(mem, size, from);
        if (next >= 0 && (best < 0 || next < best))
            best = next;
    }
    return best;
}

XRamLayer FileSearch::walkUnit(UnitView &view)
{
    return walk(&view);
}

XRamLayer FileSearch::walkFile()
{
    return walk(nullptr);
}

// The walk over the symbols of one group, strictly left to right. Without a view the unit is the
// whole file: terms are searched over all records and negated terms add no marks.
XRamLayer FileSearch::walk(UnitView *view)
{
    XRamLayer r;
    if (!view)
        r.binaryFile = reader.is_binary_file();
    bool andPending = false;
    bool notPending = false;
    while (filter.has_more_symbols()) {
        const int k = filter.indexSymbol++;
        const XSymbol &s = filter.arSymbol[size_t(k)];
        XRamLayer h;
        switch (s.type) {
        case XSymbol::BRACKET_OPEN:
            h = walk(view);
            break;
        case XSymbol::BRACKET_CLOSE:
            return r;
        case XSymbol::FIND:
            if (!view) {
                h = symbolInFile(termAt(k), 0);
            } else if (!absentWalk) {
                const TermMatcher &term = termAt(k);
                const size_t limit = qMax<size_t>(XContentFilter::maxMarksPerFile, term.minimum);
                searchInUnit(*view, term, limit, h.arMarkRam);
                if (term.minimum > 0 && h.arMarkRam.size() < term.minimum)
                    h.clear();
            }
            break;
        case XSymbol::OP_OR:
            andPending = false;
            if (r.isValid()) {
                filter.eat_symbols_to_close_bracket();
                return r;
            }
            continue;
        case XSymbol::OP_AND:
            andPending = true;
            if (!r.isValid()) {
                filter.eat_symbols_to_close_bracket();
                return r;
            }
            continue;
        case XSymbol::OP_NOT:
            notPending = true;
            continue;
        default:
            continue;
        }
        // A term or a group gives the operand h.
        const bool fails = notPending ? h.isValid() && andPending : !h.isValid() && andPending;
        if (fails) {
            r.clear();
            filter.eat_symbols_to_close_bracket();
            return r;
        }
        if (!notPending && h.isValid()) {
            r.merge_ramLayer(h);
        } else if (notPending && !h.isValid() && view) {
            const Unit &u = view->unit;
            r.add_mark(XRam(qint32(u.pos), qint32(u.pos + u.notLen), 11));
        }
        andPending = notPending = false;
    }
    return r;
}

XRamLayer FileSearch::symbolInFile(const TermMatcher &term, size_t limit)
{
    XRamLayer h;
    if (limit == 0)
        limit = term.minimum > 0 ? term.minimum : XContentFilter::maxMarksPerFile;
    std::vector<XRam> &out = h.arMarkRam;
    const std::vector<XLineInfo> &lines = reader.lineInfos();
    auto unitOf = [&](const XLineInfo &li) {
        Unit u;
        u.bytes = mem + li.posMemory;
        u.n = li.length;
        u.pos = qint64(li.posMemory);
        u.notLen = li.length;
        return u;
    };
    if (mem && !term.text.isEmpty()) {
        if (termRawInFile(term)) {
            // One scan over the whole memory; each occurrence must lie in the text of one record.
            std::vector<signed char> validity(lines.size(), -1);
            const qint64 m = term.finder.size();
            qint64 from = 0;
            while (out.size() < limit) {
                const qint64 q = term.finder.find(mem, size, from);
                if (q < 0)
                    break;
                from = q + 1;
                const int r = ReaderAccess::recordAt(reader, q);
                if (r < 0)
                    continue;
                const XLineInfo &li = lines[size_t(r)];
                const qint64 ps = qint64(li.posMemory);
                const qint64 te = ps + li.length;
                if (q >= te)
                    continue;
                signed char &valid = validity[size_t(r)];
                if (valid < 0)
                    valid = utf8::isValid(mem + ps, size_t(li.length)) ? 1 : 0;
                if (valid == 0) {
                    UnitView view(unitOf(li));
                    searchInUnit(view, term, limit, out);
                    from = ps + qMax<qint64>(1, li.lengthTotal);
                    continue;
                }
                const qint64 ts = ps + (hasBom(mem + ps, li.length) ? 3 : 0);
                if (q < ts || q + m > te)
                    continue;
                if (term.wholeWord && !rawIsWord(mem, ts, te, q, q + m))
                    continue;
                out.emplace_back(qint32(q), qint32(q + m));
            }
        } else {
            for (const XLineInfo &li : lines) {
                if (out.size() >= limit)
                    break;
                if (li.length == 0)
                    continue;
                UnitView view(unitOf(li));
                searchInUnit(view, term, limit, out);
            }
        }
    }
    if (term.minimum > 0 && out.size() < term.minimum)
        h.clear();
    return h;
}

std::vector<Unit> FileSearch::unitsOfParagraph(const XLineInfo &p)
{
    std::vector<Unit> units;
    if (p.length <= XContentFilter::maxParagraphBytes) {
        Unit u;
        u.bytes = mem + p.posMemory;
        u.n = p.length;
        u.pos = qint64(p.posMemory);
        u.notLen = p.length;
        units.push_back(u);
        return units;
    }
    Logger::logFormatted<WARNING>(
        "XContentFilter::find, <<<$>>> paragraph at $ has $ bytes, it is searched piece by piece",
        reader.getFile(), p.posMemory, p.length);
    const std::vector<XLineInfo> &lines = reader.lineInfos();
    int r = ReaderAccess::recordAt(reader, qint64(p.posMemory));
    for (; r >= 0 && size_t(r) < lines.size(); ++r) {
        const XLineInfo &li = lines[size_t(r)];
        if (li.posMemory >= p.posMemory + p.length)
            break;
        if (li.length == 0)
            continue;
        Unit u;
        u.bytes = mem + li.posMemory;
        u.n = qMin<qint64>(li.length, qint64(p.posMemory + p.length - li.posMemory));
        u.pos = qint64(li.posMemory);
        u.notLen = u.n;
        units.push_back(u);
    }
    return units;
}

void FileSearch::evaluateUnit(UnitView &view, bool candidateMode, XRamLayer &result)
{
    const Unit &u = view.unit;
    if (candidateMode) {
        const qint64 c = nextCandidate(u.pos);
        if (c < 0 || c >= u.pos + u.n) {
            // No term occurs here: the unit gives what the query gives with every term absent.
            XRamLayer absent;
            for (int i = 0; i < absentMarks; ++i)
                absent.add_mark(XRam(qint32(u.pos), qint32(u.pos + u.notLen), 11));
            if (absent.isValid())
                addToResult(absent, result);
            return;
        }
    }
    filter.indexSymbol = 0;
    XRamLayer r = walkUnit(view);
    filter.indexSymbol = 0;
    if (r.isValid())
        addToResult(r, result);
}

XRamLayer FileSearch::paragraphs()
{
    XRamLayer result;
    result.pLineAccess = &reader;
    const std::vector<XLineInfo> &lines = reader.lineInfos();
    const quint64 count = lines.size();
    if (count == 0 || !mem)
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

    unsigned i = 0;
    while (i < count) {
        if (result.arMarkRam.size() >= XContentFilter::maxMarksPerFile)
            break;
        if (skipping) {
            const qint64 c = nextCandidate(qint64(lines[i].posMemory));
            if (c < 0)
                break;
            int r = ReaderAccess::recordAt(reader, c);
            if (r > int(i)) {
                while (r > int(i) && lines[size_t(r - 1)].lineNr == lines[size_t(r)].lineNr)
                    --r;
                i = unsigned(r);
            }
        }
        XLineInfo p;
        const int last = XContentFilter::accumulate_line_info(reader, i, p);
        i = unsigned(last) + 1;
        if (p.length == 0)
            continue;
        for (const Unit &u : unitsOfParagraph(p)) {
            UnitView view(u);
            if (filter.scope == XContentFilter::Paragraph) {
                evaluateUnit(view, candidates, result);
            } else {
                for (const Unit &s : cutSentences(view)) {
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
    if (!mem || tooLarge())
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

XRamLayer FileSearch::find()
{
    if (filter.flagRegEx)
        return regexFind();
    filter.indexSymbol = 0;
    XRamLayer result;
    if (noTermOccurs()) {
        if (filter.scope != XContentFilter::File)
            result.pLineAccess = &reader;
        result.binaryFile = reader.is_binary_file();
        return result;
    }
    if (filter.scope == XContentFilter::File) {
        result.binaryFile = reader.is_binary_file();
        if (tooLarge())
            return result;
        return findInFile();
    }
    result.pLineAccess = &reader;
    if (tooLarge()
        || (filter.scope != XContentFilter::Paragraph
            && filter.scope != XContentFilter::Sentence)) {
        result.binaryFile = reader.is_binary_file();
        return result;
    }
    result = paragraphs();
    result.binaryFile = reader.is_binary_file();
    return result;
}

XRamLayer FileSearch::findInFile()
{
    XRamLayer r = walkFile();
    if (r.arMarkRam.size() > XContentFilter::maxMarksPerFile) {
        r.arMarkRam.resize(XContentFilter::maxMarksPerFile);
        Logger::logFormatted<WARNING>(
            "XContentFilter::find, <<<$>>> has more than $ marks, the rest is not kept",
            reader.getFile(), quint64(XContentFilter::maxMarksPerFile));
    }
    return r;
}

void regexInUnit(UnitView &view, const QRegularExpression &rx, size_t limit, std::vector<XRam> &out)
{
    const QString &text = view.text();
    if (text.isEmpty() && view.unit.n == 0)
        return;
    const std::vector<int> &offs = view.offsets();
    QRegularExpressionMatchIterator it = rx.globalMatch(text);
    while (it.hasNext() && out.size() < limit) {
        const QRegularExpressionMatch m = it.next();
        const int s = m.capturedStart();
        const int e = m.capturedEnd();
        // A match of the empty string marks nothing.
        if (s < 0 || e <= s)
            continue;
        out.emplace_back(qint32(view.unit.pos + offs[size_t(s)]),
                         qint32(view.unit.pos + offs[size_t(e)]));
    }
}

XRamLayer FileSearch::regexFind()
{
    XRamLayer result;
    result.pLineAccess = &reader;
    result.binaryFile = reader.is_binary_file();
    const XContentFilter::Scope scope = filter.scope;
    if (tooLarge() || !mem || !filter.regEx.isValid()
        || (scope != XContentFilter::File && scope != XContentFilter::Paragraph
            && scope != XContentFilter::Sentence))
        return result;
    const quint64 count = reader.countLines();
    unsigned i = 0;
    XRamLayer unitLayer;
    while (i < count) {
        XLineInfo p;
        const int last = XContentFilter::accumulate_line_info(reader, i, p);
        i = unsigned(last) + 1;
        if (p.length == 0)
            continue;
        for (const Unit &u : unitsOfParagraph(p)) {
            UnitView view(u);
            std::vector<Unit> units;
            if (scope == XContentFilter::Sentence)
                units = cutSentences(view);
            else
                units.push_back(u);
            for (const Unit &s : units) {
                UnitView unit(s);
                unitLayer.clear();
                regexInUnit(unit, filter.regEx, XContentFilter::maxMarksPerFile,
                            unitLayer.arMarkRam);
                if (unitLayer.isValid() && !addToResult(unitLayer, result))
                    return result;
            }
        }
    }
    return result;
}

} // namespace find
} // namespace orv
