#pragma once

#include <orv/base_export.h>

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringRef>

#include <vector>

namespace orv {

// One line piece of a block of UTF-8 memory: where it starts, its text bytes, the bytes it takes
// with its line end, its file line and its piece index. Holds positions only, never text.
struct ORV_BASE_EXPORT XLineInfo
{
    XLineInfo() = default;

    bool isValid() const { return lengthTotal > 0; }
    explicit operator bool() const { return isValid(); }
    int posEnd() const { return int(posMemory + length); }
    void setLengths(quint32 len, quint32 total)
    {
        length = len;
        lengthTotal = total == 0 ? len : total;
    }
    // The end is inclusive: the position of the line end belongs to the record.
    bool isInRange(quint64 pos) const { return posMemory <= pos && pos <= posMemory + length; }
    bool containsRange(quint64 posA, quint64 posB) const
    {
        return isInRange(posA) && isInRange(posB);
    }
    int getRelPos(quint64 pos) const { return isInRange(pos) ? int(pos - posMemory) : -1; }
    QString toString() const;

    static int countBytes(const QString &s);
    static int countBytes(QChar c);
    static QByteArray get_UTF8_Bytes(const QString &s);
    static QByteArray get_UTF8_Bytes(QChar c);
    static int get_UTF8_Bytes_CountFromString(const QString &s, uint pos, uint len);
    static int get_UTF8_Chars_CountFromBytes(const QString &s, uint countBytes);
    static int get_UTF8_Chars_CountFromBytes(const QStringRef &s, uint countBytes);
    static int get_UTF8_Chars_CountFromBytes(const char *pMem, uint countBytes);
    static QString elidedText(const QString &s, uint maxChars);

    quint64 posMemory = 0;
    quint32 length = 0;
    quint32 lengthTotal = 0;
    quint32 lineNr = 0;
    qint32 subLine = -1;
    bool flagLF = false;
};

// The characters of a row's bytes as the view decodes them (QString::fromUtf8): every byte that
// starts no well-formed sequence is one replacement character, a character outside the Basic
// Multilingual Plane two QChars, a byte order mark at the start none. The one mapping between
// the byte offsets of marks and the QChar columns of a decoded row.
class ORV_BASE_EXPORT XByteColumns
{
public:
    XByteColumns() = default;
    XByteColumns(const char *bytes, int count);
    explicit XByteColumns(const QByteArray &bytes);

    int byteCount() const { return offsets.empty() ? 0 : offsets.back(); }
    int columnCount() const { return offsets.empty() ? 0 : int(offsets.size()) - 1; }
    // The QChars whose bytes begin before the offset: a mark from byte a to byte b covers the
    // columns columnAt(a) to columnAt(b).
    int columnAt(int byte) const;
    // The offset of the first byte of the character at the column; byteCount() for
    // columnCount(), -1 outside.
    int byteAt(int column) const;
    // How many bytes the character at the column takes (1 for a replacement character); 0
    // outside.
    int bytesAt(int column) const;

private:
    // Per QChar the offset of its first byte (both QChars of a pair share one), then the count.
    std::vector<int> offsets;
};

} // namespace orv
