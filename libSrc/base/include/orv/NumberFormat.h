#pragma once

#include <orv/base_export.h>

#include <QString>

class QFileInfo;

// Number, size and duration texts as the user sees them; none depends on the C locale.
namespace orv {

// 1234567 as 1.234.567.
ORV_BASE_EXPORT QString format1000(long long value);
// Decimal units (KB, MB, GB) with two decimals.
ORV_BASE_EXPORT QString formatBytes(double bytes);
// Binary units (KiB, MiB, GiB) with two decimals.
ORV_BASE_EXPORT QString formatBytesMiB(double bytes);
ORV_BASE_EXPORT QString formatFillZero(unsigned int width, long long value);
// Two decimals, with "+" unless negative.
ORV_BASE_EXPORT QString formatFloat(float value);
// %g-like with `precision` significant digits.
ORV_BASE_EXPORT QString formatFloatAsDouble(double value, int precision);
// At least two integer digits, a comma and `precision` (at most 6) decimals.
ORV_BASE_EXPORT QString formatPercent(double value, unsigned int precision);
// Seconds, a comma, milliseconds, a full stop, microseconds: 1234 us as 0,001.234.
ORV_BASE_EXPORT QString formatMicrosecond_as_Sec(unsigned long long us);
ORV_BASE_EXPORT QString formatMillisecond_as_Sec(unsigned long long ms);
// Decimal digits of the magnitude; 0 has none.
ORV_BASE_EXPORT unsigned int countDigits(long long value);
ORV_BASE_EXPORT unsigned int countDigits(unsigned long long value);
// file7 gives file8, abc gives abc0, an empty text gives 0.
ORV_BASE_EXPORT QString createNextNumberString(const QString &text);
// The byte count of a size text such as "1,5 mb"; 0 (with an error line) for what cannot be read.
// readable, when given, says whether the text was a size at all (0 is one, "1M" is none).
ORV_BASE_EXPORT unsigned long long get_bytes_number(const QString &text, bool *readable = nullptr);
// "0x" and lower-case hex digits; null gives 0x0.
ORV_BASE_EXPORT QString pointerString(const void *p);
// The file's last modification in milliseconds since 1970 (UTC).
ORV_BASE_EXPORT unsigned long long get_timestamp_micro_sec(const QFileInfo &file);
ORV_BASE_EXPORT QString get_timestamp_string(const QFileInfo &file, const QString &format);

} // namespace orv
