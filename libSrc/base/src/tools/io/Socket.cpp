/*
 * Supplies what sockets share on top of receive and send, which subclasses replace; here both do
 * nothing and return 0. The plain line readers fetch single bytes through receive and, after a
 * failure, consult receiveEnd to tell a lost connection from a timeout. The SockString readers
 * carry a failure inside the result, the others as -1 or an empty string. createSocket settles the
 * port of a URL before it hands over to the overload for host and port.
 */
#include <orv/Socket.h>

#include <orv/Logger.h>

#include "tools/io/HeaderLines_p.h"

#include <QUrl>

namespace orv {

namespace {

// How a failed read of a socket ends in a text's error state.
unsigned short errorOfEnd(ReceiveEnd end)
{
    return end == ReceiveEnd::Closed || end == ReceiveEnd::Failed ? ORV_ERROR_EOF
                                                                  : ORV_ERROR_TIMEOUT;
}

} // namespace

Socket::Socket()
{
    Logger::logFormatted<DEBUG>("Socket::Socket");
}

Socket::Socket(const Socket &other) = default;
Socket &Socket::operator=(const Socket &other) = default;

Socket::~Socket()
{
    Logger::logFormatted<DEBUG>("Socket::~Socket");
}

int Socket::receive(void *, int, int)
{
    Logger::logFormatted<DEBUG>("Socket::receive, overwrite me");
    return 0;
}

int Socket::closeReceiver()
{
    return close();
}

namespace {

// NothingCame means that not even a first byte arrived; Broken means that the data stopped within
// a line, and both callers then discard the bytes gathered.
enum class PlainLine { Line, NothingCame, Broken, Cut };

// The line of the plain readers: CR dropped, LF ends it; after limit bytes (CR counted) it ends
// there and the byte received after them is dropped.
PlainLine readPlainLine(Socket &s, QByteArray &bytes, int limit)
{
    unsigned char c = 0;
    if (s.receive(&c, 1, 0) < 1)
        return PlainLine::NothingCame;
    for (int count = 0;;) {
        if (c == '\n')
            return PlainLine::Line;
        if (c != '\r')
            bytes += char(c);
        ++count;
        if (s.receive(&c, 1, 0) < 1) {
            Logger::logFormatted<ERROR>("Socket::receiveString, r == -1");
            return PlainLine::Broken;
        }
        // The check comes after the next receive, so with limit 3 "abc\n" is Cut as well, its LF
        // being the dropped byte.
        if (count >= limit)
            return PlainLine::Cut;
    }
}

} // namespace

// Returns the length in UTF-16 units, 0 for a blank line, or -1, in which case line keeps its old
// text. The last two parameters are ignored.
int Socket::receiveString(QString &line, bool &timedOut, size_t, bool)
{
    timedOut = false;
    QByteArray bytes;
    switch (readPlainLine(*this, bytes, 4000)) {
    case PlainLine::NothingCame:
        // Only a wait before the first byte can report a timeout; a line that stops halfway gives
        // -1 with timedOut false.
        timedOut = receiveEnd != ReceiveEnd::Closed && receiveEnd != ReceiveEnd::Failed;
        return -1;
    case PlainLine::Broken:
        return -1;
    case PlainLine::Cut:
        Logger::logFormatted<ERROR>("Socket::receiveString, should not be here, len >= 4000");
        break;
    case PlainLine::Line:
        break;
    }
    // The pointer form ends the text at the first zero byte.
    line = QString::fromUtf8(bytes.constData());
    return line.length();
}

SockString Socket::readSockString()
{
    constexpr int limit = 4095;
    SockString result;
    QByteArray bytes;
    switch (readPlainLine(*this, bytes, limit)) {
    case PlainLine::NothingCame:
    case PlainLine::Broken:
        result.setOrvError(errorOfEnd(receiveEnd));
        return result;
    case PlainLine::Cut:
        Logger::logFormatted<ERROR>("Socket::receiveString, should not be here, len >= $",
                                    limit + 1);
        // A cut line keeps its text and is only marked, unlike a failed one, which comes back
        // without text.
        result.setOrvTruncate();
        break;
    case PlainLine::Line:
        break;
    }
    result.str = QString::fromUtf8(bytes);
    return result;
}

QString Socket::readHttpHeader()
{
    detail::HeaderBounds bounds {49, 4000};
    const detail::HeaderRead r = detail::collectHeader(*this, bounds);
    if (!r.ok()) {
        detail::logHeaderFailure(r, bounds,
                                 {"Socket::readHttpHeader", "Socket::readHttpHeader, timeout",
                                  "Socket::readHttpHeader , timeout,2",
                                  "Socket::readHttpHeader, read 3.... ?"});
        return QString();
    }
    return QString::fromUtf8(r.text);
}

SockString Socket::readSockHttpHeader()
{
    detail::HeaderBounds bounds {0, 4095};
    const detail::HeaderRead r = detail::collectHeader(*this, bounds);
    SockString result;
    // The text is stored before the status is examined, so a failed read still hands over what r
    // holds.
    result.str = QString::fromUtf8(r.text);
    switch (r.status) {
    case detail::LineRead::Line:
        return result;
    case detail::LineRead::TimedOut:
        result.setOrvErrorTimeout();
        break;
    case detail::LineRead::Closed:
        result.setOrvEOF();
        break;
    case detail::LineRead::TooLong:
    case detail::LineRead::TooBig:
        result.setOrvTruncate();
        break;
    case detail::LineRead::BadByte:
        result.setOrvError(ORV_ERROR_OUT_OF_RANGE);
        break;
    }
    detail::logHeaderFailure(r, bounds,
                             {"Socket::readSockHttpHeader", "Socket::readSockHttpHeader, timeout",
                              "Socket::readSockHttpHeader, timeout,2", ""});
    return result;
}

int Socket::send(const void *, int, int)
{
    Logger::logFormatted<DEBUG>("Socket::send, overwrite me");
    return 0;
}

// Only the low eight bits go out: 0x141 sends 0x41.
bool Socket::sendByte(unsigned int b)
{
    const unsigned char byte = (unsigned char)(b & 0xFF);
    return send(&byte, 1, 0) == 1;
}

int Socket::readByte(int timeoutMs)
{
    // A negative timeout becomes 0; 2500 splits into 2 seconds and 500 milliseconds.
    const unsigned int t = timeoutMs < 0 ? 0U : unsigned(timeoutMs);
    setTimeoutOption(t / 1000, t % 1000, true);
    unsigned char c = 0;
    return receive(&c, 1, 0) == 1 ? int(c) : -1;
}

void Socket::setTimeoutOption(unsigned int, unsigned int, bool) { }

bool Socket::isValid() const
{
    return false;
}

bool Socket::setNonblocking()
{
    return false;
}

QString Socket::toString() const
{
    return QStringLiteral("Socket");
}

void Socket::setIP(const char *text)
{
    ip = text ? QString::fromUtf8(text) : QString();
}

// Makes one send call and returns its result, so a caller must compare it with the byte count to
// notice a partial send. Characters outside Latin-1 do not survive the conversion.
int Socket::sendString(const QString &s, int)
{
    const QByteArray bytes = s.toLatin1();
    return send(bytes.constData(), bytes.size(), 0);
}

void Socket::setTimeoutMilliSeconds(unsigned int ms, bool receive)
{
    setTimeoutOption(ms / 1000, ms % 1000, receive);
}

Socket *Socket::createSocket(const QUrl &url)
{
    if (!url.isValid()) {
        Logger::logFormatted<WARNING>("Socket::createSocket, url is not valid !");
        return nullptr;
    }
    int p = url.port();
    // port() gives -1 when the URL names none. An explicit port is taken with any scheme, while a
    // missing one is filled in only for http and https.
    if (p == -1) {
        if (url.scheme() == QLatin1String("http"))
            p = 80;
        else if (url.scheme() == QLatin1String("https"))
            p = 443;
        else {
            Logger::logFormatted<WARNING>("BasicSocket::connectToHost, port '$'", p);
            return nullptr;
        }
    }
    return createSocket(url.host(QUrl::FullyDecoded), p);
}

// The block calls of ServerSocket transfer nothing here and report false or an empty array until a
// subclass replaces them.
bool ServerSocket::receiveMemBlock(XMem &, int)
{
    return false;
}

bool ServerSocket::sendMemBlock(XMem &, int)
{
    return false;
}

XByteArray ServerSocket::read(unsigned int, int)
{
    return XByteArray();
}

XByteArray ServerSocket::readAll(int)
{
    return XByteArray();
}

bool ServerSocket::writeAll(const XByteArray &, int)
{
    return false;
}

} // namespace orv
