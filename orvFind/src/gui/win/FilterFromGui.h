#pragma once

#include <orv/XFilter.h>

#include <QDate>
#include <QString>

#include <unordered_set>

namespace orvFinder {

// What the search panel's widgets hold, read on the GUI thread.
struct FilterInput
{
    unsigned flags = 0; // filter flag word (FilterBit)
    QString pattern;
    QString not_pattern;
    unsigned time_mode = 0; // XFileFilter::Area, 5 = whole year
    QDate date1;
    QDate date2;
    unsigned size_mode = 0;
    QString size1;
    QString size2;
    QString content;
    unsigned scope = 1;
    bool regex = false;
    std::unordered_set<QString> text_extensions;
};

// The filter of one search; content_error is set when the content text does not compile.
struct FilterBuilt
{
    orv::find::XFilter filter;
    bool content_error = false;
    // Why the content text does not compile.
    QString content_error_text;
    // 1 or 2: the first or second size text is no size; the filter then has no size test.
    unsigned size_error = 0;
    // A range whose first bound lies after its second, which no file could pass; the filter then
    // has no test of that kind.
    bool time_reversed = false;
    bool size_reversed = false;
};

// The search filter from the panel's inputs: only the sections whose bit is set take part.
FilterBuilt build_filter(const FilterInput &in);

} // namespace orvFinder
