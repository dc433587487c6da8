#pragma once

#include <cstddef>

namespace orv {

// A read-only view of a contiguous array: the first element and the count. Owns nothing and stays
// valid while the array is unchanged.
template<typename T>
class ArrayView
{
public:
    ArrayView() = default;
    ArrayView(const T *first, std::size_t count)
        : first(first)
        , count(count)
    { }

    const T *data() const { return first; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T &operator[](std::size_t i) const { return first[i]; }
    const T *begin() const { return first; }
    const T *end() const { return first + count; }

private:
    const T *first = nullptr;
    std::size_t count = 0;
};

} // namespace orv
