/*
 * Wraps a QTcpSocket for blocking text traffic and opens plain or TLS connections within a time
 * limit. Connecting resolves the host, creates the fitting socket class, waits for the connection
 * and, for TLS, for the handshake. The result is a new object owned by the caller, or null after a
 * log line. The send methods share one path that writes and, if the flush flag is set, waits until
 * the bytes are out. Most calls require a socket pointer and report a missing one through
 * nullPointerHandling.
 */
#include <orv/BasicSocket.h>

#include <orv/FailureChecks.h>
#include <orv/HttpHeader.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XSocket.h>

#include <QDeadlineTimer>
#include <QHostInfo>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <climits>

namespace orv {

XAtomic<bool> BasicSocket::atomicFlagDebug {false};

namespace {

// Keeps a large timeout from turning negative when cast to int, which Qt would take as waiting
// without limit: 5000000000 becomes 2147483647.
int clampMs(unsigned long long ms)
{
    return int(std::min<unsigned long long>(ms, INT_MAX));
}

// The result is never negative, because the Qt wait functions read -1 as no limit.
int remainingMs(const QDeadlineTimer &deadline)
{
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX));
}

} // namespace

BasicSocket::BasicSocket(QTcpSocket *s)
    : sock(s)
{
    if (!sock)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("sock == NULL"));
    Logger::logFormatted<DEBUG>("BasicSocket::BasicSocket");
}

BasicSocket::BasicSocket(const BasicSocket &other) = default;
BasicSocket &BasicSocket::operator=(const BasicSocket &other) = default;

// Does not flush, so bytes still in the write buffer need flushWrite or close with a time first.
BasicSocket::~BasicSocket()
{
    Logger::logFormatted<DEBUG>("BasicSocket::~BasicSocket");
}

QTcpSocket *BasicSocket::checkedSocket() const
{
    if (!sock)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("sock == NULL"));
    return sock;
}

// A plain socket refuses this call and only logs it; connectToHost calls it on an XSocketSSL.
void BasicSocket::connectToHostEncrypted(const QString &, unsigned short)
{
    Logger::logFormatted<WARNING>("BasicSocket::connectToHostEncrypted - forbidden call !");
}

BasicSocket *BasicSocket::connectToHost(const QString &host, unsigned short port, bool ssl,
                                        unsigned long long timeoutMs)
{
    if (atomicFlagDebug)
        Logger::logFormatted<DEBUG>(
            "BasicSocket::connectToHost, try to connect $:$, ssl:$, timeout:$", host, port, ssl,
            format1000((long long)std::min<unsigned long long>(timeoutMs, LLONG_MAX)));
    const QList<QHostAddress> addresses = QHostInfo::fromName(host).addresses();
    if (addresses.isEmpty()) {
        Logger::logFormatted<ERROR>("BasicSocket::connectToHost, cannot resolve '$'", host);
        return nullptr;
    }
    // One deadline covers connecting and the TLS handshake together: of 10000 ms, a connect that
    // takes 3000 leaves 7000 for the handshake. The name lookup above blocks before the clock
    // starts and is not counted.
    const QDeadlineTimer deadline(clampMs(timeoutMs));
    BasicSocket *b;
    if (ssl) {
        auto *s = new XSocketSSL;
        // The TLS socket gets the host name, which a certificate is checked against. The plain
        // socket goes to the first resolved address and does not try the others.
        s->connectToHostEncrypted(host, port);
        b = s;
    } else {
        auto *s = new XSocket;
        Logger::logFormatted<TEST>("normal sock, host '$'", addresses.first().toString());
        s->connectToTheHost(addresses.first(), port);
        b = s;
    }
    // Belongs to b, so the error has to be read from it before b is deleted.
    QTcpSocket *qs = b->getSocket();
    if (!b->waitForConnected(remainingMs(deadline))) {
        if (qs->error() == QAbstractSocket::ConnectionRefusedError)
            Logger::logFormatted<ERROR>("BasicSocket::connectToHost, CONNECTION REFUSED");
        else
            Logger::logFormatted<ERROR>(
                "BasicSocket::connectToHost, socket $:$ not open - timout: $ ms reached, err:$, "
                "'$'",
                host, port, format1000(clampMs(timeoutMs)), int(qs->error()), qs->errorString());
        delete b;
        return nullptr;
    }
    if (ssl) {
        // A peer that fails verification never becomes a socket of the caller.
        auto *s = static_cast<XSocketSSL *>(b);
        if (!s->waitForEncrypted(remainingMs(deadline))) {
            const QList<QSslError> errors = s->sslHandshakeErrors();
            // The first handshake error names the actual cause, such as a certificate problem; the
            // general socket text is used when there is none, as after a timeout.
            Logger::logFormatted<ERROR>(
                "BasicSocket::connectToHost, socket $:$ TLS not established, err:$, '$'", host,
                port, int(qs->error()),
                errors.isEmpty() ? qs->errorString() : errors.first().errorString());
            delete b;
            return nullptr;
        }
    }
    if (qs->isOpen())
        Logger::logFormatted<INFO>("BasicSocket::connectToHost, socket $:$ open", host, port);
    else
        Logger::logFormatted<ERROR>("BasicSocket::connectToHost, socket $:$ not open", host, port);
    return b;
}

