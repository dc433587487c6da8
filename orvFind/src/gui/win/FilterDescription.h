#pragma once

#include <QString>

#include <vector>

namespace orvFinder {

// Bits of the filter flag word: which sections of the search filter are switched on.
enum FilterBit : unsigned {
    FILTER_PATTERN = 2,
    FILTER_NOT_PATTERN = 4,
    FILTER_TIME = 8,
    FILTER_SIZE = 16,
    FILTER_TEXT_FILES = 32,
    FILTER_HIDDEN_FILES = 64,
    FILTER_CONTENT = 128,
    FILTER_SEPARATOR = 0x40000000,
};

// One section of the filter menu: its bit, its title and its tool tip (both translated).
struct FilterDescription
{
    unsigned bit = 0;
    QString title;
    QString tool_tip;
};

// The sections in menu order, the separator marker among them.
std::vector<FilterDescription> filter_descriptions();

} // namespace orvFinder
