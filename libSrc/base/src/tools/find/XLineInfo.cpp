#include <orv/XLineInfo.h>

#include "Utf8Text.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XStringStream.h>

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
    if (p < 0 || p >= s.length()) {
        Logger::logFormatted<ERROR>(
            "XLineInfo::get_UTF8_Bytes_CountFromString, pos >= s.length(), $ >= $", p, s.length());
        return -1;
    }
    if (l == 0)
        return 0;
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
    return QString::fromUtf8(ar.constData(), int(countBytes)).length();
}

int XLineInfo::get_UTF8_Chars_CountFromBytes(const char *pMem, uint countBytes)
{
    if (!pMem)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pMem == NULL"));
    return QString::fromUtf8(pMem, int(countBytes)).length();
}

QString XLineInfo::elidedText(const QString &s, uint maxChars)
{
    const int limit = maxChars == 0 ? 8 : int(qMin<uint>(maxChars, uint(INT_MAX)));
    if (s.length() <= limit)
        return s;
    return s.left(limit) + QStringLiteral("...");
}

} // namespace orv
