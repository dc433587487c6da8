/*
 * Holds a mutex for its own lifetime; a null mutex is accepted and ignored.
 */
#include <orv/XMutexLocker.h>

#include <QMutex>

namespace orv {

XMutexLocker::XMutexLocker(QMutex *mutex)
    : mutex(mutex)
{
    if (mutex)
        mutex->lock();
}

XMutexLocker::~XMutexLocker()
{
    if (mutex)
        mutex->unlock();
}

} // namespace orv
