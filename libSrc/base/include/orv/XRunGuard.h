#pragma once

#include <orv/base_export.h>

#include <QString>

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

private:
    std::unique_ptr<XRunGuardPrivate> d;
};

} // namespace orv
