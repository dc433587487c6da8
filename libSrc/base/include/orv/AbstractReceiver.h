#pragma once

#include <orv/base_export.h>

namespace orv {

// Anything that hands out bytes on request: sockets, files. A stream puts a buffer in front of it.
class ORV_BASE_EXPORT AbstractReceiver
{
public:
    // Places up to len bytes into buf and returns how many; below 1 means nothing came.
    virtual int receive(void *buf, int len, int flags) = 0;
    // Releases the source.
    virtual int closeReceiver() = 0;
    // Receivers are deleted through this interface too.
    virtual ~AbstractReceiver();
};

} // namespace orv
