#pragma once

// Whether a private RSA key belongs to a certificate: both carry the same modulus and public
// exponent. Qt offers no such test, so the numbers are read from the keys' DER forms.

class QSslCertificate;
class QSslKey;

namespace orv::detail {

bool rsaKeyMatchesCertificate(const QSslKey &privateKey, const QSslCertificate &certificate);

} // namespace orv::detail
