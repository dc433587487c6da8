/*
 * Turns bytes into log text and into COBS blocks and zero-delimited frames, and back again.
 * stuffData and unStuffData write into memory the caller provides, while the other stuffing and
 * framing functions work on QByteArray. Framing comes in two kinds, with and without an MD5 check,
 * and a frame has to be opened by the function of its own kind. Random bytes come from one
 * generator that keeps its state between calls.
 */
#pragma once

#include <orv/base_export.h>

#include <QByteArray>
#include <QString>

namespace orv {

class MersenneTwister;
class Vector3;

// Byte dumps for log lines, byte stuffing (COBS) and zero-delimited frames, checksums, range
// removal and test data. Only static functions.
class ORV_BASE_EXPORT ArrayTools
{
public:
    ArrayTools() = delete;

    // Flag bits of show and show_array.
    enum SHOW_FLAGS : unsigned { HEX = 2, ASCII = 4, DEC = 8, BIN = 16, MD5SUM = 32 };

    // The caller provides room for n + n / 254 + 1 bytes.
    static unsigned long long stuffData(const unsigned char *src, unsigned long long n,
                                        unsigned char *dst);
    // The decoding needs at most n bytes of room.
    static unsigned long long unStuffData(const unsigned char *src, unsigned long long n,
                                          unsigned char *dst);
    // COBS replaces zero bytes by distances, so the stuffed bytes hold no zero and a zero can mark
    // the end of a frame. For 1000 source bytes the bound n + n / 254 + 1 gives 1000 + 3 + 1 =
    // 1004.
    static void stuffToQByteArray(const QByteArray &src, QByteArray &dst);
    static void unStuffQData(const QByteArray &src, QByteArray &dst);
    static QByteArray frameQByteArray(const QByteArray &data);
    static QByteArray frameQByteArray_MD5(const QByteArray &data);
    // The returned array is the only result, with no separate sign of failure. The MD5 kind
    // returns a bool, which tells a damaged frame from an empty payload.
    static QByteArray unFrameQByteArray(const QByteArray &framed);
    // Appends the checked data to out; false when the frame is short or damaged.
    static bool unFrameQByteArray_MD5(const QByteArray &framed, QByteArray &out);
    static void addChecksumByte(QByteArray &ar);

    // The array comes in by non-const reference, so removal works on the caller's own bytes;
    // canRemove takes the same pos and len.
    static QByteArray arRemove(QByteArray &ar, unsigned pos, unsigned len);
    static QByteArray arRemoveFromBegin(QByteArray &ar, unsigned len);
    static QByteArray arRemoveAll(QByteArray &ar);
    // Although this only asks a question, ar is a non-const reference, so a const array or a
    // temporary can't be passed.
    static bool canRemove(QByteArray &ar, unsigned pos, unsigned len);
    static bool canRemoveFromBegin(QByteArray &ar, unsigned len);
    static unsigned countCharsOf(const QByteArray &ar, char c);
    static QByteArray createQByteArrayABC(unsigned long long n);
    // Random bytes from one generator shared by the process; one thread at a time.
    static QByteArray randQByteArray(unsigned long long n, unsigned lo, unsigned hi);
    static void randomfillQByteArray(QByteArray &ar, unsigned long long n, unsigned lo,
                                     unsigned hi);
    static QString toStringHelper(const Vector3 &v);

    static QString qByteArrayToString(const QByteArray &ar, unsigned long long first,
                                      unsigned long long last, bool ascii, bool hex, bool md5,
                                      unsigned long long maxLength, unsigned groupSize,
                                      const QString &groupSeparator);
    static QString qByteArray_to_hex_string(const QByteArray &ar, unsigned long long first,
                                            unsigned long long last, unsigned long long maxLength);
    // SHOW_FLAGS values are joined with |, for example HEX | ASCII = 2 | 4 = 6. DEC and BIN can be
    // chosen only through flags, as the bool parameters elsewhere cover ascii, hex and md5.
    static void show(unsigned space, unsigned level, const QByteArray &ar, unsigned flags,
                     unsigned long long first, unsigned long long last);
    static void show(unsigned space, const QByteArray &ar, unsigned flags, unsigned long long first,
                     unsigned long long last);
    static void show(const QByteArray &ar, unsigned flags, unsigned long long first,
                     unsigned long long last);
    static void showQByteArray(unsigned space, const QByteArray &ar, unsigned long long first,
                               unsigned long long last, bool ascii, bool hex, bool md5,
                               unsigned groupSize, const QString &groupSeparator);
    static void showQByteArray(const QByteArray &ar, unsigned long long first,
                               unsigned long long last, bool ascii, bool hex, bool md5,
                               unsigned groupSize, const QString &groupSeparator);
    // A void pointer carries no size, so length must not exceed the memory behind p.
    static void showArray(unsigned space, const void *p, unsigned long long length,
                          unsigned long long first, unsigned long long last, bool ascii, bool hex,
                          bool md5, unsigned groupSize, const QString &groupSeparator);
    static void showArray(const void *p, unsigned long long length, unsigned long long first,
                          unsigned long long last, bool ascii, bool hex, bool md5,
                          unsigned groupSize, const QString &groupSeparator);
    static void show_array(unsigned space, const void *p, unsigned long long length,
                           unsigned long long first, unsigned long long last, unsigned flags,
                           unsigned groupSize, const QString &groupSeparator);
    static void show_array(const void *p, unsigned long long length, unsigned long long first,
                           unsigned long long last, unsigned flags, unsigned groupSize,
                           const QString &groupSeparator);

private:
    // Handed out by reference so that draws advance the one shared state; drawing from copies
    // would repeat the same numbers.
    static MersenneTwister &generator();
};

} // namespace orv
