#include "tools/io/xsock/RsaKeyMatch_p.h"

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>

namespace orv::detail {

namespace {

enum : unsigned char { tagInteger = 0x02, tagBitString = 0x03, tagOctets = 0x04, tagSeq = 0x30 };

// A window on DER bytes, read element by element; every length is checked against the window.
struct Der
{
    const unsigned char *p;
    const unsigned char *end;

    bool next(unsigned char &tag, Der &content)
    {
        if (end - p < 2)
            return false;
        tag = *p++;
        unsigned long long len = *p++;
        if (len & 0x80) {
            int n = int(len & 0x7F);
            if (n == 0 || n > 4)
                return false;
            len = 0;
            while (n-- > 0) {
                if (p >= end)
                    return false;
                len = (len << 8) | *p++;
            }
        }
        if (len > (unsigned long long)(end - p))
            return false;
        content = {p, p + len};
        p += len;
        return true;
    }

    QByteArray number() const
    {
        const unsigned char *q = p;
        while (q < end && *q == 0)
            ++q;
        return QByteArray(reinterpret_cast<const char *>(q), int(end - q));
    }
};

// Modulus and public exponent from an RSA key in PKCS#1 (private or public), PKCS#8 or
// SubjectPublicKeyInfo form.
bool rsaNumbers(Der der, QByteArray &modulus, QByteArray &exponent, int depth = 0)
{
    unsigned char tag = 0;
    Der seq {}, a {}, b {}, c {};
    if (depth > 2 || !der.next(tag, seq) || tag != tagSeq || !seq.next(tag, a))
        return false;
    if (tag == tagSeq) { // SubjectPublicKeyInfo: algorithm, then the key as a bit string
        if (!seq.next(tag, b) || tag != tagBitString || b.p == b.end || *b.p != 0)
            return false;
        return rsaNumbers({b.p + 1, b.end}, modulus, exponent, depth + 1);
    }
    if (tag != tagInteger || !seq.next(tag, b))
        return false;
    if (tag == tagSeq) { // PKCS#8: version, algorithm, then the key as octets
        if (!seq.next(tag, c) || tag != tagOctets)
            return false;
        return rsaNumbers(c, modulus, exponent, depth + 1);
    }
    if (tag != tagInteger)
        return false;
    if (seq.next(tag, c)) { // private: version, modulus, exponent, ...
        if (tag != tagInteger)
            return false;
        modulus = b.number();
        exponent = c.number();
    } else { // public: modulus, exponent
        modulus = a.number();
        exponent = b.number();
    }
    return !modulus.isEmpty() && !exponent.isEmpty();
}

bool rsaNumbers(const QByteArray &der, QByteArray &modulus, QByteArray &exponent)
{
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    return rsaNumbers(Der {p, p + der.size()}, modulus, exponent);
}

} // namespace

bool rsaKeyMatchesCertificate(const QSslKey &privateKey, const QSslCertificate &certificate)
{
    const QSslKey publicKey = certificate.publicKey();
    if (privateKey.isNull() || publicKey.isNull() || privateKey.algorithm() != QSsl::Rsa
        || publicKey.algorithm() != QSsl::Rsa)
        return false;
    QByteArray n1, e1, n2, e2;
    return rsaNumbers(privateKey.toDer(), n1, e1) && rsaNumbers(publicKey.toDer(), n2, e2)
        && n1 == n2 && e1 == e2;
}

} // namespace orv::detail
