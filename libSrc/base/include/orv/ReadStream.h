#pragma once

#include <orv/base_export.h>

#include <QString>

#include <cstddef>

namespace orv {

class AbstractReceiver;

// A buffer in front of a receiver, read byte by byte, block by block or line by line. Without a
// receiver it is a plain in-memory buffer holding size bytes of 0, which the fill operations
// overwrite with patterns.
class ORV_BASE_EXPORT ReadStream
{
public:
    // The receiver is not owned and may be null.
    ReadStream(AbstractReceiver *receiver, size_t size);
    ReadStream(const ReadStream &) = delete;
    ReadStream &operator=(const ReadStream &) = delete;
    virtual ~ReadStream();

    // The next byte as 0 to 255, refilling from the receiver; -1 when the data has ended.
    int readByte();
    // Copies at most n buffered bytes (and at most size()) without refilling; -1 for a negative n.
    int read(void *dst, int n);
    // The next line without its line end (CR is dropped), at most size() bytes, decoded as UTF-8
    // up to the first NUL. At the end of data eof is set and an unfinished line is dropped. A line
    // cut at the limit keeps the byte after it for the next line.
    QString readString(bool &eof);

    bool canReceive() const { return readPtr < endPtr; }
    int countCanRead() const;
    // The index of the byte read last; the largest value before the first read.
    unsigned long long pos() const;
    unsigned long long size() const { return bufferSize; }
    // Back to the first buffered byte, so the buffered bytes can be read again.
    void reset();
    void fill(char c);
    void fill_0123456789();
    void fill_ABC();

private:
    // Reads the buffer again from the receiver; false when nothing came.
    bool refill();
    void fillCycle(const char *alphabet, int length);

    AbstractReceiver *receiver;
    unsigned long long bufferSize;
    char *buffer;
    char *readPtr;
    char *endPtr;
    char *lineBuffer;
};

} // namespace orv