// QUrl reports a missing port as -1, which becomes 80 for http and 443 for https; other schemes
// must name their port. Only the scheme decides on TLS, so https with port 8443 is encrypted and
// http with port 443 is not.
BasicSocket *BasicSocket::connectToHost(const QUrl &url, unsigned long long timeoutMs)
{
    if (!url.isValid()) {
        Logger::logFormatted<WARNING>("BasicSocket::connectToHost, url is not valid !");
        return nullptr;
    }
    const bool https = url.scheme() == QLatin1String("https");
    int p = url.port();
    if (p == -1) {
        if (url.scheme() == QLatin1String("http"))
            p = 80;
        else if (https)
            p = 443;
        else {
            Logger::logFormatted<WARNING>("BasicSocket::connectToHost, port '$'", p);
            return nullptr;
        }
    }
    return connectToHost(url.host(QUrl::FullyDecoded), (unsigned short)p, https, timeoutMs);
}

void BasicSocket::connectToTheHost(const QHostAddress &address, unsigned short port)
{
    checkedSocket()->connectToHost(address, port, QIODevice::ReadWrite);
}

bool BasicSocket::waitForConnected(int ms)
{
    return checkedSocket()->waitForConnected(ms);
}

bool BasicSocket::canRead(int ms)
{
    return checkedSocket()->waitForReadyRead(ms);
}

bool BasicSocket::flushRead(int ms)
{
    return checkedSocket()->waitForReadyRead(ms);
}

bool BasicSocket::canWrite(int ms)
{
    return checkedSocket()->waitForBytesWritten(ms);
}

// The time limit holds for the whole buffer, not for each piece. False means the socket is closed
// or bytes were left when the wait failed.
bool BasicSocket::flushWrite(int ms)
{
    QTcpSocket *s = checkedSocket();
    if (!s->isOpen())
        return false;
    // One wait writes one piece; the flush waits for all of them.
    const QDeadlineTimer deadline(ms);
    while (s->bytesToWrite() > 0) {
        if (!s->waitForBytesWritten(remainingMs(deadline)))
            return s->bytesToWrite() == 0;
    }
    return true;
}

// With ms below 1 no wait takes place. The outcome of the flush is ignored, so the socket is
// closed even when the time runs out.
void BasicSocket::close(int ms)
{
    QTcpSocket *s = checkedSocket();
    if (!s->isOpen())
        return;
    if (ms >= 1 && s->bytesToWrite() > 0)
        flushWrite(ms);
    s->close();
}

