#pragma once

#include <orv/base_export.h>

#include <orv/MD5.h>

#include <QIODevice>
#include <QString>

namespace orv {

class XTree;
class XTypeSupporter;

// The summary of a measured write: byte count, digest (valid only when the bytes were digested)
// and the time the write took.
struct ORV_BASE_EXPORT XRamInfo
{
    MD5 md5;
    unsigned long long size = 0;
    unsigned long long microseconds = 0;

    XRamInfo() = default;

    // The size (and digest) of the tree's whole binary stream.
    static XRamInfo ramInfoFromTree(const XTree &tree, const XTypeSupporter &types,
                                    bool withDigest);
    static XRamInfo ramInfoFromRawMemory(const void *p, unsigned long long count);

    QString toString(bool withTime) const;
    bool operator==(const XRamInfo &other) const;
    bool operator!=(const XRamInfo &other) const { return !(*this == other); }
    explicit operator bool() const { return size > 0; }
};

// A device that accepts every write, keeps nothing and counts the bytes, optionally digesting
// them: it tells how large a stream will be before it is written for real.
class ORV_BASE_EXPORT XNullDevice : public QIODevice
{
public:
    explicit XNullDevice(bool withDigest = true);
    ~XNullDevice() override;

    qint64 size() const override;
    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;

    void finalizeWriting();
    XRamInfo ramInfo() const;
    QString toString() const;

protected:
    // Nothing can be read back: -1.
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    MD5 md5;
    unsigned long long byteCount = 0;
    unsigned long long time = 0;
    bool withDigest;
    bool finalized = false;
};

} // namespace orv
