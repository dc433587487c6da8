/*
 * Creates the client and server sockets of the library. For a client the host is resolved, then a
 * TCP connect is started without blocking, so that the wait for its outcome can be bounded. The
 * descriptor is set back to blocking before that wait, and a WinSocket takes it over once the
 * connection stands. Each failure on the way is logged and gives a null pointer.
 */
#include <orv/WinSocket.h>

#include <orv/Logger.h>

#include "SocketCalls.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr int connectWaitMs = 2000;

// The outcome of a connection started without blocking; 0 when it stands.
int connectOutcome(int fd, bool started)
{
    // Relies on errno still holding the error of connect; ECONNREFUSED stands in for a zero, so a
    // failed start never reads as success.
    if (!started)
        return errno ? errno : ECONNREFUSED;
    short revents = 0;
    const int r = os::pollOne(fd, POLLOUT, connectWaitMs, revents);
    if (r == 0)
        return ETIMEDOUT;
    if (r < 0)
        return errno;
    // A refused connection is writable too: its error tells.
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
        return errno;
    return err;
}

} // namespace

Socket *Socket::createSocket(const QString &host, int port)
{
    os::startSockets();
    sockaddr_in where;
    QString error;
    if (!os::resolveIPv4(host, where, error)) {
        Logger::logFormatted<ERROR>("Socket::createSocket, host_info == NULL, $", error);
        Logger::logFormatted<ERROR>("Socket::createSocket, $:$", host, port);
        return nullptr;
    }
    // Checked before the cast to 16 bits, which would turn 65537 into port 1.
    if (port < 1 || port > 65535) {
        Logger::logFormatted<ERROR>("Socket::createSocket, $:$", host, port);
        return nullptr;
    }
    where.sin_port = htons(static_cast<unsigned short>(port));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        Logger::logFormatted<ERROR>("Socket::createSocket, $:$ FD_ISSET failed", host, port);
        return nullptr;
    }
    if (!os::setBlocking(fd, false))
        Logger::logFormatted<ERROR>("ioctlsocket failed with error: $", errno);
    errno = 0;
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr *>(&where), sizeof where);
    // After EINTR the connection goes on being set up in the background, just as after
    // EINPROGRESS, so both are waited for.
    const bool started = rc == 0 || errno == EINPROGRESS || errno == EINTR;
    // Kept because the calls before connectOutcome may overwrite errno.
    const int startError = errno;
    if (!os::setBlocking(fd, true))
        Logger::logFormatted<ERROR>("Socket::createSocket, $:$ ioctlsocket failed with error: $",
                                    host, port, errno);
    errno = startError;
    if (connectOutcome(fd, started) != 0) {
        Logger::logFormatted<ERROR>("Socket::createSocket, $:$ FD_ISSET failed", host, port);
        ::close(fd);
        return nullptr;
    }
    auto *s = new WinSocket(fd);
    s->setTimeoutMilliSeconds(defaultReceiveTimeoutMs, true);
    return s;
}

ServerSocket *Socket::createServerSocket()
{
    os::startSockets();
    return new WinServerSocket;
}

} // namespace orv
