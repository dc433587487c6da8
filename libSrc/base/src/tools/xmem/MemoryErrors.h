#pragma once

// Framework error codes that the memory kinds and files set in their error word.

namespace orv::memerr {

constexpr unsigned short CannotReadResource = 100;
constexpr unsigned short NotInitialized = 130;
constexpr unsigned short OutOfRange = 140;
constexpr unsigned short NumberTooBig = 170;

} // namespace orv::memerr
