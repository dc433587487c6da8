#include <orv/XRunGuard.h>

#include "RunGuardChannel_p.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QSharedMemory>
#include <QSystemSemaphore>

namespace orv {

namespace {

// The names carry no trace of the key, and the two names of one key differ.
QString hashedName(const QString &key, const char *suffix)
{
    QByteArray data = key.toUtf8();
    data.append(suffix);
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex())
        + QLatin1String(suffix);
}

// Holds the system semaphore for a scope.
class SemaphoreHolder
{
public:
    explicit SemaphoreHolder(QSystemSemaphore &semaphore)
        : semaphore(semaphore)
    {
        semaphore.acquire();
    }
    ~SemaphoreHolder() { semaphore.release(); }
    SemaphoreHolder(const SemaphoreHolder &) = delete;
    SemaphoreHolder &operator=(const SemaphoreHolder &) = delete;

private:
    QSystemSemaphore &semaphore;
};

} // namespace

class XRunGuardPrivate
{
public:
    explicit XRunGuardPrivate(const QString &key)
        : guardKey(key)
        , memLockKey(hashedName(key, "_memLockKey"))
        , sharedmemKey(hashedName(key, "_sharedmemKey"))
        , sharedMem(sharedmemKey)
        , memLock(memLockKey, 1, QSystemSemaphore::Open)
    { }

    QString guardKey;
    QString memLockKey;
    QString sharedmemKey;
    QSharedMemory sharedMem;
    QSystemSemaphore memLock;
    std::unique_ptr<detail::RunGuardChannel> channel;
};

XRunGuard::XRunGuard(const QString &key)
    : d(new XRunGuardPrivate(key))
{
    // A segment left by an instance that ended without releasing it (a crash) outlives its
    // process here; attaching and detaching the last user removes it.
    SemaphoreHolder lock(d->memLock);
    QSharedMemory leftOver(d->sharedmemKey);
    leftOver.attach(QSharedMemory::ReadWrite);
}

XRunGuard::~XRunGuard()
{
    d->channel.reset();
    {
        SemaphoreHolder lock(d->memLock);
        if (d->sharedMem.isAttached())
            d->sharedMem.detach();
    }
}

bool XRunGuard::is_another_instance_running()
{
    if (d->sharedMem.isAttached())
        return false;
    SemaphoreHolder lock(d->memLock);
    const bool attached = d->sharedMem.attach(QSharedMemory::ReadWrite);
    if (attached)
        d->sharedMem.detach();
    return attached;
}

bool XRunGuard::run_instance_of_program()
{
    // Asking again while holding the claim must not give it up.
    if (d->sharedMem.isAttached())
        return true;
    if (is_another_instance_running())
        return false;
    bool created;
    {
        SemaphoreHolder lock(d->memLock);
        created = d->sharedMem.create(8, QSharedMemory::ReadWrite);
    }
    if (created)
        return true;
    SemaphoreHolder lock(d->memLock);
    if (d->sharedMem.isAttached())
        d->sharedMem.detach();
    return false;
}

bool XRunGuard::open_channel(std::function<void()> onCall)
{
    if (!d->sharedMem.isAttached())
        return false;
    d->channel = std::make_unique<detail::RunGuardChannel>(std::move(onCall));
    if (!d->channel->listen(hashedName(d->guardKey, "_channel"))) {
        d->channel.reset();
        return false;
    }
    return true;
}

bool XRunGuard::call_running_instance(int timeoutMs)
{
    // One time for the whole exchange, not one for each of its steps.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(hashedName(d->guardKey, "_channel"));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(detail::RunGuardChannel::callLine());
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine(detail::RunGuardChannel::maxLine + 1)
        == detail::RunGuardChannel::answerLine();
}

} // namespace orv
