#pragma once

#include <orv/base_export.h>

#include <orv/AbstractMemory.h>

#include <QIODevice>

#include <atomic>

namespace orv {

class XByteArray;
class XMem;

// A device over memory it does not own (a block, a byte array, a writable mapping), so that
// streams read and write it in place. It never grows the memory and never moves outside it:
// writes past the end and seeks past the size are refused. As a memory, it shows the bytes
// before the current position.
class ORV_BASE_EXPORT XMemoryWrapper : public QIODevice, public AbstractMemory
{
public:
    XMemoryWrapper();
    XMemoryWrapper(XByteArray &array, QIODevice::OpenMode mode);
    XMemoryWrapper(XMem &block, QIODevice::OpenMode mode);
    XMemoryWrapper(void *memory, unsigned long long size, QIODevice::OpenMode mode);
    XMemoryWrapper(XMemoryWrapper &&other);
    XMemoryWrapper &operator=(XMemoryWrapper &&other);
    ~XMemoryWrapper() override;

    bool open(QIODevice::OpenMode mode) override;
    qint64 pos() const override;
    qint64 size() const override;
    bool seek(qint64 position) override;
    bool atEnd() const override;
    bool reset() override;
    qint64 bytesAvailable() const override;

    QString readString();
    void writeString(const QString &text);

    const char *mem() const override;
    char *mem() override;
    unsigned long long length() const override;
    XByteArray createByteArray() const override;
    void fill(char value) override;
    void fillPattern(const QString &pattern) override;
    MD5 createMD5() const override;
    QString toString(unsigned long long first, unsigned long long last, bool ascii, bool hex,
                     bool md5) const override;

    static bool isDebug() { return atomicFlagDebug.load(); }
    static void setDebug(bool on) { atomicFlagDebug.store(on); }
    static std::atomic<bool> atomicFlagDebug;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 count) override;
    unsigned long long restSize() const;

private:
    void openWith(QIODevice::OpenMode mode);
    unsigned long long position() const;

    char *start = nullptr;
    char *current = nullptr;
    unsigned long long wrappedSize = 0;
};

} // namespace orv
