/*
 * Wraps name lookup, waiting and descriptor flags for sockets. Each function stands alone and
 * keeps no state between calls; failures come back as return values, with a readable text from the
 * lookup.
 */
#include "SocketCalls.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orv::os {

bool resolveIPv4(const QString &host, sockaddr_in &out, QString &error)
{
    const QByteArray name = host.toLatin1();
    // The resolver takes a C string, so a NUL inside would cut the name short and look up another
    // host.
    if (name.isEmpty() || name.contains('\0')) {
        error = QStringLiteral("no host name");
        return false;
    }
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    // IPv4 results only, which is what makes the copy into a sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int rc = ::getaddrinfo(name.constData(), nullptr, &hints, &found);
    if (rc != 0 || !found) {
        error = QString::fromLocal8Bit(rc == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(rc));
        if (found)
            ::freeaddrinfo(found);
        return false;
    }
    std::memcpy(&out, found->ai_addr, sizeof out);
    ::freeaddrinfo(found);
    return true;
}

int pollOne(int fd, short events, int timeoutMs, short &revents)
{
    // A fixed deadline keeps signals from stretching the wait: with 5000 ms and a signal after
    // 2000, the next poll gets 3000. A negative timeout never expires.
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        pollfd p {fd, events, 0};
        const qint64 left = deadline.remainingTime();
        const int r = ::poll(&p, 1, left > INT_MAX ? INT_MAX : int(left));
        if (r < 0 && errno == EINTR)
            continue;
        revents = p.revents;
        return r;
    }
}

bool setBlocking(int fd, bool blocking)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1)
        return false;
    const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return wanted == flags || ::fcntl(fd, F_SETFL, wanted) != -1;
}

void closeDescriptor(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

void startSockets()
{
    static std::once_flag once;
    std::call_once(once, [] {});
}

} // namespace orv::os
