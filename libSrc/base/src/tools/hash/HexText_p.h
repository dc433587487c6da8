/*
 * Writes bytes as hex text for both hash sources, high digit first.
 */
#pragma once

#include <QString>

namespace orv::detail {

// Two hex digits a byte, blank-separated on request.
inline QString hexText(const unsigned char *bytes, int n, bool upperCase, bool separated)
{
    const char *digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    QString out;
    // Only the gaps between bytes get a blank: 16 bytes take 16 * 3 - 1 = 47 characters.
    out.reserve(separated ? n * 3 - 1 : n * 2);
    for (int i = 0; i < n; ++i) {
        if (separated && i > 0)
            out += QLatin1Char(' ');
        out += QLatin1Char(digits[bytes[i] >> 4]);
        out += QLatin1Char(digits[bytes[i] & 0x0F]);
    }
    return out;
}

} // namespace orv::detail
