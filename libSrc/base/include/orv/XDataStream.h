#pragma once

#include <orv/XAtomic.h>
#include <orv/XTypeSupporter.h>
#include <orv/base_export.h>

#include <QByteArray>
#include <QDataStream>
#include <QString>

namespace orv {

class XMem;
class XVal;

// The stream of the value tree: a QDataStream at version 17, big-endian, double precision, bound
// to a type registry. Every length and count read from it is checked against the bytes left on
// the device; a damaged stream is marked failed (status() is no longer Ok) and logged once.
class ORV_BASE_EXPORT XDataStream : public QDataStream
{
public:
    static XAtomic<bool> atomicConsiderByteOrder;
    static XAtomic<bool> atomicFlagDebug;
    static constexpr int MAX_SHORT_STRING = 254;
    static constexpr unsigned long long PIECE = 0x100000;
    static constexpr unsigned long long SKIP_PIECE = 0x40000000;
    // Nesting of trees a reader accepts, so damaged data cannot exhaust the stack.
    static constexpr unsigned int MAX_DEPTH = 256;

    explicit XDataStream(const XTypeSupporter &registry = XTypeSupporter::basicTypes());
    XDataStream(const QByteArray &bytes,
                const XTypeSupporter &registry = XTypeSupporter::basicTypes());
    XDataStream(QByteArray *bytes, const QIODevice::OpenMode &mode,
                const XTypeSupporter &registry = XTypeSupporter::basicTypes());
    XDataStream(QIODevice *device, const XTypeSupporter &registry = XTypeSupporter::basicTypes());
    ~XDataStream();

    const XTypeSupporter &registry() const { return types; }

    bool writeVal(const XVal &value);
    bool readVal(XVal &value);

    void write_UTF8_String(const QString &text);
    QString readString();
    void write_short_UTF8_String(const QString &text);
    QString readShortString();
    // Qt's own string form (a 32-bit byte length, then UTF-16 big-endian), length checked.
    QString readQtString();
    void writeCount(unsigned long long count);
    unsigned long long readCount();

    long long writeBigData(const void *data, unsigned long long count);
    long long writeBigData(const XMem &block);
    long long readBigData(void *buffer, unsigned long long count);
    XMem readBigData(unsigned long long count);
    long long skipBigData(unsigned long long count);

    // Bytes left to read on the device.
    unsigned long long bytesLeft() const;
    // True when count items of at least itemSize bytes each can still be read; otherwise the
    // stream is marked failed with a line naming the caller.
    bool canRead(unsigned long long count, unsigned long long itemSize, const char *caller);
    bool isOK() const { return status() == QDataStream::Ok; }
    // Marks the stream failed with one line.
    void fail(const QString &text);

    // Nesting of the tree being read.
    bool enterTree();
    void leaveTree() { --depth; }

protected:
    long long read_void(void *buffer, unsigned long long count);
    long long write_void(const void *data, unsigned long long count);

private:
    int readRawData(char *s, int len);
    int writeRawData(const char *s, int len);
    int skipRawData(int len);
    void applySettings();

    const XTypeSupporter &types;
    unsigned int depth = 0;
};

} // namespace orv
