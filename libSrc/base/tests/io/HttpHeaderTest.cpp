/*
 * Checks how HTTP header text becomes a first line plus named fields, and how both are written
 * back as text. Parsing cases feed a text, usually built by crlf, to fromString and read the
 * result through the getters; the others fill a header through setters and compare what
 * toStringCRLF gives. Refused input is judged by the return value, by what is left in the header
 * and by the captured log lines. The tables create a new header for each row, so nothing kept from
 * an earlier parse can satisfy a later check.
 */
#include <orv/HttpHeader.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <string>

using orv::HttpHeader;

namespace {

// The constant exists only for its initializer: the call runs during static initialization, so no
// test has to make it.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// Ends each entry with CR LF, the last one included. A closing "" therefore yields the empty line
// that ends a header: {"A: 1", ""} becomes "A: 1", CR LF, CR LF. Entries are C strings, so a zero
// byte cannot be passed this way.
QString crlf(std::initializer_list<const char *> lines)
{
    QString out;
    for (const char *l : lines)
        out += QLatin1String(l) + QLatin1String("\r\n");
    return out;
}

} // namespace

TEST(HttpHeaderTest, RequestAndStatusLines)
{
    HttpHeader req;
    ASSERT_TRUE(req.fromString(crlf({"GET /a HTTP/1.1", "Host: server:8080", ""})));
    EXPECT_EQ(req.firstLine.getRequestType(), orv::GET);
    EXPECT_EQ(req.getResource(), "/a");
    EXPECT_TRUE(req.firstLine.isHttp11());
    EXPECT_TRUE(req.isRequest());
    EXPECT_FALSE(req.firstLine.isRequest()); // no status code: the first line's own sense
    EXPECT_EQ(req.getHost(), "server");
    EXPECT_EQ(req.getPort(), 8080u);

    HttpHeader resp;
    ASSERT_TRUE(resp.fromString(crlf({"HTTP/1.1 404 Not Found", ""})));
    EXPECT_EQ(resp.getCode(), 404u);
    EXPECT_TRUE(resp.is404());
    EXPECT_FALSE(resp.isRequest());
    // False although the line names HTTP/1.1: the blank inside "Not Found" splits the line into
    // HTTP/1.1, 404, Not and Found.
    EXPECT_FALSE(resp.firstLine.isHttp11()); // four tokens

    // Only these three spellings make a status line.
    const struct
    {
        const char *line;
        bool request;
    } rows[] = {{"http/1.0 200 OK", false}, {"Http/1.0 200 OK", false}, {"hTTP/1.0 200 OK", true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        HttpHeader h;
        // All three spellings parse successfully. The spelling decides only whether the line then
        // counts as a request, so a true result does not tell which kind was read.
        ASSERT_TRUE(h.fromString(crlf({row.line, ""})));
        EXPECT_EQ(h.isRequest(), row.request);
    }
    // The function compares exact case, yet the parsed line below yields GET from "get": the parse
    // path folds case on its own.
    EXPECT_EQ(orv::requestTypeFromString("get"), orv::NOT_SUPPORTED);
    HttpHeader lower;
    ASSERT_TRUE(lower.fromString(crlf({"get / HTTP/1.1", ""})));
    EXPECT_EQ(lower.firstLine.getRequestType(), orv::GET);
}

TEST(HttpHeaderTest, ConstructorsAndRescans)
{
    const HttpHeader fromText("GET / HTTP/1.1"); // a C string is a first line, not a flag
    EXPECT_EQ(fromText.firstLine.strLine, "GET / HTTP/1.1");
    // The constructor keeps the text, but isRequest stays false, unlike after fromString with a
    // GET line.
    EXPECT_FALSE(fromText.isRequest());

    HttpHeader h(200, "OK", 1);
    EXPECT_EQ(h.firstLine.strLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(h.getCode(), 200u);
    // A later scan replaces the tokens instead of adding to them.
    ASSERT_TRUE(h.fromString(crlf({"GET /x HTTP/1.0", ""})));
    EXPECT_EQ(h.getResource(), "/x");
    EXPECT_TRUE(h.firstLine.isHttp1());
    // The request line turns into a status line: the version HTTP/1.0 is carried over from the
    // scan, 500 becomes the second token, and the reason reads OK even for this code. Text and
    // tokens have to change together, which the next checks compare.
    h.firstLine.setAnswerCode(500);
    EXPECT_EQ(h.firstLine.strLine, "HTTP/1.0 500 OK");
    EXPECT_EQ(h.firstLine.toks.size(), 3u);
    EXPECT_EQ(h.firstLine.toks[1], "500");
}

TEST(HttpHeaderTest, FieldLines)
{
    HttpHeader h;
    ASSERT_TRUE(h.fromString(
        crlf({"GET / HTTP/1.1", "Accept:  text/plain", "Empty:", "no colon", ": starts with colon",
              "cache-control: no-cache", "Content-Length: 12", "content-length: 12", ""})));
    EXPECT_EQ(h.accept(QString()), " text/plain"); // one blank skipped, the second kept
    EXPECT_TRUE(h.hasKey("Empty"));
    // The default stands for an absent field only; a field that is present without a value gives
    // the empty string.
    EXPECT_EQ(h.getString("Empty", "def"), "");
    EXPECT_EQ(h.cacheControl(), "no-cache"); // names match without regard to case
    EXPECT_EQ(h.getContentLength(), 12u);
    // Accept, Empty, cache-control and Content-Length remain. The line without a colon and the one
    // starting with a colon are skipped without failing the parse, and the second length merges
    // with the first because both say 12.
    EXPECT_EQ(h.countAttributes(), 4u);
    // The stored spelling is written; upper-case keys first.
    h.setConnectionKeepAlive();
    EXPECT_TRUE(h.isKeepAlive());
    // Each field is written as name, colon, one blank and value. So Accept shows two blanks again,
    // one written and one kept in the value, and Empty ends in a blank.
    EXPECT_EQ(h.toStringCRLF(),
              crlf({"GET / HTTP/1.1", "Accept:  text/plain", "Connection: keep-alive",
                    "Content-Length: 12", "Empty: ", "cache-control: no-cache", ""}));
    // Without a first line and fields only the closing empty line is left.
    EXPECT_EQ(HttpHeader().toStringCRLF(), "\r\n");

    HttpHeader named;
    named.setCacheControl("a");
    named.setConnection("b");
    named.setContenLen(7);
    named.setUpgradeInsecureRequest(1);
    EXPECT_TRUE(named.isUpgradeInsecureRequest());
    // Each setter brings its own spelling of the name, and that decides the order: CACHE-CONTROL
    // comes before Connection because 'A' sorts before 'o'.
    EXPECT_EQ(named.toStringCRLF(),
              crlf({"CACHE-CONTROL: a", "Connection: b", "Content-Length: 7",
                    "Upgrade-Insecure-Requests: 1", ""}));
}

TEST(HttpHeaderTest, TheHeaderEndsAtTheFirstEmptyLine)
{
    HttpHeader h;
    // Text behind the empty line does not fail the parse; reading of fields just stops there.
    ASSERT_TRUE(h.fromString(crlf({"POST / HTTP/1.1", "A: 1", "", "B: 2", "C: 3"})));
    EXPECT_TRUE(h.hasKey("A"));
    EXPECT_FALSE(h.hasKey("B")); // body, never fields
    EXPECT_FALSE(h.hasKey("C"));
}

TEST(HttpHeaderTest, RefusedTexts)
{
    const struct
    {
        const char *name;
        QString text;
    } rows[] = {
        {"first line ends in LF", QStringLiteral("GET / HTTP/1.1\nA: 1\r\n\r\n")},
        {"field ends in LF", QStringLiteral("GET / HTTP/1.1\r\nA: 1\n\r\n")},
        {"CR inside a value", QStringLiteral("GET / HTTP/1.1\r\nA: 1\rB: 2\r\n\r\n")},
        {"CR inside the first line", QStringLiteral("GET /\r HTTP/1.1\r\n\r\n")},
        {"NUL inside a value", QString::fromLatin1("GET / HTTP/1.1\r\nA: 1\0 2\r\n\r\n", 28)},
        {"two lengths", crlf({"GET / HTTP/1.1", "Content-Length: 1", "content-length: 2", ""})},
        {"no first line", QStringLiteral("A: 1")},
    };
    // Equal lengths pass in FieldLines, while 1 against 2 is refused here, since two different
    // lengths would leave the end of the body undecided.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        HttpHeader h;
        EXPECT_FALSE(h.fromString(row.text));
        // A refused text may leave the fields read before the bad line in the header. The loop
        // therefore checks that no stored value holds a CR or a zero byte instead of expecting an
        // empty header.
        for (const auto &kv : h.getAttributes()) {
            EXPECT_FALSE(kv.second.contains(QLatin1Char('\r')));
            EXPECT_FALSE(kv.second.contains(QChar(0)));
        }
    }
}

TEST(HttpHeaderTest, LineBreaksNeverReachTheText)
{
    HttpHeader h(200, "OK\r\nSet-Cookie: x=1", 1); // refused: no first line at all
    EXPECT_EQ(h.firstLine.strLine, "");
    h.setHost("a\r\nX-Injected: 1");
    h.setString("X-\nKey", "v");
    // The explicit length 3 keeps the zero byte in the string; without it the value would end
    // after "a".
    h.setString("Z", QString::fromLatin1("a\0b", 3));
    // The setters drop the whole call instead of stripping the bad characters, whether these stand
    // in the value or in the name.
    EXPECT_EQ(h.countAttributes(), 0u);
    // Fields and first line filled around the checks are left out of the text.
    h.firstLine.strLine = "HTTP/1.1 200 OK\r\nX-Injected: 1";
    h.setMime("text/html");
    EXPECT_EQ(h.toStringCRLF(), crlf({"Content-Type: text/html", ""}));

    HttpHeader fields;
    // Line ends are judged less strictly here than in fromString: a lone LF ends a line as well as
    // CR LF does. A CR inside a line still fails the call, and so does an empty text.
    EXPECT_TRUE(fields.fromStringWithoutFirstLine("A: 1\nB: 2\r\n"));
    EXPECT_EQ(fields.countAttributes(), 2u);
    EXPECT_FALSE(fields.fromStringWithoutFirstLine("C: 3\rD: 4\n"));
    EXPECT_FALSE(fields.hasKey("C"));
    EXPECT_FALSE(fields.fromStringWithoutFirstLine(""));
}

TEST(HttpHeaderTest, HostAndPort)
{
    // Text behind the colon that is no number from 1 to 65535 gives port 80, but the host is still
    // split off: "x:70000" gives x and 80. Brackets shield the colons of an IPv6 address and are
    // removed, so "[::1]:8080" gives ::1 and 8080. A colon at the very start begins no port:
    // ":8080" gives the host 8080.
    const struct
    {
        const char *value; // null: no field
        const char *host;
        unsigned port;
    } rows[] = {
        {nullptr, "", 80},        {"", "", 80},
        {"server", "server", 80}, {"server:abc", "server", 80},
        {":8080", "8080", 80},    {"x:-1", "x", 80}, // never a port outside 1 to 65535
        {"x:0", "x", 80},         {"x:70000", "x", 80},
        {"x:65535", "x", 65535},  {"[::1]:8080", "::1", 8080},
        {"[::1]", "::1", 80},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.value ? row.value : "(none)");
        HttpHeader h;
        if (row.value)
            h.setHost(row.value);
        EXPECT_EQ(h.getHost(), QLatin1String(row.host));
        EXPECT_EQ(h.getPort(), row.port);
    }
}

