#pragma once

#include <orv/base_export.h>

#include <QString>

#include <functional>
#include <memory>

namespace orv {

class XRunGuardPrivate;

// Tells whether another instance of a program runs under the same key and, if none does, claims
// the key for as long as the guard lives. The claim is a small named shared-memory segment; a
// named system semaphore serialises every look at it across processes.
class ORV_BASE_EXPORT XRunGuard
{
public:
    explicit XRunGuard(const QString &key);
    ~XRunGuard();

    XRunGuard(const XRunGuard &) = delete;
    XRunGuard &operator=(const XRunGuard &) = delete;

    bool is_another_instance_running();
    bool run_instance_of_program();

    // The channel of the instance that holds the claim: while the guard lives, every call of
    // call_running_instance from another process runs onCall in this thread's event loop. A
    // connection carries that one call; one that sends anything else, stays silent for 5 seconds
    // or is the oldest of more than 8 held at once is closed (and logged), so no local process
    // can grow the holder's memory or take its file handles.
    // False when the guard holds no claim or the channel cannot be opened.
    bool open_channel(std::function<void()> onCall);
    // Asks the instance that holds the key to come forward (it runs its onCall); true once it
    // has answered, false when it cannot be reached within the time.
    bool call_running_instance(int timeoutMs);

private:
    std::unique_ptr<XRunGuardPrivate> d;
};

} // namespace orv
