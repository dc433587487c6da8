#pragma once

#include <orv/base_export.h>

#include <orv/Socket.h>

#include <netinet/in.h>

namespace orv {

// A connected socket of the platform. It owns its handle (-1: none) and closes it when it goes.
struct ORV_BASE_EXPORT WinSocket : public Socket
{
    explicit WinSocket(int handle);
    WinSocket(const WinSocket &) = delete;
    WinSocket &operator=(const WinSocket &) = delete;

    // One receive; -1 when nothing came (lastReceiveEnd tells why).
    int receive(void *buf, int len, int flags) override;
    ~WinSocket() override;
    // Receives once into the block; on success the block is cut to the bytes received.
    bool receiveMemBlock(XMem &mem, int timeoutMs) override;
    // Sends the whole block.
    bool sendMemBlock(XMem &mem, int timeoutMs) override;
    XByteArray read(unsigned int count, int timeoutMs) override;
    XByteArray readAll(int timeoutMs) override;
    bool writeAll(const XByteArray &bytes, int timeoutMs) override;
    // One send, never raising a signal when the peer has gone.
    int send(const void *buf, int len, int flags) override;
    // 0 waits without limit.
    void setTimeoutOption(unsigned int sec, unsigned int ms, bool receive) override;
    bool isValid() const override { return sock >= 0; }
    int close() override;
    bool setNonblocking() override;

    int sock;
};

// A listening socket of the platform for IPv4.
struct ORV_BASE_EXPORT WinServerSocket : public ServerSocket
{
    WinServerSocket();
    WinServerSocket(const WinServerSocket &) = delete;
    WinServerSocket &operator=(const WinServerSocket &) = delete;
    ~WinServerSocket() override;

    // The accept wait.
    void setTimeoutOption(unsigned int sec, unsigned int ms, bool receive) override;
    int close() override;
    bool setNonblocking() override;
    // Waits up to acceptTimeoutMs; timedOut (when not null) tells whether the wait ran out.
    Socket *accept(bool *timedOut) override;
    // After a successful bind, address holds the port really bound (also for port 0).
    bool bind(unsigned short port, const QString &host) override;
    bool listen(int connections) override;

    sockaddr_in address;
    int listenSock = -1;
    unsigned long long acceptTimeoutMs = 1000;
};

} // namespace orv
