/*
 * Turns a SIGBUS inside a registered address range into zero-filled pages and remembers that it
 * did. guardMapping claims a slot in a fixed table and publishes the range there; onBusError looks
 * the faulting address up in it, and releaseMapping withdraws the range and reports the fault.
 * Threads and the handler share the table through atomics alone. Faults outside the registered
 * ranges go on to the action that was set before.
 */
#include "srcPosix/MapGuard.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace orv::os {

namespace {

// Fixed storage: the signal handler may neither lock nor allocate.
constexpr int kSlots = 4096;

struct Slot
{
    std::atomic<bool> used {false};
    std::atomic<std::uintptr_t> begin {0}; // 0 while the slot is not readable by the handler
    std::atomic<std::uintptr_t> end {0};
    std::atomic<bool> faulted {false};
};

Slot g_slots[kSlots];
struct sigaction g_previous;

std::uintptr_t pageSize()
{
    static const std::uintptr_t size = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    return size;
}

void passOn(int sig, siginfo_t *info, void *context)
{
    // The two handler fields may share storage, so this flag decides which of them may be read.
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction) {
            g_previous.sa_sigaction(sig, info, context);
            return;
        }
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(sig);
        return;
    }
    // Default action: restore it; the faulting access repeats and ends the process as usual.
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGBUS, &dfl, nullptr);
}

void onBusError(int sig, siginfo_t *info, void *context)
{
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const std::uintptr_t page = pageSize();
    for (Slot &slot : g_slots) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        if (begin == 0 || address < begin)
            continue;
        const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
        if (address >= end)
            continue;
        // Replaces everything from the faulting page to the end of the mapping, in whole pages.
        // With 4096-byte pages, a mapping of 10000 bytes at 0x10000 ends at 0x12710; a fault at
        // 0x11234 replaces 0x11000 up to 0x13000, and the page before keeps its file data.
        const std::uintptr_t from = address & ~(page - 1);
        const std::uintptr_t to = (end + page - 1) & ~(page - 1);
        const int savedErrno = errno;
        void *p = ::mmap(reinterpret_cast<void *>(from), to - from, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        // The interrupted code may be about to read errno, which mmap can change.
        errno = savedErrno;
        if (p == MAP_FAILED)
            break;
        slot.faulted.store(true, std::memory_order_release);
        return;
    }
    passOn(sig, info, context);
}

void installHandler()
{
    static std::once_flag once;
    // Once only: a second installation would save onBusError itself as the previous action, and
    // passOn would then call it without end.
    std::call_once(once, [] {
        struct sigaction action = {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previous);
    });
}

} // namespace

int guardMapping(const void *start, unsigned long long length)
{
    if (!start || length == 0)
        return -1;
    installHandler();
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(start);
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        // The exchange lets just one thread win a free slot.
        if (!g_slots[i].used.compare_exchange_strong(expected, true))
            continue;
        g_slots[i].faulted.store(false, std::memory_order_relaxed);
        g_slots[i].end.store(begin + std::uintptr_t(length), std::memory_order_release);
        // Stored last: a handler that sees this begin also sees the end and the cleared flag
        // written before it.
        g_slots[i].begin.store(begin, std::memory_order_release);
        return i;
    }
    return -1;
}

bool releaseMapping(int handle)
{
    if (handle < 0 || handle >= kSlots)
        return false;
    Slot &slot = g_slots[handle];
    // Cleared first, so that the handler skips the slot; used is cleared last, so that no other
    // thread refills the slot before faulted is read.
    slot.begin.store(0, std::memory_order_release);
    slot.end.store(0, std::memory_order_release);
    const bool faulted = slot.faulted.exchange(false);
    slot.used.store(false, std::memory_order_release);
    return faulted;
}

} // namespace orv::os
