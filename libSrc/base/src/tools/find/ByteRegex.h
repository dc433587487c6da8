#pragma once

// A QRegularExpression compiled once more, for UTF-8 bytes: PCRE2's 8-bit library in UTF mode
// with its JIT, the library and options QRegularExpression runs over UTF-16. Over well-formed
// UTF-8 it finds the matches QRegularExpression::globalMatch finds in the decoded text, with
// byte offsets at once and no decode; together with what every match must hold, found in the raw
// bytes before any unit reaches the matcher.

#include "ByteClassFinder.h"
#include "ContentSearch.h"

#include <QRegularExpression>

#include <memory>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;
struct pcre2_real_jit_stack_8;

namespace orv {
namespace find {

// Finds what every match holds: a byte string with the engine's byte finder, a run of byte sets
// with the class finder. Inactive when the expression holds nothing that pays.
class RequiredFinder
{
public:
    explicit RequiredFinder(const ByteRun &run);
    bool active() const { return length > 0; }
    qint64 find(const char *hay, qint64 n, qint64 from) const
    {
        return literal ? bytes.find(hay, n, from) : classes.find(hay, n, from);
    }
    int size() const { return length; }

private:
    ByteFinder bytes;
    ByteClassFinder classes;
    bool literal = false;
    int length = 0;
};

class ByteRegex
{
public:
    // The calling thread's compiled form of rx: compiled on first use and kept for the thread's
    // next searches. Null where only rx itself is sure to match as it does: pattern options set,
    // \C (one code unit, a byte here, a UTF-16 unit there), the verbs that steer backtracking,
    // calls of groups, a back reference that may stand inside its own group, or a pattern the
    // 8-bit library does not take.
    static ByteRegex *forThread(const QRegularExpression &rx);

    ByteRegex(const ByteRegex &) = delete;
    ByteRegex &operator=(const ByteRegex &) = delete;
    ~ByteRegex();

    // As regexInUnit, for a unit of well-formed UTF-8: the same matches in the same order, the
    // same answer where the matcher gives up.
    bool matchUnit(UnitView &view, size_t limit, XRamLayer &out, StopPoll *stop);
    const RequiredFinder &required() const { return requiredFinder; }

private:
    ByteRegex(pcre2_real_code_8 *code, const QString &pattern);
    // The first match at or after offset; the result code of the library.
    int matchFrom(const unsigned char *subject, size_t length, size_t offset);
    // The match the global iteration takes after the one from start to end.
    int following(const unsigned char *subject, size_t length, size_t start, size_t end);

    pcre2_real_code_8 *code;
    pcre2_real_match_data_8 *data = nullptr;
    pcre2_real_match_context_8 *context = nullptr;
    pcre2_real_jit_stack_8 *stack = nullptr;
    bool jit = false;
    // After an empty match the iteration steps over CR LF as one where line ends may be CR LF.
    bool crlfSteps = false;
    RequiredFinder requiredFinder;
};

} // namespace find
} // namespace orv
