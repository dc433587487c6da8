#pragma once

#include <orv/AtomicBits.h>
#include <orv/Logger.h>
#include <orv/XAtomic.h>
#include <orv/XWorker.h>

#include <QString>

namespace orv {

// A worker that answers requests of a program through a word of state bits: the program sets
// request bits, the worker sets the bits that tell how far it got. T names the bits.
template<typename T>
class XStateMachine : public XWorker
{
public:
    XStateMachine() = default;
    XStateMachine(const XStateMachine &other)
        : XWorker(other)
        , atomicDebugFlag(other.atomicDebugFlag)
        , bits(other.bits)
    { }
    XStateMachine &operator=(const XStateMachine &other)
    {
        XWorker::operator=(other);
        bits = other.bits;
        atomicDebugFlag = other.atomicDebugFlag;
        return *this;
    }
    ~XStateMachine() override
    {
        if (XWorker::atomicDebugFlag)
            Logger::logFormatted<DEBUG>("XStateMachine<T>::~XStateMachine()");
    }

    virtual QString realTypeAsString() const { return QStringLiteral("XStateMachine"); }

    AtomicBits &bitsRef() { return bits; }
    unsigned int getBits() const { return bits.flags(); }

    // Switches on the success messages of the machine.
    XAtomic<bool> atomicDebugFlag;

private:
    AtomicBits bits;
};

} // namespace orv
