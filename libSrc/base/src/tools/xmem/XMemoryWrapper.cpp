/*
 * Lets Qt's device interface read and write a memory area of fixed size that belongs to someone
 * else. start and wrappedSize describe the area, and current is the cursor that readData,
 * writeData, seek and reset move between its two ends. Nothing here allocates or frees the area,
 * so it must stay in place for as long as the wrapper uses it. createMD5, createByteArray and
 * toString cover only the bytes before the cursor, so they describe what has been passed so far
 * and not the whole area.
 */
#include <orv/XMemoryWrapper.h>

#include <orv/ArrayTools.h>
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XByteArray.h>
#include <orv/XMem.h>

#include <cstring>

namespace orv {

std::atomic<bool> XMemoryWrapper::atomicFlagDebug {false};

XMemoryWrapper::XMemoryWrapper() = default;

XMemoryWrapper::XMemoryWrapper(XByteArray &array, QIODevice::OpenMode mode)
    : start(array.data())
    , current(start)
    , wrappedSize(static_cast<unsigned long long>(array.size()))
{
    openWith(mode);
}

XMemoryWrapper::XMemoryWrapper(XMem &block, QIODevice::OpenMode mode)
{
    // An XMem that never allocated leaves the wrapper closed and without memory.
    if (!block.mem()) {
        Logger::logFormatted<WARNING>("XMemoryWrapper::XMemoryWrapper, pMem == nullptr");
        return;
    }
    // This is the address at this moment. If the XMem grows later, it frees this block and the
    // wrapper must not be used any more.
    start = current = block.mem();
    wrappedSize = block.size();
    openWith(mode);
}

XMemoryWrapper::XMemoryWrapper(void *memory, unsigned long long size, QIODevice::OpenMode mode)
{
    if (!memory)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("mem == NULL"));
    start = current = static_cast<char *>(memory);
    wrappedSize = size;
    openWith(mode);
}

// A QIODevice cannot be copied, so the base starts afresh: memory, cursor and error state move
// over, but the new device is closed until open() is called.
XMemoryWrapper::XMemoryWrapper(XMemoryWrapper &&other)
    : QIODevice()
    , AbstractMemory(other)
{
    if (!other.start)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pMem == NULL"));
    start = other.start;
    current = other.current;
    wrappedSize = other.wrappedSize;
    other.start = other.current = nullptr;
    other.wrappedSize = 0;
}

XMemoryWrapper &XMemoryWrapper::operator=(XMemoryWrapper &&other)
{
    if (this == &other)
        return *this;
    if (!other.start)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pMem == NULL"));
    // Only the view of the memory changes hands. This device stays open or closed as it was
    // before.
    start = other.start;
    current = other.current;
    wrappedSize = other.wrappedSize;
    AbstractMemory::operator=(other);
    other.start = other.current = nullptr;
    other.wrappedSize = 0;
    // Qt keeps a position of its own: bring it in line with the memory taken over.
    if (isOpen())
        QIODevice::seek(qint64(position()));
    return *this;
}

XMemoryWrapper::~XMemoryWrapper() = default;

// NotOpen is a valid choice and leaves the device closed without an error.
void XMemoryWrapper::openWith(QIODevice::OpenMode mode)
{
    if (mode == QIODevice::NotOpen)
        return;
    if (!open(mode))
        Logger::logFormatted<ERROR>("XMemoryWrapper::XMemoryWrapper, cannot open device, err:$",
                                    errorString());
}

unsigned long long XMemoryWrapper::position() const
{
    return static_cast<unsigned long long>(current - start);
}

unsigned long long XMemoryWrapper::restSize() const
{
    // The cursor never passes the end, so this cannot wrap.
    return wrappedSize - position();
}

