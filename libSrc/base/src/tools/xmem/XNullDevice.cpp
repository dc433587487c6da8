/*
 * Measures data instead of storing it: bytes written to the device are counted, hashed with MD5 if
 * asked for, and dropped. The constructor opens the device and stamps the start time, writes
 * arrive in writeData, and finalizeWriting closes the digest and turns the stamp into a duration.
 * Only after that does ramInfo give final values. XRamInfo is the result record; it can be made
 * from a tree or from a raw memory block, printed and compared.
 */
#include <orv/XNullDevice.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/XTree.h>

#include <QTextStream>

#include <limits>

namespace orv {

XNullDevice::XNullDevice(bool withDigest)
    : withDigest(withDigest)
{
    if (!open(QIODevice::ReadWrite))
        Logger::logFormatted<ERROR>("XNullDevice::XNullDevice, cannot open, err:$", errorString());
    // Holds the start stamp until finalizeWriting replaces it with the elapsed microseconds.
    time = getMicroseconds();
}

XNullDevice::~XNullDevice()
{
    close();
}

qint64 XNullDevice::writeData(const char *data, qint64 size)
{
    if (size <= 0)
        return 0;
    if (withDigest && !finalized) {
        // The digest counts in 32 bits: large writes go in pieces.
        const qint64 piece = qint64(1) << 30;
        // A write of 2.5 GiB becomes updates of 1, 1 and 0.5 GiB, each small enough for the
        // unsigned cast.
        for (qint64 done = 0; done < size; done += piece)
            md5.update(data + done, unsigned(qMin(piece, size - done)));
    }
    byteCount += static_cast<unsigned long long>(size);
    return size;
}

qint64 XNullDevice::readData(char *data, qint64)
{
    if (!data)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("data == NULL"));
    Logger::logFormatted<ERROR>("XNullDevice::readData, useless !");
    return -1;
}

qint64 XNullDevice::size() const
{
    Logger::logFormatted<DEBUG>("XNullDevice::size");
    return QIODevice::size();
}

qint64 XNullDevice::bytesAvailable() const
{
    Logger::logFormatted<DEBUG>("XNullDevice::bytesAvailable");
    return QIODevice::bytesAvailable();
}

qint64 XNullDevice::bytesToWrite() const
{
    Logger::logFormatted<DEBUG>("XNullDevice::bytesToWrite");
    return QIODevice::bytesToWrite();
}

void XNullDevice::finalizeWriting()
{
    // A second run would subtract the duration instead of the start: stamps 1000000 and 1250000
    // give 250000, which must stay as it is.
    if (finalized)
        return;
    finalized = true;
    if (withDigest)
        md5.finalize();
    time = getMicroseconds() - time;
}

XRamInfo XNullDevice::ramInfo() const
{
    XRamInfo info;
    info.md5 = md5;
    info.size = byteCount;
    info.microseconds = time;
    return info;
}

QString XNullDevice::toString() const
{
    return xprintF("$ => $", format1000(byteCount), formatBytes(byteCount));
}

XRamInfo XRamInfo::ramInfoFromTree(const XTree &tree, const XTypeSupporter &types, bool withDigest)
{
    // The tree measures itself through a null device the same way.
    return tree.createRamInfo(types, withDigest);
}

XRamInfo XRamInfo::ramInfoFromRawMemory(const void *p, unsigned long long count)
{
    XNullDevice device(true);
    const char *bytes = static_cast<const char *>(p);
    const unsigned long long piece = 1ull << 30;
    // A null pointer skips the loop and yields size 0. For 2 GiB plus 5 bytes there are three
    // writes, the last of 5 bytes.
    for (unsigned long long done = 0; bytes && done < count; done += piece)
        device.write(bytes + done, qint64(qMin(piece, count - done)));
    device.finalizeWriting();
    return device.ramInfo();
}

QString XRamInfo::toString(bool withTime) const
{
    QString text;
    if (md5.isValid())
        text = xprintF("size:$, md5-sum:$", format1000(size), md5.hexdigest(true, true));
    else
        text = xprintF("size:$ bytes", format1000(size));
    if (withTime) {
        // A measured time of 0 would divide by zero, so the rate becomes infinity; 250000
        // microseconds give 4 per second.
        const double perSecond = microseconds == 0 ? std::numeric_limits<double>::infinity()
                                                   : 1000000.0 / double(microseconds);
        QString rate;
        QTextStream(&rate) << perSecond;
        text += xprintF(", delta t:$ sec", formatMicrosecond_as_Sec(microseconds));
        text += QStringLiteral(", ") + rate + QStringLiteral(" times / sec");
    }
    return text;
}

// The time plays no part. If neither side has a valid digest the size alone decides, and a digest
// on just one side makes the two unequal.
bool XRamInfo::operator==(const XRamInfo &other) const
{
    if (size != other.size)
        return false;
    const bool valid = md5.isValid();
    if (valid != other.md5.isValid())
        return false;
    return !valid || md5 == other.md5;
}

} // namespace orv
