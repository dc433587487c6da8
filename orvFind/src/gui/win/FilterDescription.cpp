/*
 * Builds the table behind the filter menu, passing titles and tool tips through xt on every call
 * rather than keeping a static list.
 */
#include "gui/win/FilterDescription.h"

#include <orv/XTools.h>

namespace orvFinder {

std::vector<FilterDescription> filter_descriptions()
{
    using orv::xt;
    // The order is the menu's, not that of the bits: hidden files (64) come before text files
    // (32). The separator's bit lies apart from the section bits, and its title "-" is a marker
    // that skips xt.
    return {
        {FILTER_PATTERN, xt(QStringLiteral("File Name Pattern")),
         xt(QStringLiteral("Comma separated Wildcard Patterns\nLike *bitmap*,MyFile*\n[ Alt+p ]"))},
        {FILTER_NOT_PATTERN, xt(QStringLiteral("File Name NOT Pattern")),
         xt(QStringLiteral("NOT Wildcard Patterns (exclude)[ Alt+n ]"))},
        {FILTER_TIME, xt(QStringLiteral("File Time Stamp")),
         xt(QStringLiteral("Time stamps supported: Before, After Between,... [ Alt+t ]"))},
        {FILTER_SIZE, xt(QStringLiteral("File Size")),
         xt(QStringLiteral("File size in bytes,kb,mb or gb [ Alt+s ]"))},
        {FILTER_HIDDEN_FILES, xt(QStringLiteral("Hidden Files ( .xy )")),
         xt(QStringLiteral("Hide/Show dot file names"))},
        {FILTER_SEPARATOR, QStringLiteral("-"), QString()},
        {FILTER_TEXT_FILES, xt(QStringLiteral("Text Files only")),
         xt(QStringLiteral("Text file extensions like txt,xml,html,... [ Alt+e ]"))},
        {FILTER_CONTENT, xt(QStringLiteral("Content")),
         xt(QStringLiteral("Filter Strings inside File [ Alt+c ]"))},
    };
}

} // namespace orvFinder
