#pragma once

#include <orv/base_export.h>

class QMutex;

namespace orv {

// Holds a mutex locked for the rest of the scope. A null mutex is remembered and nothing is
// locked. Listener lists and flag words lock recursive mutexes through it, so a listener may touch
// its own list again from the thread that fires it.
class ORV_BASE_EXPORT XMutexLocker
{
public:
    explicit XMutexLocker(QMutex *mutex);
    ~XMutexLocker();

    XMutexLocker(const XMutexLocker &) = delete;
    XMutexLocker &operator=(const XMutexLocker &) = delete;

private:
    QMutex *mutex;
};

} // namespace orv
