// Requests to end, caught by a handler that only writes to a pipe: everything else happens in
// the event loop that reads it.
#include <orv/Platform.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace orv {

namespace {

std::atomic<int> writeEnd {-1};
int readEnd = -1;

void onQuitSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    // A full pipe already holds a request: this one may be dropped.
    [[maybe_unused]] const ssize_t n = ::write(writeEnd.load(), &byte, 1);
    errno = saved;
}

void install()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = ends[0];
    writeEnd.store(ends[1]);
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

} // namespace

int quitSignalDescriptor()
{
    static std::once_flag once;
    std::call_once(once, install);
    return readEnd;
}

int takeQuitSignal()
{
    if (readEnd < 0)
        return 0;
    char byte = 0;
    return ::read(readEnd, &byte, 1) == 1 ? int(static_cast<unsigned char>(byte)) : 0;
}

} // namespace orv