TEST(HttpHeaderTest, GetRequestForAUrl)
{
    // Port 80 is left out of the Host field, while 8080 stays. A missing path becomes "/", also in
    // front of a query, and the fragment is dropped. IPv6 brackets stay, because host() gives the
    // field as stored, unlike getHost().
    const struct
    {
        const char *url;
        const char *line;
        const char *host;
    } rows[] = {
        {"server/dir/x.html", "GET /dir/x.html HTTP/1.1", "server"},
        {"a?b=1", "GET /?b=1 HTTP/1.1", "a"},
        {"http://h:8080/p?q=1#frag", "GET /p?q=1 HTTP/1.1", "h:8080"},
        {"http://h:80/", "GET / HTTP/1.1", "h"},
        {"http://[::1]:81/x", "GET /x HTTP/1.1", "[::1]:81"},
        // Escaped line breaks stay escaped.
        {"host/a%0D%0AX-Injected:%201", "GET /a%0D%0AX-Injected:%201 HTTP/1.1", "host"},
        {"host/a b", "GET /a%20b HTTP/1.1", "host"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.url);
        HttpHeader h;
        h.setGetResource(row.url);
        EXPECT_EQ(h.firstLine.strLine, QLatin1String(row.line));
        EXPECT_EQ(h.host(), QLatin1String(row.host));
        // The three line ends belong to the request line, the Host field and the closing empty
        // line. If %0D%0A were decoded on the way, the count would rise.
        EXPECT_EQ(h.toStringCRLF().count(QLatin1String("\r\n")), 3);
    }
    HttpHeader tls;
    // An https address is not turned into a request: neither the first line nor the Host field is
    // set.
    tls.setGetResource("https://server/x");
    EXPECT_EQ(tls.firstLine.strLine, "");
    EXPECT_EQ(tls.countAttributes(), 0u);
}

