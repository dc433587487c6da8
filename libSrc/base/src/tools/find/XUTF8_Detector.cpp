/*
 * Counts how many one- to four-byte UTF-8 characters a buffer holds and tells which kind prevails.
 * analyze() resets the counters and fills them in one pass with a state machine; the totals, the
 * prevailing type, the factor and the text form are derived from those counters, so analyze() has
 * to run first. Apart from that, a single character can be decoded into its UTF-8 bytes, as hex
 * digits and as one number.
 */
#include <orv/XUTF8_Detector.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/StringTools.h>
#include <orv/XStringStream.h>

#include <cstring>

namespace orv {

void XUTF8_Detector::analyze(const char *buf, quint64 len)
{
    analyze(reinterpret_cast<const uchar *>(buf), len);
}

void XUTF8_Detector::analyze(const uchar *buf, quint64 len)
{
    if (!buf)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pBuf == NULL"));
    // nBytes keeps the length as passed, so bytes behind an early NUL are still part of it.
    nBytes = quint32(len);
    nAscii = n2ByteSeq = n3ByteSeq = n4ByteSeq = nLineFeeds = 0;
    // The mark is only flagged, not skipped: the scan below still counts EF BB BF as one
    // three-byte character.
    if (len >= 3)
        flagBOM = buf[0] == 0xEF && buf[1] == 0xBB && buf[2] == 0xBF;

    // Length 0 asks for a NUL-terminated string. Otherwise the first NUL ends the text: "ab", NUL,
    // "cd" with len 5 gives k = 2.
    quint64 k;
    if (len == 0) {
        k = std::strlen(reinterpret_cast<const char *>(buf));
    } else {
        const void *nul = std::memchr(buf, 0, size_t(len));
        k = nul ? quint64(static_cast<const uchar *>(nul) - buf) : len;
        if (k < len)
            Logger::logFormatted<DEBUG>("UTF8_Detector::analyze, len > lenTmp, $ > $, set len to $",
                                        len, k, k);
    }
    if (k == 0) {
        Logger::logFormatted<DEBUG>("UTF8_Detector::analyze, empty string");
        return;
    }

    // The first digit of a state is the length of the sequence. E2 82 AC goes from 0 to 31, then
    // 310, and back to 0 with n3ByteSeq raised by one.
    int state = 0;
    for (quint64 i = 0; i < k; ++i) {
        const uchar b = buf[i];
        if (b < 0x80) {
            ++nAscii;
            if (b == 0x0A)
                ++nLineFeeds;
            continue;
        }
        // ASCII was handled above, so b is at least 0x80 here and the upper bound alone decides.
        // States 32 and 42 rely on this too.
        const bool cont = b <= 0xBF;
        switch (state) {
        case 0:
            // C0 and C1 start nothing, as they could only encode ASCII in two bytes.
            if (b >= 0xC2 && b <= 0xDF)
                state = 2;
            else if (b == 0xE0)
                state = 30;
            else if (b >= 0xE1 && b <= 0xEC)
                state = 31;
            else if (b == 0xED)
                state = 32;
            else if (b == 0xEE || b == 0xEF)
                state = 33;
            else if (b == 0xF0)
                state = 40;
            else if (b >= 0xF1 && b <= 0xF3)
                state = 41;
            else if (b == 0xF4)
                state = 42;
            break;
        case 30:
            // After E0 a second byte below A0 would be an overlong form of a two-byte character.
            state = (b >= 0xA0 && cont) ? 300 : 0;
            break;
        case 31:
            state = cont ? 310 : 0;
            break;
        case 33:
            state = cont ? 330 : 0;
            break;
        case 32:
            // ED followed by A0 or more would encode a surrogate, which UTF-8 excludes.
            state = (b <= 0x9F) ? 320 : 0;
            break;
        case 40:
            state = (b >= 0x90 && cont) ? 400 : 0;
            break;
        case 41:
            state = cont ? 400 : 0;
            break;
        case 42:
            // F4 8F is the highest start, as Unicode ends at U+10FFFF.
            state = (b <= 0x8F) ? 400 : 0;
            break;
        case 400:
            state = cont ? 4000 : 0;
            break;
        case 2:
            if (cont)
                ++n2ByteSeq;
            state = 0;
            break;
        case 300:
        case 310:
        case 320:
        case 330:
            if (cont)
                ++n3ByteSeq;
            state = 0;
            break;
        case 4000:
            if (cont)
                ++n4ByteSeq;
            state = 0;
            break;
        default:
            state = 0;
            break;
        }
    }
}

quint32 XUTF8_Detector::count_detected_characters() const
{
    return nAscii + n2ByteSeq + n3ByteSeq + n4ByteSeq;
}

quint32 XUTF8_Detector::count_un_detected_bytes() const
{
    return nBytes - nAscii - n2ByteSeq - n3ByteSeq - n4ByteSeq;
}

XUTF8_Detector::Utf XUTF8_Detector::getTheMostSignifcantType() const
{
    // The comparisons are strict, so a tie goes to the shorter encoding: 5 ASCII and 5 two-byte
    // characters give ASCII_ENCODED. UTF_NOT_DETECTED is left for the case that all four counters
    // are 0.
    const quint32 m = qMax(nAscii, n2ByteSeq);
    if (n4ByteSeq > qMax(m, n3ByteSeq))
        return UTF_TYPE::BYTE4_ENCODED;
    if (n3ByteSeq > m)
        return UTF_TYPE::BYTE3_ENCODED;
    if (n2ByteSeq > nAscii)
        return UTF_TYPE::BYTE2_ENCODED;
    if (nAscii > 0)
        return UTF_TYPE::ASCII_ENCODED;
    return UTF_TYPE::UTF_NOT_DETECTED;
}

int XUTF8_Detector::get_factor_for_gui() const
{
    switch (getTheMostSignifcantType()) {
    case UTF_TYPE::BYTE4_ENCODED:
        return 4;
    case UTF_TYPE::BYTE3_ENCODED:
        return 3;
    case UTF_TYPE::BYTE2_ENCODED:
        return 2;
    default:
        return 1;
    }
}

QString XUTF8_Detector::toString() const
{
    XStringStream s;
    s << xprintF("$ Characters, LF:$, Type is:$, { ", format1000(count_detected_characters()),
                 nLineFeeds, utfTypeToString(getTheMostSignifcantType()));
    if (nAscii > 0)
        s << "1 ";
    if (n2ByteSeq > 0)
        s << "2 ";
    if (n3ByteSeq > 0)
        s << "3 ";
    if (n4ByteSeq > 0)
        s << "4 ";
    s << "}, {";
    s << xprintF("1-byte-enc:$, 2-bytes-enc:$, 3-bytes-enc:$, 4-bytes-enc:$", nAscii, n2ByteSeq,
                 n3ByteSeq, n4ByteSeq);
    s << " }";
    return s.toString();
}

QString XUTF8_Detector::utfTypeToString(Utf type)
{
    switch (type) {
    case UTF_TYPE::UTF_NOT_DETECTED:
        return QStringLiteral("UTF_NOT_DETECTED");
    case UTF_TYPE::ASCII_ENCODED:
        return QStringLiteral("ASCII_ENCODED");
    case UTF_TYPE::BYTE2_ENCODED:
        return QStringLiteral("BYTE2_ENCODED");
    case UTF_TYPE::BYTE3_ENCODED:
        return QStringLiteral("BYTE3_ENCODED");
    case UTF_TYPE::BYTE4_ENCODED:
        return QStringLiteral("BYTE4_ENCODED");
    }
    return QStringLiteral("UTF_MYSTERIOUS");
}

// dec holds the UTF-8 bytes joined as one number, first byte highest, and not the code point:
// U+00E9 has the bytes C3 A9, which gives 0xC3A9 = 50089.
void XUtf8_Info::decode()
{
    dec = 0;
    const QByteArray bytes = QString(ch).toUtf8();
    hex.clear();
    for (char c : bytes) {
        const uchar b = uchar(c);
        hex += QString::asprintf("%02X ", b);
        dec = (dec << 8) | b;
    }
}

QString XUtf8_Info::toString() const
{
    return xprintF("'$', hex:$, dec:$", ch, hex, format1000(dec));
}

QString XUtf8_Info::toHTML() const
{
    return encode_char(ch);
}

} // namespace orv
