#pragma once

// Work over a long list shared out to a few threads in parts, the calling thread among them.

#include <QtGlobal>

#include <cstddef>
#include <thread>
#include <vector>

namespace orv::find {

// Into how many parts work over n entries is cut: one per slice of the given length, at most
// eight; a list shorter than two slices is not worth a thread.
inline size_t partsFor(size_t n, size_t slice)
{
    return qBound<size_t>(1, n / slice, 8);
}

// Calls work(part, from, to) for each of the parts of [0, n), each but the first on a thread of
// its own, and returns when all have returned.
template<typename Work>
void inParts(size_t n, size_t parts, const Work &work)
{
    std::vector<std::thread> helpers;
    for (size_t part = 1; part < parts; ++part)
        helpers.emplace_back(
            [&work, n, parts, part] { work(part, n * part / parts, n * (part + 1) / parts); });
    work(size_t(0), size_t(0), n / parts);
    for (std::thread &t : helpers)
        t.join();
}

} // namespace orv::find
