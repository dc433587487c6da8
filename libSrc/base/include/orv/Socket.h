#pragma once

#include <orv/base_export.h>

#include <orv/AbstractReceiver.h>
#include <orv/XByteArray.h>
#include <orv/XError.h>

#include <QString>

#include <cstddef>

class QUrl;

namespace orv {

class XMem;
struct ServerSocket;

// A text read from a socket with the state of the read: time-out (110), truncated (150) or
// end of data (160).
struct ORV_BASE_EXPORT SockString : public XError
{
    bool isEmpty() const { return str.isEmpty(); }
    int len() const { return str.length(); }
    // The state is OK and the text holds s (case-sensitive).
    bool contains(const QString &s) const { return isOK() && str.contains(s); }
    operator const QString &() const { return str; }

    QString str;
};

// How the last receive of a socket ended, so that readers tell a time-out from the peer's close.
enum class ReceiveEnd { Data, TimedOut, Closed, Failed };

// A stream socket of the platform: lines, headers, bytes and memory blocks on top of two
// primitives, receive and send. Connected sockets start with a receive time-out of 10 s.
struct ORV_BASE_EXPORT Socket : public AbstractReceiver
{
    Socket();
    Socket(const Socket &other);
    Socket &operator=(const Socket &other);

    int receive(void *buf, int len, int flags) override;
    int closeReceiver() override;
    ~Socket() override;

    virtual bool receiveMemBlock(XMem &mem, int timeoutMs) = 0;
    virtual bool sendMemBlock(XMem &mem, int timeoutMs) = 0;
    // One line without CR and LF, at most 4000 bytes, decoded as UTF-8; its length, or -1 with
    // timedOut telling a time-out before the first byte. The last two arguments have no effect.
    virtual int receiveString(QString &line, bool &timedOut, size_t maxLen, bool);
    // A header of at most 49 lines; empty when the read fails.
    virtual QString readHttpHeader();
    virtual SockString readSockString();
    // A header with the state of its last read; the text read so far also after an error.
    virtual SockString readSockHttpHeader();
    virtual XByteArray read(unsigned int count, int timeoutMs) = 0;
    virtual XByteArray readAll(int timeoutMs) = 0;
    virtual bool writeAll(const XByteArray &bytes, int timeoutMs) = 0;
    virtual int send(const void *buf, int len, int flags);
    virtual bool sendByte(unsigned int b);
    // The next byte as 0 to 255, or -1; waits up to timeoutMs (0 or -1: without limit).
    virtual int readByte(int timeoutMs);
    virtual void setTimeoutOption(unsigned int sec, unsigned int ms, bool receive);
    virtual bool isValid() const;
    virtual int close() = 0;
    // Puts the socket into blocking mode; false when that fails.
    virtual bool setNonblocking();
    virtual QString toString() const;

    QString getIP() const { return ip; }
    void setIP(const char *text);
    int getPort() const { return port; }
    void setPort(int p) { port = p; }
    // The Latin-1 bytes of s in one send; its result. The second argument has no effect.
    int sendString(const QString &s, int = 0);
    void setTimeoutMilliSeconds(unsigned int ms, bool receive);

    ReceiveEnd lastReceiveEnd() const { return receiveEnd; }
    // The receive time-out last set in ms (0: without limit); -1 while unknown.
    int receiveTimeout() const { return receiveTimeoutMs; }

    // A connected socket, owned by the caller, or null; waits at most 2 s for the connection.
    static Socket *createSocket(const QString &host, int port);
    // http without a port takes 80, https 443 (without TLS: this layer has none).
    static Socket *createSocket(const QUrl &url);
    static ServerSocket *createServerSocket();

    // The receive time-out of new connected sockets.
    static constexpr unsigned int defaultReceiveTimeoutMs = 10000;

    QString ip;
    int port = 0;

protected:
    ReceiveEnd receiveEnd = ReceiveEnd::Data;
    int receiveTimeoutMs = -1;
};

// A listening socket: bind, listen, then accept connections.
struct ORV_BASE_EXPORT ServerSocket : public Socket
{
    bool receiveMemBlock(XMem &mem, int timeoutMs) override;
    bool sendMemBlock(XMem &mem, int timeoutMs) override;
    XByteArray read(unsigned int count, int timeoutMs) override;
    XByteArray readAll(int timeoutMs) override;
    bool writeAll(const XByteArray &bytes, int timeoutMs) override;

    // A new connected socket, owned by the caller, or null.
    virtual Socket *accept(bool *timedOut) = 0;
    // The host's address; 127.0.0.1 when host is empty.
    virtual bool bind(unsigned short port, const QString &host) = 0;
    virtual bool listen(int connections) = 0;
};

} // namespace orv
