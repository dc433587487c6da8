/*
 * Splits a block of bytes it does not own into NUL-terminated lines, cutting those that exceed a
 * maximum length. setMemory or setBytes choose the block and put the cursor at its start; nextLine
 * then copies one line into a single buffer and moves on. Each line overwrites the one before, so
 * a returned pointer holds its text only until the next read. midString and detect_UTF8 look at
 * the block directly and leave the cursor alone. The block must outlive its use here.
 */
#include <orv/XLineReader.h>

#include <orv/AbstractMemory.h>
#include <orv/FailureChecks.h>
#include <orv/Logger.h>

#include <QFile>

#include <cstring>
#include <new>

namespace orv {

XLineReader::XLineReader(const AbstractMemory &mem, quint64 maxLineLength)
{
    setMemory(&mem, maxLineLength);
}

XLineReader::~XLineReader()
{
    delete[] pLine;
}

bool XLineReader::allocate(quint64 sz)
{
    if (pLine && lineCapacity == sz)
        return true;
    delete[] pLine;
    // The extra byte holds the terminator. nothrow reports failure as a null pointer, which the
    // callers test.
    pLine = new (std::nothrow) char[size_t(sz) + 1];
    lineCapacity = pLine ? sz : 0;
    if (pLine)
        pLine[0] = 0;
    return pLine != nullptr;
}

char *XLineReader::lineBuffer() const
{
    // Allocation waits until a line is needed. setMemory and setBytes change only maxLen, so a
    // buffer of another capacity is replaced here.
    if (pLine && lineCapacity == maxLen)
        return pLine;
    if (!const_cast<XLineReader *>(this)->allocate(maxLen))
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pLine == NULL"));
    return pLine;
}

void XLineReader::setMemory(const AbstractMemory *mem, quint64 maxLineLength)
{
    if (!mem)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("mem == NULL"));
    memory = mem;
    maxLen = maxLineLength;
    lineBufferDue = true;
    const quint64 size = mem->length();
    const char *p = size > 0 ? mem->mem() : nullptr;
    if (size > 0 && !p)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pMem == NULL"));
    // An empty block is a reader without lines, not a fatal error.
    pMem = p;
    // Points one past the last byte; with no block all three pointers are null, and readLine stops
    // at once.
    pLast = p ? p + size : p;
    pCurrent = pMem;
    hasMemory = true;
}

void XLineReader::setBytes(const char *data, quint64 size, quint64 maxLineLength)
{
    memory = nullptr;
    maxLen = maxLineLength;
    lineBufferDue = true;
    pMem = data;
    pLast = data ? data + size : data;
    pCurrent = pMem;
    hasMemory = true;
}

// Keeps the line buffer, so the next block with the same maximum length needs no new allocation.
void XLineReader::release()
{
    memory = nullptr;
    pMem = pCurrent = pLast = nullptr;
    hasMemory = false;
}

const char *XLineReader::readLine(const char *&cursor) const
{
    // A maximum of 1 would leave room for the terminator alone: nothing copied, the cursor not
    // moved, and a caller's loop without end. With 0, maxLen - 1 would wrap.
    if (!cursor || cursor >= pLast || maxLen < 2)
        return nullptr;
    char *const line = lineBuffer();
    if (!line)
        return nullptr;
    const size_t rest = size_t(pLast - cursor);
    const char *lf = static_cast<const char *>(std::memchr(cursor, '\n', rest));
    size_t copy;
    size_t advance;
    // With maxLen 4, "abc\n" fits: 3 bytes are copied and 4 passed over. "abcdef\n" comes as "abc"
    // and then "def".
    if (lf && size_t(lf - cursor) < maxLen) {
        copy = size_t(lf - cursor);
        advance = copy + 1;
        // The carriage return is left out of the copy, but advance still covers it.
        if (copy > 0 && cursor[copy - 1] == '\r')
            --copy;
    } else {
        // Also takes a last line without a line feed, whose trailing carriage return stays. A cut
        // goes by bytes and can fall inside a UTF-8 sequence.
        copy = qMin<size_t>(rest, size_t(maxLen - 1));
        advance = copy;
    }
    std::memcpy(line, cursor, copy);
    line[copy] = 0;
    cursor += advance;
    return line;
}

