#pragma once

namespace orvFinder {

// The program's own library ident, registered at the start of main before anything logs.
constexpr int FIND_LIBRARY_IDENT = 2070;

void registerLibrary();

} // namespace orvFinder
