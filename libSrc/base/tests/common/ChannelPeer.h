#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvtest {

// The name the single-instance guard gives one of its system objects for a key.
inline QString hashedName(const QString &key, const QString &suffix)
{
    return QString::fromLatin1(
               QCryptographicHash::hash((key + suffix).toUtf8(), QCryptographicHash::Sha1).toHex())
        + suffix;
}

// Where the single-instance channel of a key listens: named like the guard's claim, in the
// temporary folder, as the local server places its sockets.
inline QString channelPath(const QString &key)
{
    return QDir::tempPath() + QLatin1Char('/') + hashedName(key, QStringLiteral("_channel"));
}

// A client of that channel that sends what no guard sends, and sees when the other end closes.
class ChannelPeer
{
public:
    // Connects, waiting at most ms for room in the listener's queue.
    ChannelPeer(const QString &path, int ms)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un addr {};
        if (size_t(name.size()) >= sizeof addr.sun_path)
            return;
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        const timeval wait {ms / 1000, (ms % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0
            || ::fcntl(fd, F_SETFL, O_NONBLOCK) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~ChannelPeer()
    {
        if (fd >= 0)
            ::close(fd);
    }
    ChannelPeer(const ChannelPeer &) = delete;
    ChannelPeer &operator=(const ChannelPeer &) = delete;

    bool connected() const { return fd >= 0; }
    // True once the other end was seen closing.
    bool closed() const { return gone; }

    // Sends bytes until all are out, the other end closes or ms pass; returns how many went out.
    qint64 send(const QByteArray &bytes, int ms)
    {
        const QDeadlineTimer deadline(ms);
        qint64 sent = 0;
        while (fd >= 0 && !gone && sent < bytes.size() && !deadline.hasExpired()) {
            const ssize_t n =
                ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n > 0)
                sent += n;
            else if (errno == EAGAIN || errno == EINTR)
                waitFor(POLLOUT, deadline);
            else
                gone = true;
        }
        return sent;
    }

    // What arrives until the other end closes or ms pass; 0 ms only takes what is there.
    QByteArray receive(int ms)
    {
        const QDeadlineTimer deadline(ms);
        QByteArray got;
        while (fd >= 0 && !gone) {
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0)
                got.append(buffer, int(n));
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                gone = true;
            else if (deadline.hasExpired() || !waitFor(POLLIN, deadline))
                break;
        }
        return got;
    }

private:
    bool waitFor(short events, const QDeadlineTimer &deadline)
    {
        pollfd p {fd, events, 0};
        return ::poll(&p, 1, int(deadline.remainingTime())) > 0;
    }

    int fd = -1;
    bool gone = false;
};

} // namespace orvtest