const char *XLineReader::nextLine()
{
    return readLine(pCurrent);
}

// Moves the same cursor as the other overload, so const readers are not independent of each
// other's calls.
const char *XLineReader::nextLine() const
{
    return readLine(pCurrent);
}

void XLineReader::seekHome()
{
    if (!hasMemory) {
        Logger::logFormatted<ERROR>("XLineReader::seekHome, memory == nullptr");
        return;
    }
    pCurrent = pMem;
}

bool XLineReader::setMaxLineLength(quint64 sz)
{
    if (sz < 2) {
        Logger::logFormatted<ERROR>("XLineReader::setMaxLineLength, sz == $", sz);
        return false;
    }
    if (sz == maxLen && pLine)
        return true;
    // Set before the allocation, so after a failure lineBuffer tries again with the new size.
    // Replacing the buffer makes pointers from earlier reads invalid.
    maxLen = sz;
    if (!allocate(sz)) {
        Logger::logFormatted<ERROR>(
            "XLineReader::setMaxLineLength, MEMORY PROBLEM, pLine == nullptr");
        return false;
    }
    return true;
}

QString XLineReader::midString(uint posStart, uint posEnd) const
{
    if (posEnd <= posStart) {
        Logger::logFormatted<ERROR>("XLineReader::midString, posEnd <= posStart, $ <= $", posEnd,
                                    posStart);
        return QString();
    }
    if (!hasMemory)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("memory == NULL"));
    const quint64 size = length();
    // posEnd is exclusive and is cut to the block: of 10 bytes, 8 to 20 gives bytes 8 and 9. A
    // start past the end gives an empty string without a log entry.
    const quint64 end = qMin<quint64>(posEnd, size);
    if (quint64(posStart) >= end)
        return QString();
    return QString::fromUtf8(pMem + posStart, int(end - posStart));
}

XUTF8_Detector XLineReader::detect_UTF8(quint64 maxBytes) const
{
    XUTF8_Detector detector;
    if (!hasMemory) {
        Logger::logFormatted<ERROR>("XLineReader::detect_UTF8, memory == nullptr");
        return detector;
    }
    // A count of 0 would make the detector read up to a NUL byte, perhaps past the memory.
    const quint64 n = qMin(maxBytes, length());
    if (n > 0)
        detector.analyze(pMem, n);
    return detector;
}

std::vector<QString> XLineReader::all_lines_from_file(const QFileInfo &file, uint flags,
                                                      quint64 maxLineLength)
{
    return all_lines_from_file(file.filePath(), flags, maxLineLength);
}

// Bit 1 of flags skips lines starting with '#', bit 2 skips empty ones, and 3 does both. A file
// that cannot be opened and an empty one both give an empty list.
std::vector<QString> XLineReader::all_lines_from_file(const QString &path, uint flags,
                                                      quint64 maxLineLength)
{
    std::vector<QString> lines;
    // Read, not mapped: a file that shrinks while it is read cannot stop the process.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Logger::logFormatted<DEBUG>("XLineReader::all_lines_from_file, problems with '$'", path);
        return lines;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty())
        return lines;
    XLineReader reader;
    // The reader points into bytes, which must stay unchanged until the loop ends.
    reader.setBytes(bytes.constData(), quint64(bytes.size()), maxLineLength);
    while (const char *line = reader.nextLine()) {
        // Tested after the carriage return is dropped, so a bare "\r\n" counts as empty. Pieces of
        // a cut line are tested one by one, like lines.
        if ((flags & 2) && line[0] == 0)
            continue;
        if ((flags & 1) && line[0] == '#')
            continue;
        // The copy is needed because the next read overwrites the buffer. It ends at the first NUL
        // byte in the line.
        lines.push_back(QString::fromUtf8(line));
    }
    return lines;
}

} // namespace orv
