#pragma once

// Work over a long list shared out to a few threads in parts, the calling thread among them.

#include <QtGlobal>

#include <cstddef>
#include <iterator>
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

// What work(from, to, out) appends to out for each part of [0, n), the parts in order.
template<typename T, typename Work>
std::vector<T> collectInParts(size_t n, size_t parts, const Work &work)
{
    std::vector<std::vector<T>> lists(parts);
    inParts(n, parts, [&](size_t part, size_t from, size_t to) {
        lists[part].reserve(to - from);
        work(from, to, lists[part]);
    });
    if (parts == 1)
        return std::move(lists[0]);
    size_t total = 0;
    for (const std::vector<T> &list : lists)
        total += list.size();
    std::vector<T> out;
    out.reserve(total);
    for (std::vector<T> &list : lists)
        out.insert(out.end(), std::make_move_iterator(list.begin()),
                   std::make_move_iterator(list.end()));
    return out;
}

} // namespace orv::find
