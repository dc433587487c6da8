#pragma once

// A pseudo-terminal pair standing in for a serial device: the code under test opens the slave
// by its path, the test plays the device on the master.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <functional>

namespace orvtest {

// Polls pred every 2 ms for up to ms.
inline bool waitUntil(const std::function<bool()> &pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() >= ms)
            return pred();
        QThread::msleep(2);
    }
    return true;
}

class PtyPair
{
public:
    PtyPair()
    {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        path = QString::fromLocal8Bit(name);
    }
    ~PtyPair()
    {
        closeMaster();
        if (slave >= 0)
            ::close(slave);
    }
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool isOpen() const { return master >= 0 && slave >= 0; }
    const QString &slavePath() const { return path; }

    // Blocks until the slave side has taken all bytes into its queue.
    bool write(const QByteArray &bytes) const
    {
        int done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                return false;
            done += int(n);
        }
        return true;
    }

    // What the slave side wrote, until n bytes or ms have passed.
    QByteArray read(int n, int ms) const
    {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (got.size() < n && t.elapsed() < ms) {
            pollfd p {master, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
                continue;
            char buf[4096];
            const ssize_t r = ::read(master, buf, sizeof buf);
            if (r <= 0)
                break;
            got.append(buf, int(r));
        }
        return got;
    }

    // Bytes written on the master that no reader of the slave has taken yet.
    int pendingInput() const
    {
        int n = -1;
        return ::ioctl(slave, FIONREAD, &n) == 0 ? n : -1;
    }

    bool slaveSettings(termios &out) const { return ::tcgetattr(slave, &out) == 0; }

    void closeMaster()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }

    // Descriptors of this process open on the slave, the test's own among them.
    int slaveDescriptors() const
    {
        int count = 0;
        const QFileInfoList links =
            QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System);
        for (const QFileInfo &link : links) {
            const QString target = link.symLinkTarget();
            if (target == path || target.startsWith(path + QLatin1Char(' ')))
                ++count;
        }
        return count;
    }

private:
    int master = -1;
    int slave = -1;
    QString path;
};

} // namespace orvtest
