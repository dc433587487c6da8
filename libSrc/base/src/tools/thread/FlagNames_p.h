#pragma once

#include <QLatin1String>
#include <QString>

#include <cstddef>

namespace orv::detail {

struct FlagName
{
    unsigned int bit;
    const char *name;
};

// The names of the bits set in word, in the table's order, joined by " | ".
template<std::size_t N>
QString joinFlagNames(unsigned int word, const FlagName (&names)[N])
{
    QString text;
    bool first = true;
    for (const FlagName &n : names) {
        if ((word & n.bit) == 0)
            continue;
        if (!first)
            text += QLatin1String(" | ");
        text += QLatin1String(n.name);
        first = false;
    }
    return text;
}

} // namespace orv::detail
