#pragma once

// The matcher side of the content search: how one term is found in one unit of text (a paragraph,
// a sentence or a reader record), and the evaluation of a compiled query over the units of a file.
// Hits are taken from the raw bytes wherever the bytes are well-formed UTF-8 and the term allows
// it; everything else is decoded exactly as QString::fromUtf8 does, with the byte offset of every
// character kept, so both roads give the same marks in the same order.

#include "CpuFeatures.h"

#include <orv/XContentFilter.h>
#include <orv/XLineReaderDA.h>
#include <orv/XNotSearched.h>

#include <QByteArray>
#include <QStringMatcher>

#include <memory>
#include <vector>

namespace orv {
namespace find {

// What the engine reads of a reader besides its public interface.
struct ReaderAccess
{
    static const char *bytes(const XLineReaderDA &r) { return r.lineReader.getMemory(); }
    static quint64 size(const XLineReaderDA &r) { return r.lineReader.getMemorySize(); }
    static int recordAt(const XLineReaderDA &r, qint64 pos);
    static bool openAt(XLineReaderDA &r, int dirFd, const char *name, const QString &path,
                       quint64 maxLineLength, bool createLines)
    {
        return r.openFileAt(dirFd, name, path, maxLineLength, createLines);
    }
    // The file's size when it was opened; -1 when it could not be.
    static qint64 openedSize(const XLineReaderDA &r) { return r.openedSize; }
    // Every record is a whole line: no line is longer than the records' cut.
    static bool recordsAreLines(const XLineReaderDA &r) { return r.recordsAreLines(); }
};

// How common a byte is in source code and prose, roughly, from 10 (rare) to 255 (the blank); the
// finders look for the rarest ones.
int byteFrequency(unsigned char b);

// The places of the two rarest of m items, by score(i) (the lower, the rarer; the first among
// equals): a finder looks for these before it compares the rest. Both are 0 where m is 1.
template<typename Score>
void twoRarest(int m, const Score &score, int &first, int &second)
{
    first = 0;
    for (int i = 1; i < m; ++i)
        if (score(i) < score(first))
            first = i;
    second = first == 0 && m > 1 ? 1 : 0;
    for (int i = 0; i < m; ++i)
        if (i != first && (second == first || score(i) < score(second)))
            second = i;
}

// Finds a byte string: candidates are the places where its rarest byte stands (found by memchr)
// or where its two rarest bytes both stand (tested sixteen places at a time, thirty-two where the
// processor has AVX2), each confirmed by a compare. With ignoreCase the needle is ASCII and matched
// ASCII-case-insensitively.
class ByteFinder
{
public:
    ByteFinder() = default;
    ByteFinder(const QByteArray &needle, bool ignoreCase);
    // Offset of the first occurrence at or after from, or -1.
    qint64 find(const char *hay, qint64 n, qint64 from) const;
    int size() const { return int(needle.size()); }

private:
    qint64 findByRarest(const char *hay, qint64 n, qint64 from) const;
    qint64 findByPairs(const char *hay, qint64 n, qint64 from) const;
    qint64 findByAnyPairs(const char *hay, qint64 n, qint64 from) const;
    // The first candidate of mask (bit i: the place pos + i) that matches; -1 when none does, -2
    // when the candidates run past the last possible start.
    qint64 matchInMask(const char *hay, qint64 pos, unsigned mask, qint64 last) const;
    // The pair test place by place, from pos to the last possible start.
    qint64 findOneByOne(const char *hay, qint64 last, qint64 pos) const;
#if defined(ORV_FIND_AVX2)
    __attribute__((target("avx2"))) qint64 findByPairsAvx2(const char *hay, qint64 n,
                                                           qint64 from) const;
#endif
    bool matchesAt(const char *h) const;

    QByteArray needle; // lower case when ignoreCase
    bool ignoreCase = false;
    int first = 0; // offset of the rarest byte
    int second = 0; // offset of the next rarest one
    // With ignoreCase, letters are compared as (byte | 0x20): the mask is 0x20 for letters.
    unsigned char firstByte = 0;
    unsigned char firstMask = 0;
    unsigned char secondByte = 0;
    unsigned char secondMask = 0;
    bool byRarest = false; // candidates from memchr, not from the pair test
};

// One compiled term of a query.
struct TermMatcher
{
    explicit TermMatcher(const XSymbol &s);

