/*
 * Converts between positions in UTF-16 text and in its UTF-8 bytes, and formats line records for
 * display. The static helpers each do one conversion from scratch. XByteColumns instead walks the
 * bytes once and keeps a table of offsets, from which it answers questions in both directions.
 */
#include <orv/XLineInfo.h>

#include "Utf8Text.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XStringStream.h>

#include <algorithm>

namespace orv {

QString XLineInfo::toString() const
{
    const QString line =
        subLine <= 0 ? format1000(lineNr) : xprintF("$/$", format1000(lineNr), subLine);
    return xprintF("{ [$] $/$ => LEN:$,($), $, LF:$ }", line, format1000(posMemory),
                   format1000(posMemory + length), format1000(length), format1000(lengthTotal),
                   subLine >= 0 ? "FULL-LINE" : "WRAPPED-LINE", flagLF);
}

int XLineInfo::countBytes(const QString &s)
{
    return utf8::byteLength(s.constData(), s.size());
}

int XLineInfo::countBytes(QChar c)
{
    return utf8::byteLength(&c, 1);
}

QByteArray XLineInfo::get_UTF8_Bytes(const QString &s)
{
    return s.toUtf8();
}

QByteArray XLineInfo::get_UTF8_Bytes(QChar c)
{
    return QString(c).toUtf8();
}

int XLineInfo::get_UTF8_Bytes_CountFromString(const QString &s, uint pos, uint len)
{
    const int p = int(pos);
    const int l = int(len);
    // Values above INT_MAX turned negative in the casts and are caught here and by the length test
    // below. A position equal to the length is refused even when len is 0.
    if (p < 0 || p >= s.length()) {
        Logger::logFormatted<ERROR>(
            "XLineInfo::get_UTF8_Bytes_CountFromString, pos >= s.length(), $ >= $", p, s.length());
        return -1;
    }
    if (l == 0)
        return 0;
    // Added in 64 bits, since the sum of two large ints could overflow.
    if (l < 0 || qint64(p) + l > s.length()) {
        Logger::logFormatted<ERROR>(
            "XLineInfo::get_UTF8_Bytes_CountFromString, (pos+len) >= s.length(), ($+$) >= $", p, l,
            s.length());
        return -1;
    }
    return utf8::byteLength(s.constData() + p, l);
}

int XLineInfo::get_UTF8_Chars_CountFromBytes(const QString &s, uint countBytes)
{
    // An empty string gives 0 whatever the byte count, where the overload below would return -1
    // for a count above 0.
    if (s.isEmpty())
        return 0;
    return get_UTF8_Chars_CountFromBytes(QStringRef(&s), countBytes);
}

int XLineInfo::get_UTF8_Chars_CountFromBytes(const QStringRef &s, uint countBytes)
{
    const QByteArray ar = s.toUtf8();
    if (countBytes > uint(ar.length())) {
        Logger::logFormatted<WARNING>(
            "XLineInfo::get_UTF8_Chars_CountFromBytes, countBytes >= (uint)ar.length(), $ >= $",
            countBytes, ar.length());
        return -1;
    }
    // Decoding the prefix counts UTF-16 units: for "aé", three bytes long, a count of 3 gives 2.
    return QString::fromUtf8(ar.constData(), int(countBytes)).length();
}

// Has no length to check against: the caller must guarantee that countBytes bytes can be read.
int XLineInfo::get_UTF8_Chars_CountFromBytes(const char *pMem, uint countBytes)
{
    if (!pMem)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pMem == NULL"));
    return QString::fromUtf8(pMem, int(countBytes)).length();
}

QString XLineInfo::elidedText(const QString &s, uint maxChars)
{
    // 0 selects the default of 8. The dots come on top, so a cut text is limit + 3 characters
    // long.
    const int limit = maxChars == 0 ? 8 : int(qMin<uint>(maxChars, uint(INT_MAX)));
    if (s.length() <= limit)
        return s;
    return s.left(limit) + QStringLiteral("...");
}

XByteColumns::XByteColumns(const char *bytes, int count)
{
    const int n = bytes ? std::max(0, count) : 0;
    offsets.reserve(size_t(n) + 1);
    utf8::walk(bytes, n, [this](int at, int, uint cp) {
        offsets.push_back(at);
        // Such a character takes two UTF-16 units, and both columns get its first byte. An "a", a
        // four-byte character and a "b" give the offsets 0, 1, 1, 5 and, from the end entry, 6.
        if (cp > 0xFFFF)
            offsets.push_back(at);
    });
    offsets.push_back(n);
}

XByteColumns::XByteColumns(const QByteArray &bytes)
    : XByteColumns(bytes.constData(), bytes.size())
{ }

int XByteColumns::columnAt(int byte) const
{
    if (offsets.empty())
        return 0;
    // The end entry is left out of the search, so a byte at or past the end gives the column
    // count. A byte inside a character gives the column after it: in the offsets 0, 1, 1, 5, 6,
    // byte 3 gives column 3.
    const auto last = offsets.end() - 1;
    return int(std::lower_bound(offsets.begin(), last, byte) - offsets.begin());
}

int XByteColumns::byteAt(int column) const
{
    // The column just past the last is allowed and gives the total number of bytes.
    if (column < 0 || column > columnCount())
        return -1;
    return offsets[size_t(column)];
}

int XByteColumns::bytesAt(int column) const
{
    if (column < 0 || column >= columnCount())
        return 0;
    size_t next = size_t(column) + 1;
    // Steps over the second half of a surrogate pair, so either half reports the full four bytes.
    // The end entry is larger than any character's start and stops the loop.
    while (offsets[next] == offsets[size_t(column)])
        ++next;
    return offsets[next] - offsets[size_t(column)];
}

} // namespace orv
