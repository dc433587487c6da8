/*
 * Wraps one connected descriptor and closes it on destruction. Data moves either through plain
 * buffers with receive and send, or through XMem blocks, whose error state then carries the
 * details of a failure. Waits are bounded by timeouts set on the descriptor itself, so they stay
 * in force for later calls until changed. A negative sock means closed, and the transfer methods
 * check for it first.
 */
#include <orv/WinSocket.h>

#include <orv/Logger.h>
#include <orv/XMem.h>

#include "SocketCalls.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace orv {

namespace {

ssize_t recvOnce(int fd, void *buf, size_t len, int flags)
{
    ssize_t r;
    do {
        r = ::recv(fd, buf, len, flags);
    } while (r < 0 && errno == EINTR);
    return r;
}

// A receive timeout that runs out on a blocking socket is reported by recv with these same codes.
bool isTimeout(int err)
{
    return err == EAGAIN || err == EWOULDBLOCK;
}

// A block in error or a socket without handle takes no transfer; caller names the operation.
bool canTransfer(XMem &mem, int sock, const char *caller)
{
    if (!mem.isOK()) {
        Logger::logFormatted<ERROR>("WinSocket::$, mem:$", caller,
                                    mem.toString(5, 5, false, true, false));
        return false;
    }
    if (sock < 0) {
        mem.setOrvError(ORV_ERROR_NOT_INITIALIZED);
        Logger::logFormatted<ERROR>("WinSocket::$, sock == 0!!!", caller);
        return false;
    }
    return true;
}

} // namespace

WinSocket::WinSocket(int handle)
    : sock(handle)
{ }

WinSocket::~WinSocket()
{
    if (sock >= 0)
        ::close(sock);
}

// Returns -1 for a closed peer, a timeout and a failure alike; receiveEnd says which it was. A
// length below 1 returns 0 and leaves receiveEnd as it was.
int WinSocket::receive(void *buf, int len, int flags)
{
    if (sock < 0) {
        receiveEnd = ReceiveEnd::Failed;
        return -1;
    }
    if (len < 1)
        return 0;
    const ssize_t r = recvOnce(sock, buf, size_t(len), flags);
    if (r > 0) {
        receiveEnd = ReceiveEnd::Data;
        return int(r);
    }
    // Copied at once, because the logging below may change errno.
    const int err = errno;
    if (r == 0) {
        receiveEnd = ReceiveEnd::Closed;
        Logger::logFormatted<ERROR>(
            "WinSocket::receive, result == 0, problem,WSAGetLastError, err:$", err);
    } else if (isTimeout(err)) {
        receiveEnd = ReceiveEnd::TimedOut;
    } else {
        receiveEnd = ReceiveEnd::Failed;
        Logger::logFormatted<ERROR>(
            "WinSocket::receive, NOT TIMEOUT, result == -1, problem,WSAGetLastError, err:$", err);
    }
    return -1;
}

// True does not mean that data came: a timeout and a close by the peer also return true, with the
// error set in mem. It makes a single recv, so fewer bytes than the block holds may arrive, and
// the block is then resized to that count.
bool WinSocket::receiveMemBlock(XMem &mem, int timeoutMs)
{
    if (!canTransfer(mem, sock, "receiveMemBlock"))
        return false;
    setTimeoutMilliSeconds(timeoutMs < 0 ? 0U : unsigned(timeoutMs), true);
    const size_t room = size_t(std::min<unsigned long long>(mem.size(), INT_MAX));
    const ssize_t r = recvOnce(sock, mem.mem(), room, 0);
    if (r < 0) {
        const int err = errno;
        mem.setOrvErrorTimeout();
        if (isTimeout(err))
            return true;
        mem.setErrno(err);
        Logger::logFormatted<WARNING>("WinSocket::receiveMemBlock, result == -1");
        return false;
    }
    // With an empty block recv returns 0 as well, which says nothing about the peer; hence the
    // check of room.
    if (r == 0 && room > 0) {
        Logger::logFormatted<WARNING>("WinSocket::receiveMemBlock, result == 0");
        mem.setOrvError(ORV_ERROR_BUFFER_EMPTY);
        return true;
    }
    // The block's size tells the caller how many bytes came.
    mem.reAlloc((unsigned long long)r, -1);
    return true;
}