    QString text;
    QByteArray utf8;
    bool ignoreCase;
    bool wholeWord;
    quint32 minimum;
    // The raw bytes may be searched: a case-sensitive term that encodes losslessly, or an
    // ASCII-only term that ignores case.
    bool raw;
    // Case-insensitive and holding 's' or 'k', which U+017F and U+212A fold to.
    bool foldRisk;
    ByteFinder finder;
    QStringMatcher matcher;
};

// The compiled form of a term, kept per thread for as long as the thread searches with it.
const TermMatcher &compiledTerm(const XSymbol &s);

// A run of bytes searched as one text.
struct Unit
{
    const char *bytes = nullptr; // first byte of the unit
    qint64 n = 0; // its byte count
    qint64 pos = 0; // file offset of bytes[0]
    qint64 notLen = 0; // length of the mark over the whole unit
    // Hits must start before this offset; the bytes after it only let hits run on (a piece of a
    // longer text that overlaps the next piece). -1: the whole unit.
    qint64 own = -1;
    qint64 ownEnd() const { return own < 0 ? n : own; }
};

// Hits of a layer, with those that no mark can hold.
inline quint64 hitCount(const XRamLayer &l)
{
    return l.arMarkRam.size() + l.hitsWithoutMark;
}

// Adds a hit as a mark where its offsets fit one (below 2 GiB); counts it otherwise.
inline void addHit(XRamLayer &l, qint64 start, qint64 end, qint32 id = 10)
{
    if (end <= qint64(INT32_MAX))
        l.arMarkRam.emplace_back(qint32(start), qint32(end), id);
    else
        ++l.hitsWithoutMark;
}

// The hits of a term or a group while a query is evaluated: marks, and the places of the hits
// that no mark can hold, so that a place two terms find counts once there as a mark does.
struct Hits : XRamLayer
{
    struct Place
    {
        qint64 start;
        qint64 end;
        bool operator<(const Place &o) const
        {
            return start < o.start || (start == o.start && end < o.end);
        }
    };

    bool isValid() const { return XRamLayer::isValid() || !far.empty(); }
    void clear()
    {
        XRamLayer::clear();
        far.clear();
    }
    // The marks and places of o that this one does not hold yet.
    void merge(const Hits &o);
    // The layer, its places counted as hits without a mark.
    XRamLayer counted() &&
    {
        hitsWithoutMark += far.size();
        far = std::vector<Place>();
        return XRamLayer(std::move(*this));
    }

    std::vector<Place> far;
};

inline quint64 hitCount(const Hits &h)
{
    return hitCount(static_cast<const XRamLayer &>(h)) + h.far.size();
}

inline void addHit(Hits &h, qint64 start, qint64 end, qint32 id = 10)
{
    if (end <= qint64(INT32_MAX))
        h.arMarkRam.emplace_back(qint32(start), qint32(end), id);
    else
        h.far.push_back(Hits::Place {start, end});
}

// Per-unit lazy state: validity and the decoded text with its byte offsets.
class UnitView
{
public:
    explicit UnitView(const Unit &u)
        : unit(u)
    { }
    bool valid();
    bool hasFoldSpecials();
    const QString &text();
    const std::vector<int> &offsets()
    {
        text();
        return offs;
    }
    // Offset of the first byte the decoded text starts with (after a leading byte order mark).
    qint64 textStart() const;

    Unit unit;

private:
    int validState = -1;
    int foldState = -1;
    bool decoded = false;
    QString decodedText;
    std::vector<int> offs;
};

// Appends to out the hits of the term in the unit, at most until out holds limit hits.
void searchInUnit(UnitView &view, const TermMatcher &term, size_t limit, Hits &out);

// The sentences of a paragraph unit, each ending after one sentence mark.
std::vector<Unit> cutSentences(UnitView &paragraph);

// Asks a search's stop check now and then: at() once per stride of bytes passed, now() at every
// step that may itself be slow. Once it has said stop, it says so for good.
class StopPoll
{
public:
    explicit StopPoll(const XStopCheck &c)
        : check(c)
    { }
    bool active() const { return bool(check); }
    bool at(qint64 pos)
    {
        if (!check)
            return false;
        if (stopped || (pos >= asked && pos - asked < stopCheckStride))
            return stopped;
        asked = pos;
        return now();
    }
    bool now()
    {
        if (check && !stopped)
            stopped = check();
        return stopped;
    }
    bool stopped = false;

private:
    const XStopCheck &check;
    qint64 asked = 0;
};

// Appends the non-empty matches of the expression in the unit's decoded text; false when the
// matcher gave up (too much backtracking), with what it found before. With a stop, it ends early
// when the stop is asked for (and answers true).
bool regexInUnit(UnitView &view, const QRegularExpression &rx, size_t limit, XRamLayer &out,
                 StopPoll *stop = nullptr);

class ByteRegex;
class RequiredFinder;

// One evaluation of a filter over one reader.
class FileSearch
{
public:
    FileSearch(XContentFilter &filter, const XLineReaderDA &reader);

