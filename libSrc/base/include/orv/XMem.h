#pragma once

#include <orv/base_export.h>

#include <orv/AbstractMemory.h>

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace orv {

struct XRamInfo;

// An owned, growable block of bytes with a serial number. Shrinking keeps the reserved storage,
// so a block reused for the same size does not allocate again. Texts are stored with their
// terminating zero; string arrays as a count and length-prefixed UTF-8 strings (64-bit numbers
// in native order).
class ORV_BASE_EXPORT XMem : public AbstractMemory
{
public:
    XMem();
    // count bytes, each the low 8 bits of fill, or zero when fill is negative.
    XMem(unsigned long long count, int fill);
    XMem(const std::string &text);
    XMem(const char *text);
    XMem(const QString &text);
    XMem(const QByteArray &bytes);
    XMem(const XMem &other);
    XMem(XMem &&other) noexcept;
    XMem &operator=(const XMem &other);
    XMem &operator=(XMem &&other) noexcept;
    XMem &operator=(const std::string &text);
    XMem &operator=(const char *text);
    XMem &operator=(const QString &text);
    XMem &operator=(const QByteArray &bytes);
    ~XMem() override;

    const char *mem() const override;
    char *mem() override;
    unsigned long long length() const override;
    XByteArray createByteArray() const override;
    // Resizes to count, then copies.
    bool setMem(const void *source, unsigned long long count) override;
    QString toString(unsigned long long first, unsigned long long last, bool ascii, bool hex,
                     bool md5) const override;

    using AbstractMemory::setString;
    virtual void setString(const char *text);
    virtual void set_raw_data(const QByteArray &bytes);
    virtual void set_raw_data(const void *source, unsigned long long count);
    virtual void append_raw_data(const QByteArray &bytes);
    virtual void append_raw_data(const void *source, unsigned long long count);
    virtual void clear();
    virtual bool loadFromFile(const QString &path, unsigned long long maxCount);

    XMem copy() const;

    unsigned long long size() const { return used; }
    bool isEmpty() const { return used == 0; }
    explicit operator bool() const { return used != 0 && isOK(); }
    // Without this the interface's non-const conversion to a pointer would win for
    // non-const blocks.
    explicit operator bool() { return used != 0 && isOK(); }
    unsigned int getCounterMemBlock() const { return counterMemBlock; }

    // Added bytes are zero; a fill other than -1 then sets every byte.
    void reAlloc(unsigned long long count, int fill);
    void setString(const std::string &text);
    void setString(const QString &text);
    QString get_string() const;
    unsigned long long stringLen() const;
    void append_string(const QString &text);
    void set_string_array(const std::vector<QString> &strings);
    // Reads no byte past the block: a damaged array gives the strings read up to the damage.
    std::vector<QString> get_string_array() const;
    bool charAtPos(char &c, unsigned long long position);
    bool setCharAtPos(char c, unsigned long long position);
    XRamInfo createRamInfo() const;

    bool loadFromFileAsString(const QString &path);
    bool loadMem(const QString &path);
    // Both saves keep the previous file when they fail.
    bool saveMem(const QString &path);
    bool saveToFile(const QString &path, unsigned long long count);

protected:
    void _assign(const XMem &other);
    bool loadWithQFile(const QString &path, unsigned long long maxCount, const char *caller);

private:
    static unsigned int nextSerial();
    // Makes room for count bytes, keeping the first min(count, used); false when out of memory.
    bool reserveFor(unsigned long long count);
    void copyBytesFrom(const XMem &other);

    char *block = nullptr;
    unsigned long long used = 0;
    unsigned long long reserved = 0;
    unsigned int counterMemBlock;
};

} // namespace orv
