#pragma once

#include <orv/base_export.h>

#include <QChar>
#include <QString>

namespace orv {

// Statistics of a byte buffer: ASCII bytes, well-formed 2-, 3- and 4-byte UTF-8 sequences, line
// feeds and a leading byte order mark; names the most frequent kind of character.
class ORV_BASE_EXPORT XUTF8_Detector
{
public:
    struct UTF_TYPE
    {
        enum Utf : quint32 {
            UTF_NOT_DETECTED = 0,
            ASCII_ENCODED = 1,
            BYTE2_ENCODED = 2,
            BYTE3_ENCODED = 3,
            BYTE4_ENCODED = 4,
        };
    };
    using Utf = UTF_TYPE::Utf;

    XUTF8_Detector() = default;

    // len 0 means: up to the first NUL byte (the buffer is a NUL-terminated string).
    void analyze(const uchar *buf, quint64 len);
    void analyze(const char *buf, quint64 len);

    quint32 countAscii() const { return nAscii; }
    quint32 count2ByteEncodings() const { return n2ByteSeq; }
    quint32 countBytes() const { return nBytes; }
    bool is_urf8_bom() const { return flagBOM; }
    bool isAsciiType() const { return nAscii > 0; }
    bool is2BytesType() const { return n2ByteSeq > 0; }
    bool is3BytesType() const { return n3ByteSeq > 0; }
    bool is4BytesType() const { return n4ByteSeq > 0; }
    bool isValid() const { return true; }

    quint32 count_detected_characters() const;
    quint32 count_un_detected_bytes() const;
    Utf getTheMostSignifcantType() const;
    int get_factor_for_gui() const;
    QString toString() const;

    static QString utfTypeToString(Utf type);
    // Whether the byte can begin a well-formed UTF-8 sequence.
    static bool matchFirstByteOfSequences(uchar b) { return b < 0x80 || (b >= 0xC2 && b <= 0xF4); }

    quint32 nAscii = 0;
    quint32 n2ByteSeq = 0;
    quint32 n3ByteSeq = 0;
    quint32 n4ByteSeq = 0;
    quint32 nLineFeeds = 0;
    quint32 nBytes = 0;
    bool flagBOM = false;
};

// One character with its UTF-8 bytes as hex text and as a number.
struct ORV_BASE_EXPORT XUtf8_Info
{
    XUtf8_Info() = default;

    void decode();
    QString toString() const;
    QString toHTML() const;

    QChar ch = QChar(0);
    QString hex;
    quint32 dec = 0;
};

} // namespace orv