TEST(HttpHeaderTest, LogsShowNoSecretsAndNoWholeHeaders)
{
    orvtest::LogCapture log;
    ASSERT_TRUE(log.started);
    HttpHeader h;
    ASSERT_TRUE(h.fromString(crlf({"GET / HTTP/1.1", "Authorization: Basic c2VjcmV0",
                                   "cookie: session=secret", "Accept: */*", ""})));
    h.showContents(0, orv::INFO, orv::AbstractXRecord::kvAsString);
    h.showContentsOnly(0, orv::INFO);
    HttpHeader bad;
    // The line has 208 characters and ends in a lone LF below, so it is refused while being too
    // long to be logged whole.
    const QString longLine = QStringLiteral("X-Long: ") + QString(200, QLatin1Char('y'));
    EXPECT_FALSE(bad.fromString(QStringLiteral("GET / HTTP/1.1\r\nCookie: a=secret\r\n") + longLine
                                + QStringLiteral("\n\r\n")));
    // Refused lines of secret fields show their name only.
    EXPECT_FALSE(bad.fromString(crlf({"GET / HTTP/1.1", "Cookie: a=secret\rX: 1", ""})));
    bad.setString("Authorization", "Basic secret\r\n");
    // The capture ends here, after the last call that may log; the recorder is still read further
    // down.
    const std::vector<std::string> lines = log.stop();
    EXPECT_FALSE(orvtest::anyLineContains(lines, "secret"));
    EXPECT_FALSE(orvtest::anyLineContains(lines, "c2VjcmV0"));
    EXPECT_TRUE(orvtest::anyLineContains(lines, "Accept: '*/*'"));
    // Masking goes by field name: Accept shows its value, while Authorization appears with
    // asterisks in place of its value.
    EXPECT_TRUE(orvtest::anyLineContains(lines, "Authorization: '***'"));
    // The limit proves the shortening: the refused X-Long line alone would exceed 160 characters.
    for (const std::string &l : lines)
        EXPECT_LT(l.size(), 160u) << l;
    // A good request line is no warning.
    for (const auto &l : log.recorder->lines) {
        if (l.text.startsWith("FirstLine::scanRequestLine")) {
            // The word carries more than the level, so the DEBUG bit is tested instead of
            // comparing the whole value.
            EXPECT_TRUE(l.word & orv::DEBUG);
        }
    }
}
