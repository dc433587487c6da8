#pragma once

#include <orv/XUTF8_Detector.h>
#include <orv/base_export.h>

#include <QFileInfo>
#include <QString>

#include <vector>

namespace orv {

class AbstractMemory;

// A forward-only line cursor over a block of memory: nextLine() hands out each
// line as a NUL-terminated string without its line end, long lines in pieces of
// at most maxLineLength() - 1 bytes (UTF-8 boundaries are not respected).
class ORV_BASE_EXPORT XLineReader
{
public:
    XLineReader() = default;
    XLineReader(const AbstractMemory &mem, quint64 maxLineLength);
    virtual ~XLineReader();
    XLineReader(const XLineReader &) = delete;
    XLineReader &operator=(const XLineReader &) = delete;

    // An empty memory gives a reader without lines.
    void setMemory(const AbstractMemory *mem, quint64 maxLineLength);
    const char *nextLine();
    const char *nextLine() const;
    void seekHome();
    bool setMaxLineLength(quint64 sz);

    quint64 maxLineLength() const { return maxLen; }
    quint64 posMemory() const { return quint64(pCurrent - pMem); }
    const char *getMemoryLastPosition() const { return pLast; }
    const char *getMemory() const { return pMem; }
    quint64 length() const { return quint64(pLast - pMem); }
    quint64 getMemorySize() const { return length(); }
    bool isValid() const { return hasMemory && length() > 1; }
    bool isValidPos(quint64 pos) const { return hasMemory && pos < length(); }
    // The bytes from posStart up to posEnd (clamped to the memory) decoded as
    // UTF-8.
    QString midString(uint posStart, uint posEnd) const;
    // A detector over the first min(maxBytes, length) bytes.
    XUTF8_Detector detect_UTF8(quint64 maxBytes) const;

    // Flag 1 skips lines that begin with '#', flag 2 skips empty lines.
    static std::vector<QString> all_lines_from_file(const QFileInfo &file, uint flags,
                                                    quint64 maxLineLength);
    static std::vector<QString> all_lines_from_file(const QString &path, uint flags,
                                                    quint64 maxLineLength);

private:
    friend class XLineReaderDA;
    // Points the cursor at bytes the caller owns (the direct-access reader's own
    // buffer).
    void setBytes(const char *data, quint64 size, quint64 maxLineLength);
    void release();
    bool allocate(quint64 sz);
    // The line buffer, made when a line is first copied out: most readers never copy one.
    char *lineBuffer() const;
    const char *readLine(const char *&cursor) const;

    mutable char *pLine = nullptr;
    mutable quint64 lineCapacity = 0;
    // Set once the reader had memory: from then on it has a line buffer.
    bool lineBufferDue = false;
    const char *pMem = nullptr;
    mutable const char *pCurrent = nullptr;
    const char *pLast = nullptr;
    const AbstractMemory *memory = nullptr;
    quint64 maxLen = 0;
    bool hasMemory = false;
};

} // namespace orv
