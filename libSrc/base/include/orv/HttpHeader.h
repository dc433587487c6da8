#pragma once

#include <orv/base_export.h>

#include <orv/Tokenizer.h>
#include <orv/XRecord.h>

#include <QString>

namespace orv {

class BasicSocket;
struct Socket;

enum REQUEST_TYPE { GET = 0, POST = 1, HEAD = 2, NOT_SUPPORTED = 3 };

// "GET", "POST" and "HEAD" exactly; anything else is NOT_SUPPORTED.
ORV_BASE_EXPORT REQUEST_TYPE requestTypeFromString(const QString &s);
ORV_BASE_EXPORT QString stringFromRequestType(REQUEST_TYPE t);

// The first line of a header: a request line or a status line, its tokens and its status code.
struct ORV_BASE_EXPORT FirstLine
{
    // Each scan splits strLine afresh into its blank- or tab-separated tokens.
    bool scanRequestLine();
    bool scanResponseLine();
    REQUEST_TYPE getRequestType() const;
    QString getResource() const;
    // For request lines, whose version is the third token.
    bool isHttp1() const;
    bool isHttp11() const;
    bool isHttp2() const;
    // True once a status code is known, that is for a response.
    bool isRequest() const { return code > 0; }
    // A status line "HTTP/1.0 <c> OK".
    void setAnswerCode(unsigned int c);

    QString strLine;
    unsigned int code = 0;
    Tokenizer toks;

private:
    void scan();
};

// One HTTP/1.x message header: the first line and the fields, which are the record's attributes.
// Field names are looked up without regard to case; a field keeps the spelling it was first
// stored with. No line break or NUL ever enters a field or the first line, so the text written
// always has exactly the lines stored. Readers from a peer take whole lines only, within
// 10 seconds and 16 KiB per header.
struct ORV_BASE_EXPORT HttpHeader : public XRecord
{
    HttpHeader(bool isRequest = true);
    // The first line as given, not scanned; not a request.
    HttpHeader(const QString &line);
    HttpHeader(const char *line);
    // A status line "HTTP/1.<minorVersion> <code> <text>", scanned.
    HttpHeader(int code, const QString &text, int minorVersion);
    HttpHeader(const HttpHeader &other);
    HttpHeader(HttpHeader &&other) noexcept;
    HttpHeader &operator=(const HttpHeader &other);
    HttpHeader &operator=(HttpHeader &&other) noexcept;
    ~HttpHeader() override;

    // Logs the header; the values of credentials and cookies are masked.
    void showContents(unsigned int space, unsigned int level,
                      KeyValueFormatter formatter) const override;
    // A key or value holding CR, LF or NUL is refused (logged, not stored).
    void setString(const QString &key, const QString &value) override;
    QString getString(const QString &key, const QString &def) const override;
    bool hasAttribute(const QString &key) const override;
    bool hasKey(const QString &key) const override;

    // The record's own text form stays reachable beside the header's.
    using XRecord::fromString;
    // A whole header; it ends at the first empty line (what follows is body). Every line must
    // end in CR LF.
    bool fromString(const QString &text);
    // Field lines only, ended by LF or CR LF.
    bool fromStringWithoutFirstLine(const QString &text);
    // One field line "key: value"; true when stored.
    bool addKeyVal(const QString &line);
    // At most 29 lines of at most 1024 bytes.
    bool fromSocket(BasicSocket *sock, bool readOneMoreLine);
    // At most 29 lines of at most 4000 bytes.
    bool fromSocketClassic(Socket *sock);

    // The header text with CR LF line ends and the closing empty line; the argument has no
    // effect.
    QString toStringCRLF(unsigned int = 0) const;
    void showContentsOnly(unsigned int space, unsigned int level) const;

    QString getResource() const { return firstLine.getResource(); }
    unsigned int getCode() const { return firstLine.code; }
    bool is404() const { return firstLine.code == 404; }
    bool isRequest() const { return flagRequest; }
    void setRequest(bool on) { flagRequest = on; }
    // A GET request line for the URL (path kept percent-encoded, with its query) and its "Host"
    // field (with the port when it is not 80). Only http.
    void setGetResource(const QString &url);
    // From the "Host" field; the port is 80 unless the field names one from 1 to 65535.
    QString getHost() const;
    unsigned int getPort() const;

    QString accept(const QString &def) const;
    void setAccept(const QString &v);
    QString acceptEncoding() const;
    void setAcceptEncoding(const QString &v);
    QString acceptLanguage(const QString &def) const;
    void setAcceptLanguage(const QString &v);
    QString cacheControl() const;
    void setCacheControl(const QString &v);
    QString connection() const;
    bool isKeepAlive() const;
    void setConnection(const QString &v);
    void setConnectionKeepAlive();
    QString contentType() const;
    void setMime(const QString &v);
    void setContenType(const QString &v) { setMime(v); }
    QString getContenLanguage(const QString &def) const;
    void setContenLanguage(const QString &v);
    unsigned long long getContentLength() const;
    void setContenLen(long long length);
    QString copyright() const;
    void setCopyright(const QString &v);
    QString description() const;
    void setDecription(const QString &v);
    QString expires() const;
    void setExpires(const QString &v);
    QString host() const;
    void setHost(const QString &v);
    QString lastModified() const;
    void setLastModified(const QString &v);
    QString userAgent() const;
    QString getUserAgent() const { return userAgent(); }
    void setUserAgent(const QString &v);
    int upgradeInsecureRequest() const;
    bool isUpgradeInsecureRequest() const { return upgradeInsecureRequest() > 0; }
    void setUpgradeInsecureRequest(int v);

    FirstLine firstLine;
    bool flagRequest = true;

private:
    // The stored spelling of a key, or null.
    const QString *storedKey(const QString &key) const;
    // Sets the first line unless it holds a line break or NUL.
    bool setFirstLineText(const QString &line, const char *caller);
};

} // namespace orv