// On false a part of the block may already have gone out, so sending the same block again can
// repeat bytes.
bool WinSocket::sendMemBlock(XMem &mem, int timeoutMs)
{
    if (!canTransfer(mem, sock, "sendMemBlock"))
        return false;
    // Zero keeps the send timeout already in force, unlike in receiveMemBlock, which sets its
    // timeout on each call.
    if (timeoutMs != 0)
        setTimeoutMilliSeconds(timeoutMs < 0 ? 0U : unsigned(timeoutMs), false);
    const char *p = mem.mem();
    unsigned long long left = mem.size();
    while (left > 0) {
        // send takes an int length and may accept less than asked. A block of 3221225472 bytes is
        // first offered as 2147483647; if all of it is taken, 1073741825 remain for the next
        // round.
        const int chunk = int(std::min<unsigned long long>(left, INT_MAX));
        const int r = send(p, chunk, 0);
        if (r < 0) {
            mem.setErrno(errno);
            return false;
        }
        p += r;
        left -= (unsigned long long)r;
    }
    return true;
}

XByteArray WinSocket::read(unsigned int, int)
{
    return XByteArray();
}

XByteArray WinSocket::readAll(int)
{
    return XByteArray();
}

bool WinSocket::writeAll(const XByteArray &, int)
{
    return false;
}

int WinSocket::send(const void *buf, int len, int flags)
{
    if (sock < 0) {
        // sendMemBlock copies errno into the block after a failure, so it must be set even though
        // no system call was made.
        errno = EBADF;
        return -1;
    }
    if (len < 1)
        return 0;
    ssize_t r;
    do {
        // MSG_NOSIGNAL makes a broken connection return EPIPE instead of raising SIGPIPE, which by
        // default ends the process.
        r = ::send(sock, buf, size_t(len), flags | MSG_NOSIGNAL);
    } while (r < 0 && errno == EINTR);
    return int(r);
}

void WinSocket::setTimeoutOption(unsigned int sec, unsigned int ms, bool receive)
{
    // Milliseconds may exceed 999: 1 s and 1500 ms make 2500, stored as 2 s and 500000 µs. A total
    // of 0 means waiting without limit.
    const unsigned long long total = (unsigned long long)sec * 1000ULL + ms;
    timeval tv;
    tv.tv_sec = time_t(total / 1000);
    tv.tv_usec = suseconds_t((total % 1000) * 1000);
    if (::setsockopt(sock, SOL_SOCKET, receive ? SO_RCVTIMEO : SO_SNDTIMEO, &tv, sizeof tv) == -1) {
        Logger::logFormatted<ERROR>(
            "WinSocket::setTimeoutOption, sec:$, ms:$ result == -1, problem,WSAGetLastError, "
            "err:$",
            sec, ms, errno);
        return;
    }
    // Reached only when the option was set, so the remembered value matches the descriptor; send
    // timeouts are not remembered.
    if (receive)
        receiveTimeoutMs = int(std::min<unsigned long long>(total, INT_MAX));
}

int WinSocket::close()
{
    if (sock < 0)
        return -1;
    const int r = ::close(sock);
    // Cleared before the result is checked, so the destructor does not close the number again even
    // when close reported an error.
    sock = -1;
    if (r != 0) {
        Logger::logFormatted<ERROR>("WinSocket::close, problem, err:$", errno);
        return r;
    }
    return 0;
}

bool WinSocket::setNonblocking()
{
    if (sock < 0 || !os::setBlocking(sock, true)) {
        Logger::logFormatted<ERROR>("WinSocket::setNonblocking - problems");
        return false;
    }
    Logger::logFormatted<DEBUG>("WinSocket::setNonblocking - OK");
    return true;
}

} // namespace orv
