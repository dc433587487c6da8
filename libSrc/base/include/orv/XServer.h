#pragma once

#include <orv/base_export.h>

#include <QHostAddress>
#include <QSslConfiguration>
#include <QTcpServer>

namespace orv {

class BasicSocket;

// A TCP server that hands out accepted connections as framework sockets, with TLS when
// sslConfiguration is set. It has no meta-object of its own.
class ORV_BASE_EXPORT XServer : public QTcpServer
{
public:
    XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;
    ~XServer() override;

    // Listens on the given address, the loopback address unless another is asked for.
    bool listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);

    // The next connection within ms, moved to the calling thread and owned by the caller; null
    // when none came.
    BasicSocket *pollForNextSocket(int ms);

    // The certificate and RSA key (PEM, without pass phrase) of a TLS server; false, leaving the
    // configuration as it was, when either does not load or they do not belong together.
    static bool setupSSLConfig(QSslConfiguration &config, const QString &certFile,
                               const QString &keyFile);

    // Not owned; kept alive by the caller while the server runs.
    QSslConfiguration *sslConfiguration = nullptr;

protected:
    void incomingConnection(qintptr descriptor) override;
};

} // namespace orv
