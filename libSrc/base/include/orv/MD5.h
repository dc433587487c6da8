#pragma once

#include <orv/base_export.h>

#include <QByteArray>
#include <QString>

namespace orv {

// MD5 message digest (RFC 1321) with an incremental interface and one-call helpers.
class ORV_BASE_EXPORT MD5
{
public:
    MD5();
    // Digest of the text's UTF-8 bytes.
    explicit MD5(const QString &text);
    MD5(const unsigned char *buffer, unsigned length);
    MD5(const void *buffer, unsigned length);
    // A finalized object holding the 16 bytes at digest (to compare with a stored digest).
    explicit MD5(const unsigned char *digest);

    void update(const unsigned char *input, unsigned length);
    void update(const char *input, unsigned length);
    void update(char c);
    void updateString(const char *text);
    // Latin-1 bytes of the text (unlike the QString constructor, which hashes UTF-8).
    void updateString(const QString &text);
    void updateFile(const char *path);
    MD5 &finalize();
    void setInvalid();

    const unsigned char *getDigest() const { return digest; }
    QString hexdigest(bool upperCase = true, bool separated = false) const;
    QByteArray hexDigest(bool separated = false) const;
    QString toString() const;
    bool isValid() const;
    explicit operator bool() const { return isValid(); }
    bool isSame(const MD5 &other) const;
    bool operator==(const MD5 &other) const { return isSame(other); }
    bool operator!=(const MD5 &other) const;
    bool isFinalized() const { return finalized; }

    static QString md5FromString(const QString &text);
    static QString md5FromBuffer(const unsigned char *pBuffer, unsigned length);
    static MD5 md5_from_Buffer(const unsigned char *pBuffer, unsigned length);
    static QByteArray md5_16(const QByteArray &bytes);
    static QByteArray md5FromQByteArray(const QByteArray &bytes, bool flag = true);
    static QString md5FromFile(const QString &path);
    static QString md5FromFile(const char *pFile);
    static void addMD5FromFile(const char *path, MD5 &md5);
    static QString bytes16AsHex(const char *digest);

private:
    void init();
    void transform(const unsigned char *block);

    bool finalized;
    unsigned char buffer[64];
    quint32 count[2];
    quint32 state[4];
    unsigned char digest[16];
};

} // namespace orv
