#pragma once

#include <orv/base_export.h>

#include <orv/MD5.h>
#include <orv/XError.h>

#include <QString>

#include <atomic>
#include <string>

class QBuffer;

namespace orv {

class XByteArray;

// One contiguous run of bytes, whatever owns it. A kind supplies its first byte, its length and
// a copy as a byte array; everything else here works through those. The order of the virtual
// operations is shared with kinds in other libraries: keep it.
class ORV_BASE_EXPORT AbstractMemory : public XError
{
public:
    AbstractMemory() = default;
    AbstractMemory(const AbstractMemory &other) = default;
    AbstractMemory &operator=(const AbstractMemory &other) = default;
    virtual ~AbstractMemory();

    virtual const char *mem() const = 0;
    virtual char *mem() = 0;
    virtual unsigned long long length() const = 0;
    virtual XByteArray createByteArray() const = 0;

    // Copies into the existing bytes; never resizes (a block kind may do so in its override).
    virtual bool setMem(const void *source, unsigned long long count);
    virtual bool setString(const char *text, bool withTerminator);
    virtual bool setQString(const QString &text);
    virtual void fill(char value);
    virtual void fillPattern(const QString &pattern);
    // The byte sign-extended; -1 without memory, 0 when empty or out of range.
    virtual int charAt(unsigned int position) const;
    virtual MD5 createMD5() const;
    virtual void show(unsigned int indent) const;
    virtual QString toString(unsigned long long first, unsigned long long last, bool ascii,
                             bool hex, bool md5) const;
    virtual std::string toStdString(unsigned long long first, unsigned long long last, bool ascii,
                                    bool hex, bool md5) const;
    // A heap copy of the bytes that the caller frees with delete[]; null when there is none.
    virtual const char *memCopy() const;
    virtual char *memCopy();
    virtual bool writeToQBuffer(QBuffer &buffer) const;

    bool hasSameContents(const AbstractMemory &other) const;
    QString toString_ASC_Hex_MD5(unsigned long long first, unsigned long long last) const;
    QString toString_Hex_MD5(unsigned long long first, unsigned long long last) const;
    QString toString_MD5() const;

    operator const char *() { return mem(); }

    static bool isDebug() { return atomicFlagDebug.load(); }
    static void setDebug(bool on) { atomicFlagDebug.store(on); }

    // Trace lines of the memory kinds are written while this is on.
    static std::atomic<bool> atomicFlagDebug;

protected:
    // The dump text of the bytes, shared by the kinds that print without the error prefix.
    QString dumpText(const char *bytes, unsigned long long count, unsigned long long first,
                     unsigned long long last, bool ascii, bool hex, bool md5) const;
    // Digest of any run of bytes, fed in pieces the digest can count.
    static MD5 digestOf(const char *bytes, unsigned long long count);
    static void fillPatternOver(char *bytes, unsigned long long count, const QString &pattern);
};

} // namespace orv

#include <orv/XByteArray.h>