    XRamLayer find();
    XRamLayer findInFile();
    // first: where the term's first raw occurrence is known to be (-1: it has none), or -2.
    Hits symbolInFile(const TermMatcher &term, size_t limit, qint64 first = -2);
    XRamLayer regexFind();
    // Evaluates the query from the cursor over one unit (the paragraph and sentence walk).
    Hits walkUnit(UnitView &view);
    // Why the file was not searched, after find.
    NotSearched failure() const { return notSearched; }
    // The stop check ended the search before its end.
    bool wasStopped() const { return stop.stopped; }

private:
    XRamLayer paragraphs();
    bool noTermOccurs();
    bool recordsComplete();
    Hits walkFile();
    // holds: the group is true, also without marks (a negation in File scope).
    Hits walk(UnitView *view, bool &holds, int depth);
    const TermMatcher &termAt(int symbolIndex);
    bool termRawInFile(const TermMatcher &t);
    bool foldSpecialsInFile();
    // The finder over the whole memory, in steps of a MiB while a stop check is set.
    template<typename Finder>
    qint64 findInMemory(const Finder &finder, qint64 from);
    void evaluateUnit(UnitView &view, bool candidate, XRamLayer &result);
    qint64 nextCandidate(qint64 from);
    // Moves record index i on to the first record of the line holding candidate, a place found at
    // or after record i; false when there is none (candidate < 0) or the search was stopped.
    bool skipToRecordOf(qint64 candidate, unsigned &i);
    bool addToResult(const Hits &unitLayer, XRamLayer &result);
    void addUnitMark(const Unit &u, Hits &layer);
    std::vector<Unit> unitsOfParagraph(const XLineInfo &p, unsigned first, unsigned last);
    qint64 pieceOverlap();
    // Record r is a piece of a longer line that goes on in record r + 1.
    bool continuesInNext(size_t r) const;
    qint64 lineTextEnd(size_t r) const;
    // Appends the hits of the term that begin in record r and run on into the rest of its line.
    void spanningHits(size_t r, const TermMatcher &term, size_t limit, Hits &out);
    void logHitsWithoutMarks(const XRamLayer &result);

    // The regular-expression search, unit by unit; bytes is null where every unit is matched by
    // its decoded text.
    enum class RegexStep { Go, GaveUp, Full, Stopped };
    RegexStep regexOverRecords(ByteRegex *bytes, XRamLayer &result);
    RegexStep regexOverLines(ByteRegex &bytes, XRamLayer &result);
    RegexStep regexParagraph(ByteRegex *bytes, const Unit &paragraph, XRamLayer &result);
    RegexStep regexUnit(ByteRegex *bytes, const Unit &unit, XRamLayer &result);
    // The first place at or after from where the expression's required bytes stand, or -1.
    qint64 requiredAt(const RequiredFinder &finder, qint64 from);
    bool holdsRequired(const ByteRegex &bytes, const Unit &unit);

    // Where the records are the lines, the search finds the line of a position in the bytes and
    // never needs the reader's records.
    struct Line
    {
        qint64 start;
        qint64 length; // without the line end
        qint64 total; // with the line feed (also for a last line without one)
    };
    Line lineAround(qint64 pos) const;
    Line lineFrom(qint64 start) const;
    bool useLines();
    // The unit of the bytes at pos, marked over their whole length.
    Unit unitOfBytes(qint64 pos, qint64 length) const;
    void paragraph(qint64 pos, qint64 length, bool candidates, XRamLayer &result);

    XContentFilter &filter;
    const XLineReaderDA &reader;
    const char *mem;
    qint64 size;
    // By symbol index: the compiled term and its next raw occurrence. A query of a few symbols
    // keeps them here, without a heap block per file.
    static constexpr size_t kInlineSymbols = 16;
    const TermMatcher *termsInline[kInlineSymbols];
    qint64 nextInline[kInlineSymbols];
    std::vector<const TermMatcher *> termsHeap;
    std::vector<qint64> nextHeap;
    const TermMatcher **terms;
    qint64 *nextHit;
    bool capLogged = false;
    bool piecesLogged = false;
    NotSearched notSearched = NotSearched::None;
    bool absentWalk = false; // evaluate as if no term occurred
    int foldSpecials = -1;
    int absentMarks = 0;
    int linesAsRecords = -1; // unknown
    StopPoll stop;
    // The last search for the required bytes: from where, and what it found (-1: none).
    qint64 requiredFrom = -1;
    qint64 requiredNext = -1;
    Hits unitLayer;
};

} // namespace find
} // namespace orv
