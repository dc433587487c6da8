#pragma once

namespace orv {
namespace find {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORV_FIND_AVX2 1
// The processor runs AVX2: the steps that have such a variant take it.
inline bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace find
} // namespace orv
