/*
 * Listens on an IPv4 address and hands out each accepted connection as a WinSocket. The calls go
 * in the order bind, listen, accept: bind creates the descriptor the other two need, and without
 * one they log an error and fail. accept waits with a poll for at most the configured time and
 * only then takes the connection. A negative listenSock means there is no open socket.
 */
#include <orv/WinSocket.h>

#include <orv/Logger.h>
#include <orv/OrvTime.h>

#include "SocketCalls.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orv {

WinServerSocket::WinServerSocket()
{
    std::memset(&address, 0, sizeof address);
}

WinServerSocket::~WinServerSocket()
{
    if (listenSock >= 0)
        ::close(listenSock);
}

void WinServerSocket::setTimeoutOption(unsigned int sec, unsigned int ms, bool)
{
    Logger::logFormatted<DEBUG>("WinServerSocket::setTimeoutOption, sec:$", sec);
    // Widened before multiplying, since 5000000 seconds give 5000000000 ms, more than 32 bits
    // hold. 2 seconds and 500 ms give 2500.
    acceptTimeoutMs = (unsigned long long)sec * 1000ULL + ms;
}

int WinServerSocket::close()
{
    if (listenSock < 0)
        return -1;
    const int r = ::close(listenSock);
    // Forgetting the number keeps a second close or the destructor from closing an unrelated file
    // that was given the same descriptor since.
    listenSock = -1;
    return r;
}

bool WinServerSocket::setNonblocking()
{
    Logger::logFormatted<DEBUG>("WinServerSocket::setNonblocking");
    if (listenSock < 0 || !os::setBlocking(listenSock, true)) {
        Logger::logFormatted<ERROR>("WinServerSocket::setNonblocking - problems");
        return false;
    }
    Logger::logFormatted<DEBUG>("WinServerSocket::~setNonblocking - OK");
    return true;
}

bool WinServerSocket::bind(unsigned short p, const QString &host)
{
    // Binding again drops the earlier listener first, so that one is gone even when the new bind
    // fails.
    close();
    // Without a host only programs on this machine can connect.
    const QString name = host.isEmpty() ? QStringLiteral("127.0.0.1") : host;
    sockaddr_in where;
    QString error;
    if (!os::resolveIPv4(name, where, error)) {
        Logger::logFormatted<ERROR>("WinServerSocket::bind, cannot resolve '$', $", name, error);
        return false;
    }
    where.sin_port = htons(p);
    listenSock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (listenSock < 0) {
        Logger::printToCout(QStringLiteral("Bind failed with error code : %1").arg(errno));
        return false;
    }
    // A restarted server may take its port again while old connections linger.
    const int on = 1;
    ::setsockopt(listenSock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(listenSock, reinterpret_cast<const sockaddr *>(&where), sizeof where) != 0) {
        Logger::printToCout(QStringLiteral("Bind failed with error code : %1").arg(errno));
        close();
        return false;
    }
    // Asks the system for the address really bound: with port 0 it picks a free port, which the
    // requested address does not show.
    socklen_t len = sizeof address;
    if (::getsockname(listenSock, reinterpret_cast<sockaddr *>(&address), &len) != 0)
        address = where;
    return true;
}

bool WinServerSocket::listen(int connections)
{
    if (listenSock < 0 || ::listen(listenSock, connections) != 0) {
        Logger::logFormatted<ERROR>("WinServerSocket::listen == -1, connections:$", connections);
        return false;
    }
    Logger::logFormatted<TEST>("WinServerSocket::listen, OK");
    return true;
}

Socket *WinServerSocket::accept(bool *timedOut)
{
    Logger::logFormatted<DEBUG>("WinServerSocket::accept");
    // Timeouts and errors both return null; this flag tells them apart, so it is cleared before
    // the first return.
    if (timedOut)
        *timedOut = false;
    if (listenSock < 0) {
        Logger::logFormatted<ERROR>(
            "WinServerSocket::accept,A,  select function returned with error $", EBADF);
        return nullptr;
    }
    short revents = 0;
    // The wait is an int, so longer timeouts are capped at INT_MAX ms, about 24 days, instead of
    // turning negative in the conversion.
    const int wait = int(std::min<unsigned long long>(acceptTimeoutMs, INT_MAX));
    const int r = os::pollOne(listenSock, POLLIN, wait, revents);
    // A poll that succeeds without POLLIN leaves no errno of its own, hence the fixed EBADF in the
    // log.
    if (r < 0 || (r > 0 && !(revents & POLLIN))) {
        Logger::logFormatted<ERROR>(
            "WinServerSocket::accept,A,  select function returned with error $",
            r < 0 ? errno : EBADF);
        return nullptr;
    }
    if (r == 0) {
        Logger::logFormatted<ERROR>("WinServerSocket::accept, timeout $ ms reached",
                                    acceptTimeoutMs);
        if (timedOut)
            *timedOut = true;
        return nullptr;
    }
    sockaddr_in peer;
    socklen_t len = sizeof peer;
    int fd;
    // A signal can interrupt the call before a connection is taken, so it is tried again. The
    // close-on-exec flag is requested here because accepted sockets do not inherit it from the
    // listener.
    do {
        fd = ::accept4(listenSock, reinterpret_cast<sockaddr *>(&peer), &len, SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        Logger::logFormatted<DEBUG>("WinServerSocket::accept - invalid");
        return nullptr;
    }
    // The new object owns the descriptor and closes it when destroyed; the caller receives the
    // object.
    auto *s = new WinSocket(fd);
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text))
        s->setIP(text);
    s->setPort(port);
    s->setTimeoutMilliSeconds(defaultReceiveTimeoutMs, true);
    Logger::logFormatted<DEBUG>("WinServerSocket::~accept");
    return s;
}

} // namespace orv
