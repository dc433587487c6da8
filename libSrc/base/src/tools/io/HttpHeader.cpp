/*
 * Keeps an HTTP header as a first line and a set of named fields, and reads, builds and writes it
 * as text. Both socket readers collect the lines within fixed bounds and pass the text to
 * fromString, which stores the fields through storeField and then splits the first line to tell a
 * request from a response. Field names are found in any case but keep the spelling stored first.
 * Line breaks and NUL are refused by the setters and checked again on output, because they would
 * change where a line ends. FirstLine's getters work on tokens, so a scan has to come before them.
 */
#include <orv/HttpHeader.h>

#include <orv/BasicSocket.h>
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/Socket.h>

#include "tools/io/HeaderLines_p.h"

#include <QTcpSocket>
#include <QUrl>

namespace orv {

namespace {

// These spellings are written when a field is new. Lookups ignore case, so a "host" sent by a peer
// is found through kHost and keeps its own spelling.
const QLatin1String kAccept("Accept");
const QLatin1String kAcceptEncoding("Accept-Encoding");
const QLatin1String kAcceptLanguage("Accept-Language");
const QLatin1String kCacheControl("CACHE-CONTROL");
const QLatin1String kConnection("Connection");
const QLatin1String kContentType("Content-Type");
const QLatin1String kContentLanguage("Content-Language");
const QLatin1String kContentLength("Content-Length");
const QLatin1String kCopyright("Copyright");
const QLatin1String kDescription("Description");
const QLatin1String kExpires("EXPIRES");
const QLatin1String kHost("Host");
const QLatin1String kLastModified("LAST-MODIFIED");
const QLatin1String kUserAgent("User-Agent");
const QLatin1String kUpgradeInsecure("Upgrade-Insecure-Requests");

constexpr int logClip = 80;

// Such a character in a key, a value or the first line would end the line early and let the rest
// pass as a further field.
bool hasLineBreakOrNul(const QString &s)
{
    for (const QChar c : s) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            return true;
    }
    return false;
}

// At most the first 80 characters, control characters shown as ".", so that a log line never
// carries a peer's line breaks or a whole header.
QString forLog(const QString &s)
{
    QString out = s.left(logClip);
    for (QChar &c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('.');
    }
    return out;
}

QString forLog(const QByteArray &bytes)
{
    // Cut before the conversion, so a long input costs no more than a short one. Passing the size
    // lets a NUL through to be shown as a dot.
    const QByteArray head = bytes.left(logClip);
    return forLog(QString::fromLatin1(head.constData(), head.size()));
}

// Credentials and cookies are never shown.
bool isSecretField(const QString &key)
{
    static const char *const names[] = {"Authorization", "Proxy-Authorization", "Cookie",
                                        "Set-Cookie"};
    for (const char *n : names) {
        if (key.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Masks only the value; the key stays readable so that the log still shows that the field was
// there.
QString shownValue(const QString &key, const QString &value)
{
    return isSecretField(key) ? QStringLiteral("***") : value;
}

// Skipped drops one malformed line and lets the reader go on; Refused makes it give up the whole
// header.
enum class Field { Stored, Skipped, Refused };

// One field line in its Latin-1 form.
Field storeField(HttpHeader &h, const QByteArray &line)
{
    const int colon = line.indexOf(':');
    // A colon at the very start means an empty key, so it is handled like an empty line.
    if (line.isEmpty() || colon == 0) {
        Logger::logFormatted<WARNING>("HttpHeader::addKeyVal, s.length:$, key.length == 0",
                                      line.size());
        return Field::Skipped;
    }
    if (colon < 0) {
        Logger::logFormatted<WARNING>("HttpHeader::addKeyVal, *p == 0, keyVal '$'", forLog(line));
        return Field::Skipped;
    }
    const QByteArray keyBytes = line.left(colon);
    const QString key = QString::fromLatin1(keyBytes.constData(), keyBytes.size());
    // Checked on the bytes: Qt's conversions of a byte array stop at its first NUL.
    if (line.contains('\r') || line.contains('\n') || line.contains('\0')) {
        // For a secret field only the key is logged, since the value could lie within the first 80
        // characters of the line.
        Logger::logFormatted<WARNING>("HttpHeader::addKeyVal, line break or NUL in '$'",
                                      isSecretField(key) ? forLog(key) : forLog(line));
        return Field::Refused;
    }
    // Drops a single space after the colon: "A: b" and "A:b" both give "b", and a second space
    // would belong to the value.
    int valueStart = colon + 1;
    if (valueStart < line.size() && line.at(valueStart) == ' ')
        ++valueStart;
    // The line carries the peer's bytes one per character, so UTF-8 text in a value becomes
    // readable only here.
    const QString value = QString::fromUtf8(line.mid(valueStart));
    // Two different lengths would leave open where the body ends, so the header is refused. The
    // compare is on text: "5" twice is accepted, "5" and "05" are not. Other repeated fields
    // simply replace the earlier value.
    if (key.compare(kContentLength, Qt::CaseInsensitive) == 0 && h.hasKey(key)
        && h.getString(key, QString()) != value) {
        Logger::logFormatted<WARNING>("HttpHeader::addKeyVal, second Content-Length '$' after '$'",
                                      forLog(value), forLog(h.getString(key, QString())));
        return Field::Refused;
    }
    h.setString(key, value);
    return Field::Stored;
}

} // namespace

// Matches upper case only; FirstLine::getRequestType raises the case before it asks.
REQUEST_TYPE requestTypeFromString(const QString &s)
{
    if (s == QLatin1String("GET"))
        return GET;
    if (s == QLatin1String("POST"))
        return POST;
    if (s == QLatin1String("HEAD"))
        return HEAD;
    Logger::logFormatted<TEST>("::requestTypeFromString - type is '$'", forLog(s));
    return NOT_SUPPORTED;
}

QString stringFromRequestType(REQUEST_TYPE t)
{
    switch (t) {
    case GET:
        return QStringLiteral("GET");
    case POST:
        return QStringLiteral("POST");
    case HEAD:
        return QStringLiteral("HEAD");
    case NOT_SUPPORTED:
        return QStringLiteral("NOT_SUPPORTED");
    }
    // Reached only by a value outside the enumeration, for instance one made by a cast.
    return QStringLiteral("???stringFromRequestType??? should not be here");
}

// ---- FirstLine ------------------------------------------------------------------------------

void FirstLine::scan()
{
    // Starts from an empty tokenizer, so nothing from an earlier first line is left over.
    toks = Tokenizer();
    toks.scan(strLine, QStringLiteral(" \t"), false);
}

// A request line has exactly three parts, as in "GET /x HTTP/1.1". An unencoded space in the
// resource makes four and fails.
bool FirstLine::scanRequestLine()
{
    scan();
    if (toks.size() == 3) {
        Logger::logFormatted<DEBUG>("FirstLine::scanRequestLine - strLine '$'", forLog(strLine));
        return true;
    }
    Logger::logFormatted<WARNING>("FirstLine::scanRequestLine - toks.size() != 3, we have $ token",
                                  toks.size());
    Logger::logFormatted<WARNING>("first line '$'", forLog(strLine));
    Logger::logFormatted<DEBUG>("");
    return false;
}

// Two parts are enough, because the reason text may be missing: "HTTP/1.1 404 Not Found" sets code
// to 404. A second part that is no number sets code to 0 and still returns true, so callers check
// the code as well.
bool FirstLine::scanResponseLine()
{
    scan();
    if (toks.size() >= 2) {
        bool ok = false;
        const unsigned int c = toks[1].toUInt(&ok, 10);
        code = ok ? c : 0;
        return true;
    }
    Logger::logFormatted<ERROR>("FirstLine::scanResponseLine - toks.size() < 2, we have $ token",
                                toks.size());
    Logger::logFormatted<ERROR>("FirstLine::scanResponseLine - strLine '$'", forLog(strLine));
    return false;
}

// Needs a scanned line of three tokens. "HTTP/1.0 200 OK" also has three, but its first token is
// no known method and gives NOT_SUPPORTED.
REQUEST_TYPE FirstLine::getRequestType() const
{
    if (toks.size() != 3) {
        Logger::logFormatted<DEBUG>("FirstLine::getRequestType - toks.size() != 3, we have $ token",
                                    toks.size());
        return NOT_SUPPORTED;
    }
    return requestTypeFromString(toks[0].toUpper());
}

QString FirstLine::getResource() const
{
    if (toks.size() != 3) {
        Logger::logFormatted<DEBUG>("FirstLine::getResource - toks.size() != 3, we have $ token",
                                    toks.size());
        return QString();
    }
    return toks[1];
}

// Compares the third token exactly, case included, as the two tests after it do. In a response
// that token belongs to the reason text, so these tests serve requests.
bool FirstLine::isHttp1() const
{
    if (toks.size() != 3) {
        Logger::logFormatted<DEBUG>("FirstLine::isHttp1 - toks.size() != 3, we have $ token",
                                    toks.size());
        return false;
    }
    return toks[2] == QLatin1String("HTTP/1.0");
}

bool FirstLine::isHttp11() const
{
    if (toks.size() != 3) {
        Logger::logFormatted<DEBUG>("FirstLine::isHttp11 - toks.size() != 3, we have $ token",
                                    toks.size());
        return false;
    }
    return toks[2] == QLatin1String("HTTP/1.1");
}

bool FirstLine::isHttp2() const
{
    if (toks.size() != 3) {
        Logger::logFormatted<DEBUG>("FirstLine::isHttp2 - toks.size() != 3, we have $ token",
                                    toks.size());
        return false;
    }
    return toks[2] == QLatin1String("HTTP/2");
}

void FirstLine::setAnswerCode(unsigned int c)
{
    code = c;
    strLine = xprintF("HTTP/1.0 $ OK", c);
    // Splits the new line at once, so that the tokens agree with the text and the code.
    scan();
}

// ---- HttpHeader: construction and the field store -------------------------------------------

HttpHeader::HttpHeader(bool isRequest)
    : flagRequest(isRequest)
{ }

// Stores the line without splitting it, so tokens and code stay unset until one of the scans runs.
// A refused line leaves the first line empty.
HttpHeader::HttpHeader(const QString &line)
    : flagRequest(false)
{
    setFirstLineText(line, "HttpHeader::HttpHeader");
}

HttpHeader::HttpHeader(const char *line)
    : HttpHeader(QString::fromUtf8(line))
{ }

// Code 404, text "Not Found" and minor version 1 give "HTTP/1.1 404 Not Found". The scan runs only
// on an accepted line and sets the code from the text.
HttpHeader::HttpHeader(int code, const QString &text, int minorVersion)
    : flagRequest(false)
{
    if (setFirstLineText(xprintF("HTTP/1.$ $ $", minorVersion, code, text),
                         "HttpHeader::HttpHeader"))
        firstLine.scanResponseLine();
}

HttpHeader::HttpHeader(const HttpHeader &other) = default;
// noexcept lets standard containers move headers instead of copying them when they grow.
HttpHeader::HttpHeader(HttpHeader &&other) noexcept = default;
HttpHeader &HttpHeader::operator=(const HttpHeader &other) = default;
HttpHeader &HttpHeader::operator=(HttpHeader &&other) noexcept = default;
HttpHeader::~HttpHeader() = default;

// A refused line leaves the previous one in place. The tokens are not renewed here, so a caller
// that needs them scans afterwards; caller only names the origin in the log.
bool HttpHeader::setFirstLineText(const QString &line, const char *caller)
{
    if (hasLineBreakOrNul(line)) {
        Logger::logFormatted<WARNING>("$, line break or NUL in the first line '$'", caller,
                                      forLog(line));
        return false;
    }
    firstLine.strLine = line;
    return true;
}

// Tries the exact spelling first and walks through the fields only when that fails, so
// "content-length" finds a stored "Content-Length". The pointer leads into attributes and must not
// be used after that entry is gone; null means no such field.
const QString *HttpHeader::storedKey(const QString &key) const
{
    const auto exact = attributes.find(key);
    if (exact != attributes.end())
        return &exact->first;
    for (const auto &kv : attributes) {
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
            return &kv.first;
    }
    return nullptr;
}

// Nothing is returned on refusal: the old value stays, and only the WARNING tells.
void HttpHeader::setString(const QString &key, const QString &value)
{
    if (hasLineBreakOrNul(key) || hasLineBreakOrNul(value)) {
        Logger::logFormatted<WARNING>("HttpHeader::setString, line break or NUL in '$: $'",
                                      forLog(key), forLog(shownValue(key, value)));
        return;
    }
    const QString *stored = storedKey(key);
    // Writing under the stored spelling keeps one entry per name. With "host" present, setting
    // "Host" replaces its value instead of adding a second field.
    XRecord::setString(stored ? *stored : key, value);
}

QString HttpHeader::getString(const QString &key, const QString &def) const
{
    const QString *stored = storedKey(key);
    // at() finds its entry, because the key was just taken from the same container.
    return stored ? attributes.at(*stored) : def;
}

bool HttpHeader::hasAttribute(const QString &key) const
{
    return storedKey(key) != nullptr;
}

bool HttpHeader::hasKey(const QString &key) const
{
    return storedKey(key) != nullptr;
}

// ---- Reading --------------------------------------------------------------------------------

bool HttpHeader::addKeyVal(const QString &line)
{
    // Expects one byte per character, as the socket readers deliver; text beyond Latin-1 belongs
    // in setString. False covers a skipped line as well as a refused one.
    return storeField(*this, line.toLatin1()) == Field::Stored;
}

// Takes a first line, then fields up to an empty line, each ended by CR LF. Fields already present
// are not cleared, and those read before a failure stay, so use a fresh object and drop it when
// the result is false.
bool HttpHeader::fromString(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    int pos = 0;
    const int firstEnd = bytes.indexOf('\n');
    // Without an LF nothing is taken from the text; a fresh header then fails at the scan of its
    // empty first line.
    if (firstEnd >= 0) {
        // The test for 0 comes first, because there is no byte before position 0 to look at.
        if (firstEnd == 0 || bytes.at(firstEnd - 1) != '\r') {
            Logger::logFormatted<DEBUG>("Header::from_String_old - strange1");
            return false;
        }
        // Leaves out the CR: in "GET / HTTP/1.1" with CR LF the LF is at 15, so the first 14 bytes
        // are kept.
        const QByteArray line = bytes.left(firstEnd - 1);
        if (line.contains('\r') || line.contains('\0')) {
            Logger::logFormatted<DEBUG>("HttpHeader::fromString, CR or NUL in the first line '$'",
                                        forLog(line));
            return false;
        }
        firstLine.strLine = QString::fromLatin1(line);
        pos = firstEnd + 1;
        for (;;) {
            const int end = bytes.indexOf('\n', pos);
            if (end < 0)
                break; // an unfinished last line is ignored
            if (end == pos || bytes.at(end - 1) != '\r') {
                Logger::logFormatted<DEBUG>("Header::from_String_old - strange2");
                Logger::logFormatted<DEBUG>("<<<$>>>", forLog(bytes.mid(pos, end - pos)));
                Logger::logFormatted<DEBUG>("");
                return false;
            }
            const QByteArray field = bytes.mid(pos, end - 1 - pos);
            pos = end + 1;
            if (field.isEmpty())
                break; // the header ends here; what follows is body
            // A skipped line, such as one without a colon, does not end the reading.
            if (storeField(*this, field) == Field::Refused)
                return false;
        }
    }
    // Assumed until a response line has been split successfully, so a failed scan leaves the flag
    // at true.
    flagRequest = true;
    const QString &s = firstLine.strLine;
    // A response begins with the protocol name, a request with its method, so the start decides
    // which scan applies.
    if (s.startsWith(QLatin1String("HTTP")) || s.startsWith(QLatin1String("http"))
        || s.startsWith(QLatin1String("Http"))) {
        if (firstLine.scanResponseLine()) {
            flagRequest = false;
            return true;
        }
    } else if (firstLine.scanRequestLine()) {
        return true;
    }
    Logger::logFormatted<DEBUG>("HttpHeader::from_String_old - first line is not HTTP");
    return false;
}

// Adds fields to what is already there and leaves the first line alone. It is more lenient than
// fromString, which insists on CR LF.
bool HttpHeader::fromStringWithoutFirstLine(const QString &text)
{
    if (text.isEmpty()) {
        Logger::logFormatted<ERROR>("HttpHeader::fromStringWithoutFirstLine, s == '' ");
        return false;
    }
    // Lines end in LF or CR LF; any other CR stays in its line, which refuses it.
    const QByteArray bytes = text.toLatin1();
    for (int start = 0; start < bytes.size();) {
        const int end = bytes.indexOf('\n', start);
        if (end < 0)
            break; // an unfinished last line is ignored
        QByteArray line = bytes.mid(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        // An empty line is passed over and does not end the header here, so fields after it are
        // stored too.
        if (!line.isEmpty() && storeField(*this, line) == Field::Refused)
            return false;
    }
    return true;
}

// sock must not be null. Takes the header's lines off the socket and leaves what follows for the
// caller, apart from the one further line that readOneMoreLine asks for.
bool HttpHeader::fromSocket(BasicSocket *sock, bool readOneMoreLine)
{
    if (!sock)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("sock == NULL"));
    QTcpSocket &qs = *sock->getSocket();
    // At most 29 non-empty lines with the first one included, and 1024 bytes a line; the byte
    // budget and the deadline keep their defaults.
    detail::HeaderBounds bounds {29, 1024};
    detail::HeaderRead r = detail::collectHeader(qs, bounds);
    if (!r.ok()) {
        detail::logHeaderFailure(r, bounds,
                                 {"HttpHeader::fromSocket", "HttpHeader::fromSocket, read 1.... ?",
                                  "HttpHeader::fromSocket, read 2.... ?",
                                  "HttpHeader::fromSocket, read 3.... ?"});
        return false;
    }
    if (readOneMoreLine) {
        QByteArray extra;
        // Uses the same bounds, so this line has only the time and bytes that the header left
        // over. Its content is dropped, but a failure to read it fails the whole call.
        if (detail::readHeaderLine(qs, extra, bounds) != detail::LineRead::Line) {
            Logger::logFormatted<WARNING>("HttpHeader::fromSocket, read 3.... ?");
            return false;
        }
    }
    // Latin-1 turns each byte into one character and fromString turns it back, so UTF-8 values
    // arrive unharmed in storeField.
    return fromString(QString::fromLatin1(r.text));
}

bool HttpHeader::fromSocketClassic(Socket *sock)
{
    if (!sock)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("socket == NULL"));
    // The same line count as in fromSocket, but up to 4000 bytes a line.
    detail::HeaderBounds bounds {29, 4000};
    const detail::HeaderRead r = detail::collectHeader(*sock, bounds);
    if (!r.ok()) {
        detail::logHeaderFailure(r, bounds,
                                 {"HttpHeader::fromSocketClassic",
                                  "HttpHeader::fromSocketClassic , timeout",
                                  "HttpHeader::fromSocketClassic , timeout,2",
                                  "HttpHeader::fromSocketClassic, read 3.... ?"});
        return false;
    }
    return fromString(QString::fromLatin1(r.text));
}

// ---- Writing and showing --------------------------------------------------------------------

QString HttpHeader::toStringCRLF(unsigned int) const
{
    // Tests the first line and the fields once more, because this is the last step before the text
    // leaves and it should not depend on how they were filled. A bad part is left out with a
    // WARNING and the rest is still written.
    QString out;
    const QString &first = firstLine.strLine;
    if (!first.isEmpty()) {
        if (hasLineBreakOrNul(first))
            Logger::logFormatted<WARNING>("HttpHeader::toStringCRLF, first line '$' left out",
                                          forLog(first));
        else
            out += first + QLatin1String("\r\n");
    }
    for (const auto &kv : attributes) {
        if (hasLineBreakOrNul(kv.first) || hasLineBreakOrNul(kv.second)) {
            Logger::logFormatted<WARNING>("HttpHeader::toStringCRLF, field '$' left out",
                                          forLog(kv.first));
            continue;
        }
        out += kv.first + QLatin1String(": ") + kv.second + QLatin1String("\r\n");
    }
    // The empty line ends the header and is written even when there are no fields, so a body can
    // be appended directly.
    out += QLatin1String("\r\n");
    return out;
}

// Masks the values of secret fields and prints the others in full; only the first line is clipped.
void HttpHeader::showContents(unsigned int space, unsigned int level, KeyValueFormatter) const
{
    Logger::logFormatted(level, space, "HttpHeader");
    if (!firstLine.strLine.isEmpty())
        Logger::logFormatted(level, space + 4, "<<<$>>>", forLog(firstLine.strLine));
    for (const auto &kv : attributes)
        Logger::logFormatted(level, space + 8, "$: '$'", kv.first, shownValue(kv.first, kv.second));
    Logger::logFormatted(level, space, "~Header");
}

void HttpHeader::showContentsOnly(unsigned int space, unsigned int level) const
{
    Logger::logFormatted(level, space, "Header [$]", countAttributes());
    for (const auto &kv : attributes)
        Logger::logFormatted(level, space + 4, "$: '$'", kv.first, shownValue(kv.first, kv.second));
    Logger::logFormatted(level, space, "~Header");
}

// ---- Request data ---------------------------------------------------------------------------

void HttpHeader::setGetResource(const QString &url)
{
    QUrl u(url, QUrl::TolerantMode);
    // "example.org/x" would otherwise be read as a mere path without a host.
    if (u.scheme().isEmpty())
        u = QUrl(QStringLiteral("http://") + url, QUrl::TolerantMode);
    // In encoded form a space becomes "%20", so the request line keeps its three parts.
    const QString path = u.path(QUrl::FullyEncoded);
    Logger::logFormatted<TEST>("host: '$'", forLog(u.host(QUrl::FullyEncoded)));
    Logger::logFormatted<TEST>("path: '$'", forLog(path));
    Logger::logFormatted<TEST>("scheme: '$'", forLog(u.scheme()));
    // Another scheme, https included, ends here with the header unchanged.
    if (u.scheme() != QLatin1String("http")) {
        Logger::logFormatted<WARNING>("HttpHeader::setGetResource - '$' not supported yet!",
                                      forLog(u.scheme()));
        return;
    }
    QString host = u.host(QUrl::FullyEncoded);
    if (!u.isValid() || host.isEmpty()) {
        Logger::logFormatted<WARNING>("HttpHeader::setGetResource - no host in '$'", forLog(url));
        return;
    }
    // QUrl gives an IPv6 address without brackets. They are put back, "::1" becoming "[::1]", so
    // that its colons differ from the one before the port; getHost and getPort rely on this.
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    // -1 means that the URL names no port. 80 is the default and is left out, while 8080 gives
    // "example.org:8080".
    if (u.port() != -1 && u.port() != 80)
        host += QLatin1Char(':') + QString::number(u.port());
    QString resource = path.isEmpty() ? QStringLiteral("/") : path;
    if (u.hasQuery())
        resource += QLatin1Char('?') + u.query(QUrl::FullyEncoded);
    const QString line = QLatin1String("GET ") + resource + QLatin1String(" HTTP/1.1");
    // The host is tested before the first line is set, so both change or neither does. The line is
    // stored without a scan, so getResource needs scanRequestLine first.
    if (hasLineBreakOrNul(host) || !setFirstLineText(line, "HttpHeader::setGetResource"))
        return;
    setString(kHost, host);
}

// Gives the Host field without port and brackets: "example.org:8080" yields "example.org",
// "[::1]:8080" yields "::1". A missing field gives an empty string.
QString HttpHeader::getHost() const
{
    const QString s = getString(kHost, QString());
    if (s.startsWith(QLatin1Char('['))) {
        const int close = s.indexOf(QLatin1Char(']'));
        // Requires at least one character between the brackets; "[]" falls through to the split at
        // colons.
        if (close > 1)
            return s.mid(1, close - 1);
    }
    const Tokenizer t(s, QStringLiteral(":"), false);
    if (t.size() == 0) {
        Logger::logFormatted<DEBUG>("HttpHeader::getHost, what ????, s '$'", forLog(s));
        return QString();
    }
    return t[0];
}

// Falls back to 80 when the field is missing, names no port, or has one that is no number from 1
// to 65535.
unsigned int HttpHeader::getPort() const
{
    const QString s = getString(kHost, QString());
    QString portText;
    if (s.startsWith(QLatin1Char('[')) && s.indexOf(QLatin1Char(']')) > 1) {
        const int close = s.indexOf(QLatin1Char(']'));
        // Only a colon right after the bracket starts a port. For "[::1]" portText stays empty,
        // the conversion fails and 80 is returned.
        if (s.mid(close + 1).startsWith(QLatin1Char(':')))
            portText = s.mid(close + 2);
    } else {
        const Tokenizer t(s, QStringLiteral(":"), false);
        if (t.size() == 0) {
            Logger::logFormatted<DEBUG>("HttpHeader::getPort, what ????, s '$'", forLog(s));
            return 80;
        }
        if (t.size() == 1) {
            Logger::logFormatted<DEBUG>("HttpHeader::getPort, standard, return 80");
            return 80;
        }
        portText = t[1];
    }
    bool ok = false;
    // The wide signed type lets "70000" and "-1" convert, so that the range test turns them down
    // instead of a narrowing cast bending them into a port.
    const long long p = portText.toLongLong(&ok, 10);
    return ok && p >= 1 && p <= 65535 ? unsigned(p) : 80U;
}

// ---- Named fields ---------------------------------------------------------------------------

QString HttpHeader::accept(const QString &def) const
{
    return getString(kAccept, def);
}
void HttpHeader::setAccept(const QString &v)
{
    setString(kAccept, v);
}
// An empty result can mean a missing field or an empty one; hasKey tells them apart. The other
// getters without a default behave the same way.
QString HttpHeader::acceptEncoding() const
{
    return getString(kAcceptEncoding, QString());
}
void HttpHeader::setAcceptEncoding(const QString &v)
{
    setString(kAcceptEncoding, v);
}
// The default is used only when the field is missing; a field stored with an empty value wins over
// it.
QString HttpHeader::acceptLanguage(const QString &def) const
{
    return getString(kAcceptLanguage, def);
}
void HttpHeader::setAcceptLanguage(const QString &v)
{
    setString(kAcceptLanguage, v);
}
QString HttpHeader::cacheControl() const
{
    return getString(kCacheControl, QString());
}
void HttpHeader::setCacheControl(const QString &v)
{
    setString(kCacheControl, v);
}
QString HttpHeader::connection() const
{
    return getString(kConnection, QString());
}
// Only the field itself counts: without it the answer is false, whatever the HTTP version. Looking
// for a part of the value also finds it in a list such as "keep-alive, Upgrade".
bool HttpHeader::isKeepAlive() const
{
    const QString c = connection();
    return !c.isEmpty() && c.contains(QLatin1String("keep-alive"));
}
void HttpHeader::setConnection(const QString &v)
{
    setString(kConnection, v);
}
void HttpHeader::setConnectionKeepAlive()
{
    setString(kConnection, QStringLiteral("keep-alive"));
}
QString HttpHeader::contentType() const
{
    return getString(kContentType, QString());
}
// Writes the Content-Type field that contentType reads back.
void HttpHeader::setMime(const QString &v)
{
    setString(kContentType, v);
}
QString HttpHeader::getContenLanguage(const QString &def) const
{
    return getString(kContentLanguage, def);
}
void HttpHeader::setContenLanguage(const QString &v)
{
    setString(kContentLanguage, v);
}
// 0 stands for a missing field as well as for an empty body; ask hasKey where that matters.
unsigned long long HttpHeader::getContentLength() const
{
    return getULong(kContentLength, 0);
}
// The length is not checked here, so pass 0 or more.
void HttpHeader::setContenLen(long long length)
{
    setLong(kContentLength, length);
}
QString HttpHeader::copyright() const
{
    return getString(kCopyright, QString());
}
void HttpHeader::setCopyright(const QString &v)
{
    setString(kCopyright, v);
}
QString HttpHeader::description() const
{
    return getString(kDescription, QString());
}
void HttpHeader::setDecription(const QString &v)
{
    setString(kDescription, v);
}
QString HttpHeader::expires() const
{
    return getString(kExpires, QString());
}
void HttpHeader::setExpires(const QString &v)
{
    setString(kExpires, v);
}
// The field as stored, port and brackets included; getHost and getPort take it apart.
QString HttpHeader::host() const
{
    return getString(kHost, QString());
}
// Stored as given: an IPv6 address needs its brackets here, or getHost and getPort split it at its
// own colons.
void HttpHeader::setHost(const QString &v)
{
    setString(kHost, v);
}
QString HttpHeader::lastModified() const
{
    return getString(kLastModified, QString());
}
void HttpHeader::setLastModified(const QString &v)
{
    setString(kLastModified, v);
}
QString HttpHeader::userAgent() const
{
    return getString(kUserAgent, QString());
}
void HttpHeader::setUserAgent(const QString &v)
{
    setString(kUserAgent, v);
}
// A missing field reads as 0, the same as a field that is set to 0.
int HttpHeader::upgradeInsecureRequest() const
{
    return getInt(kUpgradeInsecure, 0);
}
void HttpHeader::setUpgradeInsecureRequest(int v)
{
    setInt(kUpgradeInsecure, v);
}

} // namespace orv