// Takes what has already arrived and does not wait. "OK\r\n" gives "OK", and a line longer than
// maxLen is returned in pieces by later calls. An empty result can mean a blank line or no data.
QString BasicSocket::receiveString(int maxLen)
{
    QTcpSocket *s = checkedSocket();
    // Also keeps 0 away from readLine, where it would mean no length limit.
    if (maxLen < 2)
        return QString();
    QByteArray bytes = s->readLine(maxLen);
    const int nul = bytes.indexOf('\0');
    // Cut at the NUL first, so that the line end is looked for in the text that remains.
    if (nul >= 0)
        bytes.truncate(nul);
    if (bytes.endsWith("\r\n"))
        bytes.chop(2);
    else if (bytes.endsWith('\n'))
        bytes.chop(1);
    return QString::fromLatin1(bytes);
}

// The write only puts the bytes into Qt's buffer. Without atomicFlagFlush, true therefore means
// queued, not sent; with it, up to 30 seconds are spent waiting for the buffer to empty.
bool BasicSocket::sendBytes(const QByteArray &bytes, const char *writeFailed)
{
    if (checkedSocket()->write(bytes) == -1) {
        Logger::logFormatted<ERROR>(writeFailed);
        return false;
    }
    if (atomicFlagFlush && !flushWrite(30000)) {
        Logger::logFormatted<WARNING>(
            "BasicSocket::sendString, flushWrite timeout or socket closed !");
        return false;
    }
    return true;
}

// The text leaves as Latin-1, one byte per character, so characters outside that set are lost.
bool BasicSocket::sendString(const QString &s)
{
    return sendBytes(s.toLatin1(), "BasicSocket::sendString, sock->write failed !");
}

bool BasicSocket::sendStringCRLF(const QString &s)
{
    return sendBytes(s.toLatin1() + "\r\n", "BasicSocket::sendStringCRLF, sock->write failed !");
}

bool BasicSocket::sendHttpHeader(const HttpHeader *h)
{
    if (!h) {
        Logger::logFormatted<ERROR>("BasicSocket::sendHttpHeader, httpHeader == nullptr");
        return false;
    }
    // The header text brings its own line ends, so the variant that adds CRLF is not used.
    return sendString(h->toStringCRLF());
}

// Unlike the calls through checkedSocket, this one answers false for a missing socket and logs it.
bool BasicSocket::isOpen() const
{
    if (!sock) {
        Logger::logFormatted<ERROR>("BasicSocket::isOpen, sock == nullptr");
        return false;
    }
    return sock->isOpen();
}

QAbstractSocket::SocketState BasicSocket::state() const
{
    return checkedSocket()->state();
}

QString BasicSocket::errorString() const
{
    return checkedSocket()->errorString();
}

QHostAddress BasicSocket::localAddress() const
{
    return checkedSocket()->localAddress();
}

QHostAddress BasicSocket::peerAddress() const
{
    return checkedSocket()->peerAddress();
}

QString BasicSocket::ipLocal() const
{
    return getIPFromHost(localAddress());
}

QString BasicSocket::ipPeer() const
{
    return getIPFromHost(peerAddress());
}

QTcpSocket *BasicSocket::getSocket()
{
    return checkedSocket();
}

// Takes the object as an argument so that a null pointer can be tested too.
bool BasicSocket::valid(BasicSocket *s)
{
    return s && s->sock && s->sock->isOpen();
}

// An IPv4 peer on a socket that serves both protocols appears as a mapped IPv6 address. It is
// turned back into dotted form, so the same peer gives the same text on either kind of socket.
QString getIPFromHost(const QHostAddress &address)
{
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        bool mapped = false;
        const quint32 v4 = address.toIPv4Address(&mapped);
        if (mapped)
            return QHostAddress(v4).toString();
    }
    return address.toString();
}

} // namespace orv
