#pragma once

#include <orv/base_export.h>

#include <orv/BasicSocket.h>

#include <QSslSocket>
#include <QTcpSocket>

namespace orv {

// A plain TCP socket of the framework. It has no meta-object of its own: cast with dynamic_cast.
// Its Qt base and BasicSocket share names; call them qualified.
class ORV_BASE_EXPORT XSocket : public QTcpSocket, public BasicSocket
{
public:
    XSocket();
    ~XSocket() override;

    bool isSSL() const override { return false; }
};

// A TLS socket of the framework; the peer's certificate is verified as Qt's TLS layer does.
class ORV_BASE_EXPORT XSocketSSL : public QSslSocket, public BasicSocket
{
public:
    XSocketSSL();
    ~XSocketSSL() override;

    bool isSSL() const override { return true; }
    void connectToHostEncrypted(const QString &host, unsigned short port) override;
};

} // namespace orv
