/*
 * Buffers bytes from a receiver and hands them out singly, in blocks or as text lines. The bytes
 * from readPtr up to endPtr are unread; readByte calls refill when none are left, and readString
 * is built on readByte. Without a receiver the buffer itself is the whole data, which the fill
 * methods can load with a pattern.
 */
#include <orv/ReadStream.h>

#include <orv/AbstractReceiver.h>
#include <orv/Logger.h>

#include <climits>
#include <cstring>

namespace orv {

// The extra zeroed byte keeps a full lineBuffer terminated. With a receiver the stream starts
// empty, so the first readByte refills.
ReadStream::ReadStream(AbstractReceiver *receiver, size_t size)
    : receiver(receiver)
    , bufferSize(size)
    , buffer(new char[size + 1]())
    , readPtr(buffer)
    , endPtr(receiver ? buffer : buffer + size)
    , lineBuffer(new char[size + 1]())
{ }

ReadStream::~ReadStream()
{
    delete[] buffer;
    delete[] lineBuffer;
}

bool ReadStream::refill()
{
    if (!receiver)
        return false;
    readPtr = buffer;
    endPtr = buffer;
    const int want = bufferSize > (unsigned long long)INT_MAX ? INT_MAX : int(bufferSize);
    const int got = receiver->receive(buffer, want, 0);
    if (got < 1)
        return false;
    endPtr = buffer + (got > want ? want : got);
    return true;
}

int ReadStream::readByte()
{
    if (readPtr >= endPtr && !refill())
        return -1;
    // The cast keeps byte 0xFF at 255, apart from the -1 that marks the end.
    return (unsigned char)*readPtr++;
}

// Takes only what is already buffered and does not refill: a result below n, even 0, does not mean
// that the receiver has ended.
int ReadStream::read(void *dst, int n)
{
    if (n < 0) {
        Logger::logFormatted<ERROR>("ReadStream::read, n == -1");
        return -1;
    }
    unsigned long long count = (unsigned long long)n;
    if (count > bufferSize)
        count = bufferSize;
    const unsigned long long left = (unsigned long long)(endPtr - readPtr);
    if (count > left)
        count = left;
    if (count > 0) {
        std::memcpy(dst, readPtr, count);
        readPtr += count;
    }
    return int(count);
}

QString ReadStream::readString(bool &eof)
{
    eof = false;
    std::memset(lineBuffer, 0, bufferSize);
    unsigned long long used = 0;
    for (int c = readByte(); c >= 0; c = readByte()) {
        // With bufferSize 4, "abcdef\n" gives "abcd" and then "ef", while "abcd\r\n" gives just
        // "abcd", since its line end is swallowed here.
        if (used >= bufferSize) {
            while (c == '\r')
                c = readByte();
            if (c < 0)
                break;
            if (c != '\n') {
                // The byte at hand begins the next line; readByte has just passed it.
                --readPtr;
                Logger::logFormatted<WARNING>("string tooo long:$", bufferSize);
            }
            return QString::fromUtf8(lineBuffer);
        }
        if (c == '\n')
            return QString::fromUtf8(lineBuffer);
        if (c != '\r')
            lineBuffer[used++] = char(c);
    }
    // The data ended before a line end: the unfinished line is dropped.
    eof = true;
    return QString();
}

int ReadStream::countCanRead() const
{
    const auto n = endPtr - readPtr;
    return n > INT_MAX ? INT_MAX : int(n);
}

// Index of the last byte read within the present buffer; refill starts the count over.
unsigned long long ReadStream::pos() const
{
    return (unsigned long long)(readPtr - buffer) - 1ULL;
}

void ReadStream::reset()
{
    readPtr = buffer;
}

void ReadStream::fill(char c)
{
    std::memset(buffer, c, bufferSize + 1);
    reset();
}

void ReadStream::fillCycle(const char *alphabet, int length)
{
    const auto last = endPtr - buffer;
    // The bound includes the spare byte at endPtr.
    for (long long i = 0; i <= last; ++i)
        buffer[i] = alphabet[i % length];
    reset();
}

void ReadStream::fill_0123456789()
{
    fillCycle("0123456789", 10);
}

void ReadStream::fill_ABC()
{
    fillCycle("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26);
}

} // namespace orv
