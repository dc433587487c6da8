#pragma once

#include <atomic>
#include <type_traits>

namespace orv {

namespace detail {
template<typename U>
inline constexpr bool IsAtomicCounter = std::is_integral_v<U> && !std::is_same_v<U, bool>;
} // namespace detail

// A value that every thread reads and writes atomically: stop flags, debug switches and progress
// counters are handed around as references to it. Reads are atomic loads, writes sequentially
// consistent exchanges; a copy takes the current value.
template<typename T>
class XAtomic
{
public:
    constexpr XAtomic() noexcept
        : value(T())
    { }
    constexpr XAtomic(T v) noexcept
        : value(v)
    { }
    XAtomic(const XAtomic &other) noexcept
        : value(other.load())
    { }

    XAtomic &operator=(const XAtomic &other) noexcept
    {
        value.exchange(other.load());
        return *this;
    }
    XAtomic &operator=(T v) noexcept
    {
        value.exchange(v);
        return *this;
    }

    operator T() const noexcept { return value.load(); }
    T load() const noexcept { return value.load(); }
    void store(T v) noexcept { value.exchange(v); }
    T exchange(T v) noexcept { return value.exchange(v); }

    // Counters: the value after the change.
    template<typename U = T, std::enable_if_t<detail::IsAtomicCounter<U>, int> = 0>
    T operator+=(T d) noexcept
    {
        return value.fetch_add(d) + d;
    }
    template<typename U = T, std::enable_if_t<detail::IsAtomicCounter<U>, int> = 0>
    T operator-=(T d) noexcept
    {
        return value.fetch_sub(d) - d;
    }
    template<typename U = T, std::enable_if_t<detail::IsAtomicCounter<U>, int> = 0>
    T operator++() noexcept
    {
        return value.fetch_add(1) + 1;
    }
    template<typename U = T, std::enable_if_t<detail::IsAtomicCounter<U>, int> = 0>
    T operator--() noexcept
    {
        return value.fetch_sub(1) - 1;
    }

private:
    std::atomic<T> value;
};

} // namespace orv
