#pragma once

#include <orv/kelvo_export.h>

#include <orv/XAtomic.h>

namespace orv {

// A process-wide debug switch of the framework's property code; it only adds DEBUG lines.
class ORV_KELVO_EXPORT AbstractProperties
{
public:
    AbstractProperties() = delete;

    static bool isDebug() { return atomicFlagDebug.load(); }
    static void setDebug(bool on) { atomicFlagDebug.store(on); }

    static XAtomic<bool> atomicFlagDebug;
};

} // namespace orv