bool XMemoryWrapper::open(QIODevice::OpenMode mode)
{
    // Unbuffered: reads and writes reach the memory directly, without a second copy.
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

qint64 XMemoryWrapper::pos() const
{
    return qint64(position());
}

qint64 XMemoryWrapper::size() const
{
    return qint64(wrappedSize);
}

bool XMemoryWrapper::atEnd() const
{
    const bool end = restSize() < 1;
    if (end)
        Logger::logFormatted<DEBUG>("XMemoryWrapper::atEnd");
    return end;
}

qint64 XMemoryWrapper::bytesAvailable() const
{
    Logger::logFormatted<DEBUG>("XMemoryWrapper::bytesAvailable");
    return qint64(restSize());
}

bool XMemoryWrapper::seek(qint64 position)
{
    if (!isOpen()) {
        Logger::logFormatted<ERROR>("XMemoryWrapper::seek, device not open");
        return false;
    }
    if (position < 0)
        return false;
    // Past the size later reads and writes would leave the memory: refused.
    if (static_cast<unsigned long long>(position) > wrappedSize) {
        Logger::logFormatted<ERROR>("XMemoryWrapper::seek, position:$ > size:$", position,
                                    wrappedSize);
        return false;
    }
    // Two cursors exist, this one and the one inside QIODevice. Both must move, or pos() and Qt's
    // own bookkeeping would disagree.
    current = start + position;
    return QIODevice::seek(position);
}

bool XMemoryWrapper::reset()
{
    if (!isOpen()) {
        Logger::logFormatted<ERROR>("XMemoryWrapper::reset_thumb, device not open");
        return false;
    }
    current = start;
    return QIODevice::reset();
}

qint64 XMemoryWrapper::readData(char *data, qint64 maxSize)
{
    if (!data)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("data == NULL"));
    // -1 tells Qt that no more data will come, while 0 below only means that nothing was asked
    // for.
    if (restSize() == 0) {
        Logger::logFormatted<WARNING>("XMemoryWrapper::readData, EOF");
        return -1;
    }
    if (maxSize <= 0)
        return 0;
    // Near the end the request is cut: with 10 bytes and the cursor at 7, asking for 8 delivers 3.
    const unsigned long long n = qMin(static_cast<unsigned long long>(maxSize), restSize());
    memcpy(data, current, size_t(n));
    current += n;
    return qint64(n);
}

// All or nothing: with 3 bytes left, writing 4 returns -1 and changes neither memory nor cursor.
// The area cannot grow.
qint64 XMemoryWrapper::writeData(const char *data, qint64 count)
{
    if (count < 0 || static_cast<unsigned long long>(count) > restSize()) {
        Logger::logFormatted<ERROR>(
            "XMemoryWrapper::writeData, want to write:$ bytes but only:$ free bytes left", count,
            restSize());
        return -1;
    }
    if (count > 0)
        memcpy(current, data, size_t(count));
    current += count;
    return count;
}

// Reads from the cursor to the end of the area, so the cursor stands at the end afterwards.
QString XMemoryWrapper::readString()
{
    return QString(readAll());
}

void XMemoryWrapper::writeString(const QString &text)
{
    // Only the UTF-8 bytes are written, with no length and no terminating zero, so the reader must
    // know where the text stops.
    write(text.toUtf8());
}

const char *XMemoryWrapper::mem() const
{
    if (!start)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pMem == NULL"));
    return start;
}

char *XMemoryWrapper::mem()
{
    if (!start)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pMem == NULL"));
    return start;
}

unsigned long long XMemoryWrapper::length() const
{
    return wrappedSize;
}

// Overwrites the whole area whatever the cursor says, and leaves the cursor where it is.
void XMemoryWrapper::fill(char value)
{
    if (start && wrappedSize != 0)
        memset(start, value, size_t(wrappedSize));
}

void XMemoryWrapper::fillPattern(const QString &pattern)
{
    fillPatternOver(start, wrappedSize, pattern);
}

MD5 XMemoryWrapper::createMD5() const
{
    const char *p = mem();
    if (wrappedSize == 0) {
        Logger::logFormatted<ERROR>("XMemoryWrapper::createMD5, length() == 0");
        return MD5();
    }
    // The digest ends at the cursor: after writing 20 bytes into an area of 100, it covers those
    // 20. Seeking before the call changes the result.
    return digestOf(p, position());
}

XByteArray XMemoryWrapper::createByteArray() const
{
    if (!isOpen()) {
        Logger::logFormatted<ERROR>("XMemoryWrapper::createByteArray, XMemoryWrapper is not open!");
        return XByteArray();
    }
    if (isError()) {
        Logger::logFormatted<ERROR>("XMemoryWrapper::createByteArray, error: '$'", errorString());
        return XByteArray();
    }
    const char *p = mem();
    if (wrappedSize == 0) {
        Logger::logFormatted<ERROR>("XMemoryWrapper::createByteArray, length() == 0");
        return XByteArray();
    }
    // A cursor at the start means there is nothing to hand out, so calling this right after
    // reset() gives an empty array.
    if (position() == 0) {
        Logger::logFormatted<ERROR>("XMemoryWrapper::createByteArray, posMemory() == 0");
        return XByteArray();
    }
    XByteArray copy;
    copy.setMemory(p, position());
    return copy;
}

QString XMemoryWrapper::toString(unsigned long long first, unsigned long long last, bool ascii,
                                 bool hex, bool md5) const
{
    // Problems come back as readable text instead of an empty string, so they show up wherever the
    // dump is printed.
    if (!isOpen())
        return QStringLiteral("XMemoryWrapper is not open!");
    if (isError())
        return xprintF("XMemoryWrapper, error:$", errAsString());
    const char *p = mem();
    if (wrappedSize == 0)
        return QStringLiteral("XMemoryWrapper, length() == 0");
    return ArrayTools::qByteArrayToString(XByteArray::fromMem(p, position()), first, last, ascii,
                                          hex, md5, 0, 0, QStringLiteral(","));
}

} // namespace orv
