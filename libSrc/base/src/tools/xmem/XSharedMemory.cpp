/*
 * Moves whole memory blocks into and out of a QSharedMemory segment, with a scoped lock around
 * each transfer. A segment must be created or attached first: writeCreateMem creates and fills
 * one, writeMem refills one that is already attached, and readMem and createByteArray hand its
 * bytes out. XLockerSharedMem takes the segment's lock when built and gives it back when
 * destroyed. Taking the lock can fail, so isLocked has to be asked before the bytes are touched.
 */
#include <orv/XSharedMemory.h>

#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XByteArray.h>

#include <climits>
#include <cstring>

namespace orv {

XLockerSharedMem::XLockerSharedMem(XSharedMemory &memory)
    : memory(&memory)
{
    // A failure is only logged and does not stop the caller. The outcome is kept because the
    // destructor may unlock only what was locked here.
    locked = memory.lock();
    if (!locked)
        Logger::logFormatted<WARNING>(
            4, "XLockerSharedMem::XLockerSharedMem - locker problems, err:$", memory.errorString());
}

XLockerSharedMem::~XLockerSharedMem()
{
    // Unlocking a lock this locker never took could release another holder's.
    if (locked && !memory->unlock())
        Logger::logFormatted<WARNING>(
            4, "XLockerSharedMem::~XLockerSharedMem - un-locker problems, err:$",
            memory->errorString());
}

// Only the key is set here; nothing is attached until a create or attach call succeeds.
XSharedMemory::XSharedMemory(const QString &key, QObject *parent)
    : QSharedMemory(key, parent)
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XSharedMemory::XSharedMemory, key:'$'", key);
}

XSharedMemory::XSharedMemory()
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XSharedMemory::XSharedMemory");
}

XSharedMemory::~XSharedMemory()
{
    if (isAttached()) {
        if (isDebug())
            Logger::logFormatted<DESTRUCT>("XSharedMemory::~XSharedMemory, detach");
        // The system releases the segment when the last process attached to it detaches.
        detach();
    } else if (isDebug()) {
        Logger::logFormatted<DESTRUCT>("XSharedMemory::~XSharedMemory");
    }
}

bool XSharedMemory::createMem(unsigned int size, QSharedMemory::AccessMode mode)
{
    // QSharedMemory::create takes an int: 3000000000 would arrive there as a negative size.
    if (size > unsigned(INT_MAX)) {
        Logger::logFormatted<ERROR>("XSharedMemory::createMem, size too large:$",
                                    format1000((long long)size));
        return false;
    }
    return create(int(size), mode);
}

// Null while nothing is attached. No lock is taken here, so hold an XLockerSharedMem for as long
// as the pointer is used.
const char *XSharedMemory::mem() const
{
    return static_cast<const char *>(constData());
}

char *XSharedMemory::mem()
{
    return static_cast<char *>(data());
}

// Gives 0 while nothing is attached. The system may round a segment up, so this can be more than
// the size asked for at creation.
unsigned long long XSharedMemory::length() const
{
    const int n = size();
    return n > 0 ? (unsigned long long)n : 0ULL;
}

XByteArray XSharedMemory::createByteArray() const
{
    if (!isAttached()) {
        Logger::logFormatted<ERROR>("XSharedMemory::createByteArray, not attached !");
        return XByteArray();
    }
    if (error() != QSharedMemory::NoError) {
        Logger::logFormatted<ERROR>("XSharedMemory::createByteArray, shared error:$", int(error()));
        return XByteArray();
    }
    // Locking changes only the segment's lock state, not the bytes this object describes.
    auto *self = const_cast<XSharedMemory *>(this);
    XLockerSharedMem locker(*self);
    if (!locker.isLocked())
        return XByteArray();
    // The array is built before the locker is destroyed, so the segment is still locked while it
    // is read.
    return XByteArray(mem(), size());
}

bool XSharedMemory::readMem(AbstractMemory &target)
{
    if (!isAttached()) {
        Logger::logFormatted<ERROR>("XSharedMemory::readMem, NOT ATTACHED !, size:$", size());
        return false;
    }
    Logger::logFormatted<DEBUG>("XSharedMemory::readMem, size:$", size());
    XLockerSharedMem locker(*this);
    if (!locker.isLocked())
        return false;
    const void *bytes = constData();
    if (!bytes) {
        Logger::logFormatted<ERROR>("XSharedMemory::readMem, pData == nullptr !");
        return false;
    }
    // Still under the lock. The whole segment is handed over, not just the part last filled by
    // writeMem, and the target decides the result.
    return target.setMem(bytes, length());
}

bool XSharedMemory::writeCreateMem(const AbstractMemory &source)
{
    const unsigned long long count = source.length();
    // QSharedMemory cannot create a segment of 0 bytes, so an empty source ends here.
    if (count == 0)
        return false;
    // A segment is created with an int size; a larger source is refused, never cut.
    if (count > (unsigned long long)INT_MAX || !source.mem()) {
        Logger::logFormatted<ERROR>(
            "XSharedMemory::writeCreateMem, cannot create_growable shared memory $ bytes, err:$",
            format1000((long long)count), source.mem() ? "too large" : "no source bytes");
        return false;
    }
    // This also fails if a segment with the same key exists already; that one has to be attached
    // and filled with writeMem.
    if (!create(int(count), QSharedMemory::ReadWrite)) {
        Logger::logFormatted<ERROR>(
            "XSharedMemory::writeCreateMem, cannot create_growable shared memory $ bytes, err:$",
            format1000((long long)count), errorString());
        return false;
    }
    {
        // The inner block ends the locker's life before the detach below.
        XLockerSharedMem locker(*this);
        if (locker.isLocked()) {
            std::memcpy(data(), source.mem(), size_t(count));
            Logger::logFormatted<INFO>("XSharedMemory::writeCreateMem, size is now:$", size());
            return true;
        }
    }
    // Without the lock nothing was copied: give the new segment up again.
    detach();
    return false;
}

bool XSharedMemory::writeMem(const AbstractMemory &source)
{
    if (!isAttached()) {
        Logger::logFormatted<ERROR>("XSharedMemory::writeMem, NOT ATTACHED !");
        return false;
    }
    // Compared in 64 bits, so a source of 2 GiB or more cannot pass as a small one.
    const unsigned long long count = source.length();
    if (count > length()) {
        Logger::logFormatted<ERROR>(
            "XSharedMemory::writeMem, xmem.size() > sharedMem.Size(), $ > $", count, size());
        return false;
    }
    XLockerSharedMem locker(*this);
    if (!locker.isLocked())
        return false;
    // Tested before the pointer, so an empty source succeeds even if its mem() is null, and the
    // segment stays unchanged.
    if (count == 0)
        return true;
    // A kind may report a length without having its bytes (a mapper whose file is not open).
    const char *bytes = source.mem();
    if (!bytes) {
        Logger::logFormatted<ERROR>("XSharedMemory::writeMem, source mem() == nullptr, size:$",
                                    count);
        return false;
    }
    // A shorter source leaves the rest untouched: 10 bytes written into a segment of 16 keep bytes
    // 10 to 15 as they were. The count is not stored in the segment.
    std::memcpy(data(), bytes, size_t(count));
    return true;
}

QString XSharedMemory::toString() const
{
    QString text = isAttached() ? QStringLiteral("attached, size:") + format1000(size())
                                : QStringLiteral("not attached");
    if (error() != QSharedMemory::NoError)
        text += QStringLiteral(", ") + errorString();
    return text;
}

} // namespace orv
