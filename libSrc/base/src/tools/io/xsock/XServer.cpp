/*
 * Accepts TCP connections and hands them out as plain or SSL sockets, depending on whether
 * sslConfiguration is set. Qt calls incomingConnection with the accepted descriptor; the method
 * wraps it in a socket, detaches that from its thread and queues it. A consumer then takes it with
 * pollForNextSocket, which binds it to the calling thread. setupSSLConfig stands apart: it fills a
 * configuration from a certificate file and a key file.
 */
#include <orv/XServer.h>

#include <orv/Logger.h>
#include <orv/XSocket.h>

#include "srcPosix/SocketCalls.h"
#include "tools/io/xsock/RsaKeyMatch_p.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QThread>

namespace orv {

XServer::XServer()
    : QTcpServer(nullptr)
{
    Logger::logFormatted<DEBUG>("XServer::XServer");
}

XServer::~XServer()
{
    // Listening stops first, so no new connection can join the queue while it is drained.
    QTcpServer::close();
    // Connections nobody took would stay open otherwise.
    while (QTcpSocket *s = nextPendingConnection())
        delete s;
    Logger::logFormatted<DEBUG>("XServer::~XServer");
}

bool XServer::listen(const QHostAddress &address, quint16 port)
{
    return QTcpServer::listen(address, port);
}

void XServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket *qs;
    BasicSocket *b;
    if (sslConfiguration) {
        auto *s = new XSocketSSL;
        s->setSslConfiguration(*sslConfiguration);
        qs = s;
        b = s;
    } else {
        auto *s = new XSocket;
        qs = s;
        b = s;
    }
    if (!qs->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState,
                                 QIODevice::ReadWrite)) {
        Logger::logFormatted<ERROR>("XServer::incomingConnection, descriptor $ refused, '$'",
                                    (long long)descriptor, qs->errorString());
        // After a refusal the descriptor still has to be closed here, apart from the socket
        // object.
        delete qs;
        os::closeDescriptor(int(descriptor));
        return;
    }
    const QString local = b->ipLocal();
    const QString peer = b->ipPeer();
    // The same test chose the socket type above, so the cast holds. This only begins the
    // handshake; the socket is queued without waiting for its end.
    if (sslConfiguration)
        static_cast<XSocketSSL *>(qs)->startServerEncryption();
    // Whichever thread takes the connection pulls it over.
    qs->moveToThread(nullptr);
    Logger::logFormatted<DEBUG>("XServer::incomingConnection, local '$', peer '$', ssl:$", local,
                                peer, sslConfiguration != nullptr);
    addPendingConnection(qs);
}

// Waits up to ms milliseconds, but only when the queue is empty. Returns null if no connection
// turned up.
BasicSocket *XServer::pollForNextSocket(int ms)
{
    if (!hasPendingConnections() && !waitForNewConnection(ms))
        return nullptr;
    QTcpSocket *qs = nextPendingConnection();
    if (!qs)
        return nullptr;
    // Qt lets another thread pull an object over only while it belongs to no thread, which is how
    // incomingConnection left it.
    if (qs->thread() != QThread::currentThread())
        qs->moveToThread(QThread::currentThread());
    return dynamic_cast<BasicSocket *>(qs);
}

// config is written only after both files were read and found to match, so a false return leaves
// it as it was.
bool XServer::setupSSLConfig(QSslConfiguration &config, const QString &certFile,
                             const QString &keyFile)
{
    QFile cf(certFile);
    if (!cf.open(QIODevice::ReadOnly)) {
        Logger::logFormatted<ERROR>("XServer::setupSSLConfig cannot open sslCertFile $", certFile);
        return false;
    }
    const QSslCertificate certificate(&cf, QSsl::Pem);
    cf.close();
    if (certificate.isNull()) {
        Logger::logFormatted<ERROR>("XServer::setupSSLConfig cannot read a certificate from $",
                                    certFile);
        return false;
    }
    QFile kf(keyFile);
    if (!kf.open(QIODevice::ReadOnly)) {
        Logger::logFormatted<ERROR>("XServer::setupSSLConfig cannot open sslKeyFile $", keyFile);
        return false;
    }
    const QSslKey key(&kf, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
    kf.close();
    if (key.isNull()) {
        Logger::logFormatted<ERROR>("XServer::setupSSLConfig cannot read an RSA key from $",
                                    keyFile);
        return false;
    }
    if (!detail::rsaKeyMatchesCertificate(key, certificate)) {
        Logger::logFormatted<ERROR>(
            "XServer::setupSSLConfig, the key of $ does not belong to the certificate of $",
            keyFile, certFile);
        return false;
    }
    config.setLocalCertificate(certificate);
    config.setPrivateKey(key);
    // With VerifyNone the server does not ask clients for a certificate.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    config.setProtocol(QSsl::SecureProtocols);
    return true;
}

} // namespace orv
