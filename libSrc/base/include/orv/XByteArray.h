#pragma once

#include <orv/base_export.h>

#include <orv/AbstractMemory.h>

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace orv {

// A QByteArray that speaks the memory interface, with checked compression (a digest of the
// compressed bytes in front of them), big-endian integers and file loading and saving.
class ORV_BASE_EXPORT XByteArray : public QByteArray, public AbstractMemory
{
public:
    XByteArray() = default;
    XByteArray(const QByteArray &bytes);
    XByteArray(int count, char byte);
    XByteArray(const char *data, int count);
    XByteArray(const XByteArray &other) = default;
    XByteArray(XByteArray &&other) noexcept;
    XByteArray &operator=(const XByteArray &other);
    XByteArray &operator=(XByteArray &&other) noexcept;
    XByteArray &operator=(const QByteArray &bytes);
    XByteArray &operator=(QByteArray &&bytes) noexcept;
    ~XByteArray() override;

    const char *mem() const override;
    char *mem() override;
    unsigned long long length() const override;
    XByteArray createByteArray() const override;

    using AbstractMemory::fill;
    using AbstractMemory::toStdString;

    // 16-byte digest of the compressed part, then qCompress output.
    static XByteArray compress(const XByteArray &input);
    // The original bytes, or an empty array when the digest does not match.
    static XByteArray unCompress(const XByteArray &input);
    // Refers to the bytes without copying; they must outlive the array and its unchanged copies.
    static XByteArray fromMem(const char *data, unsigned long long count);
    static XByteArray fromStringLines(const std::vector<QString> &lines, bool withCR);
    static XByteArray from_QString_UTF8(const QString &text);
    static XByteArray load(const QString &path);

    void setMemory(const void *data, unsigned long long count);
    bool empty() const { return size() < 1; }
    explicit operator bool() const { return size() >= 1 && isOK(); }
    operator const char *() const { return constData(); }

    void erase(int position, int count) { remove(position, count); }
    XByteArray &operator+=(const std::string &text);
    XByteArray &operator+=(const QString &text);
    void appendStdString(const std::string &text);

    void writeUInt8(unsigned char value);
    void writeUInt16(unsigned short value);
    void writeUInt32(unsigned int value);
    void writePadByte();
    void writePadBytes(unsigned int count);
    void writeQStringUTF8(const QString &text, bool lineFeed);
    // Big-endian values from the first bytes; 0 (with a log line) when the array is too short.
    unsigned short readUInt16();
    unsigned int readUInt32();

    // The bytes before the first zero byte.
    QString toQString() const;
    std::string toStdString() const;
    unsigned long long find(const QString &needle) const;
    unsigned long long rfind(const QString &needle) const;
    unsigned long long find_first_not_of(const QString &set) const;
    std::string substr(int start, int count) const;
    std::vector<XByteArray> splitX(const QString &delimiters) const;
    QString md5String() const;

    bool loadFromFile(const QString &path, unsigned long long maxCount);
    bool saveToFile(const QString &path, unsigned long long count);

    bool operator==(const XByteArray &other) const;
    bool operator!=(const XByteArray &other) const { return !(*this == other); }
};

} // namespace orv
