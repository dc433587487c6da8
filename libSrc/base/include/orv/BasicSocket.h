#pragma once

#include <orv/base_export.h>

#include <orv/XAtomic.h>

#include <QAbstractSocket>
#include <QHostAddress>
#include <QString>

class QTcpSocket;
class QUrl;

namespace orv {

struct HttpHeader;

// The side of every framework socket that works on its Qt socket: connecting with a time-out,
// lines, strings and headers. Every call blocks the calling thread (never the GUI thread).
class ORV_BASE_EXPORT BasicSocket
{
public:
    explicit BasicSocket(QTcpSocket *sock);
    BasicSocket(const BasicSocket &other);
    BasicSocket &operator=(const BasicSocket &other);
    virtual ~BasicSocket();

    virtual bool isSSL() const = 0;
    // Only TLS sockets can do this.
    virtual void connectToHostEncrypted(const QString &host, unsigned short port);

    // A new open socket, owned by the caller, or null. With ssl the peer's certificate is
    // verified and the handshake must end within the time-out too.
    static BasicSocket *connectToHost(const QString &host, unsigned short port, bool ssl,
                                      unsigned long long timeoutMs);
    // http without a port takes 80, https 443 with TLS.
    static BasicSocket *connectToHost(const QUrl &url, unsigned long long timeoutMs);

    void connectToTheHost(const QHostAddress &address, unsigned short port);
    bool waitForConnected(int ms);
    // Both wait for new data to read.
    bool canRead(int ms);
    bool flushRead(int ms);
    // Wait until the buffered bytes are written; flushWrite is false at once when not open.
    bool canWrite(int ms);
    bool flushWrite(int ms);
    // With ms >= 1 an open socket first writes what is pending, up to ms.
    void close(int ms);

    // One line of what has arrived, at most maxLen - 1 bytes, without waiting; its line end is
    // removed and a NUL cuts it.
    QString receiveString(int maxLen);
    bool sendString(const QString &s);
    bool sendStringCRLF(const QString &s);
    bool sendHttpHeader(const HttpHeader *h);

    bool isOpen() const;
    QAbstractSocket::SocketState state() const;
    QString errorString() const;
    QHostAddress localAddress() const;
    QHostAddress peerAddress() const;
    QString ipLocal() const;
    QString ipPeer() const;
    QTcpSocket *getSocket();

    // s, its Qt socket and the connection are there.
    static bool valid(BasicSocket *s);

    static XAtomic<bool> atomicFlagDebug;

protected:
    QTcpSocket *checkedSocket() const;
    bool sendBytes(const QByteArray &bytes, const char *writeFailed);

    QTcpSocket *sock;

public:
    // When set, every successful send waits until its bytes are written.
    XAtomic<bool> atomicFlagFlush;
};

// The text of an address; an IPv4 address mapped into IPv6 gives its IPv4 form.
ORV_BASE_EXPORT QString getIPFromHost(const QHostAddress &address);

} // namespace orv
