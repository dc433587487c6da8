/*
 * Runs TLS connections over loopback with certificates made for each test. The fixture has openssl
 * write two keys and one certificate, which are then combined into good and bad input for
 * setupSSLConfig(). A HeaderServer uses the accepted configuration, and the client gets a socket
 * only while TrustedCertificate has the certificate in Qt's default configuration, so that object
 * must exist before the connect. Both sides are checked: the client by its socket and log, the
 * server by the outcomes it recorded.
 */
#include <orv/BasicSocket.h>
#include <orv/HttpHeader.h>
#include <orv/XServer.h>

#include "HeaderServer.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A disposable self-signed certificate for localhost and 127.0.0.1 with its PKCS#1 key, and a
// second key that does not belong to it, made by openssl in a temporary folder.
class TlsTest : public testing::Test
{
protected:
    // A failed assertion or a skip leaves SetUp() at once, and googletest then does not run the
    // test body. The tests can therefore count on all three files being there.
    void SetUp() override
    {
        ASSERT_TRUE(QSslSocket::supportsSsl()) << "Qt finds no TLS library";
        openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            GTEST_SKIP() << "openssl is not installed: no certificate can be made for the test";
        key = dir.file("key.pem");
        otherKey = dir.file("other.pem");
        cert = dir.file("cert.pem");
        // Without -traditional, newer openssl programs write the key as PKCS#8 instead of PKCS#1.
        ASSERT_TRUE(run({"genrsa", "-traditional", "-out", key, "2048"}));
        ASSERT_TRUE(run({"genrsa", "-traditional", "-out", otherKey, "2048"}));
        // The client compares the host name it connects to with the names in the certificate, so
        // localhost has to be among them or even a trusted certificate would be refused.
        ASSERT_TRUE(run({"req", "-x509", "-new", "-key", key, "-out", cert, "-days", "2", "-subj",
                         "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"}));
    }

    bool run(const QStringList &args)
    {
        QProcess p;
        p.start(openssl, args);
        // waitForFinished() is also false when the program could not be started. The exit code
        // means something only after a normal exit, so the status is tested before it.
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit
            && p.exitCode() == 0;
    }

    orvtest::TestDir dir;
    QString openssl, key, otherKey, cert;
};

// Trusts the test certificate in the default configuration while it lives.
struct TrustedCertificate
{
    explicit TrustedCertificate(const QString &certFile)
        : saved(QSslConfiguration::defaultConfiguration())
    {
        // The change goes into a copy, so that saved keeps the original for the destructor. A
        // socket takes over the default configuration when it is constructed; those that exist
        // already are not affected.
        QSslConfiguration c = saved;
        c.addCaCertificates(QSslCertificate::fromPath(certFile));
        QSslConfiguration::setDefaultConfiguration(c);
    }
    // Without the restore the certificate would stay trusted for later tests in the process, and
    // the one that expects a refusal could get a socket.
    ~TrustedCertificate() { QSslConfiguration::setDefaultConfiguration(saved); }

    QSslConfiguration saved;
};

} // namespace

TEST_F(TlsTest, ServerConfigurationRefusesWhatDoesNotLoadOrMatch)
{
    // The file exists but yields neither a certificate nor a key, so it serves for both of these
    // rows.
    const QString garbage = dir.createFile("garbage.pem", "-----BEGIN CERTIFICATE-----\nxx\n");
    const struct
    {
        const char *name;
        QString cert, key;
    } refused[] = {
        {"missing certificate", dir.file("none.pem"), key},
        {"missing key", cert, dir.file("none.pem")},
        {"no certificate in the file", garbage, key},
        {"no key in the file", cert, garbage},
        {"key of another certificate", cert, otherKey},
    };
    for (const auto &row : refused) {
        SCOPED_TRACE(row.name);
        QSslConfiguration config;
        EXPECT_FALSE(orv::XServer::setupSSLConfig(config, row.cert, row.key));
        // A refusal must not leave half a setup behind. In the "missing key" row the certificate
        // loads well, yet it must not be found in the configuration.
        EXPECT_TRUE(config.localCertificate().isNull());
        EXPECT_TRUE(config.privateKey().isNull());
    }
    QSslConfiguration config;
    ASSERT_TRUE(orv::XServer::setupSSLConfig(config, cert, key));
    EXPECT_FALSE(config.localCertificate().isNull());
    EXPECT_FALSE(config.privateKey().isNull());
}

TEST_F(TlsTest, UntrustedServerGivesNoSocket)
{
    QSslConfiguration config;
    ASSERT_TRUE(orv::XServer::setupSSLConfig(config, cert, key));
    // The server is handed a pointer to the configuration, which is declared earlier and so
    // outlives it.
    orvtest::HeaderServer server(orvtest::ServerKind::Qt, &config);
    orvtest::LogCapture log;
    std::unique_ptr<orv::BasicSocket> s(
        orv::BasicSocket::connectToHost(QStringLiteral("localhost"), server.port(), true, 5000));
    EXPECT_EQ(s, nullptr);
    const auto lines = log.stop("BasicSocket::connectToHost");
    // The assertion guards the next line, as back() must not be called on an empty list.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("TLS not established"), std::string::npos) << lines.back();
    // The server records the failed connection as an outcome too, so waiting for one is enough
    // here.
    const auto outcomes = server.waitFor(1);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].accepted);
}

TEST_F(TlsTest, TrustedServerRoundTrip)
{
    QSslConfiguration config;
    ASSERT_TRUE(orv::XServer::setupSSLConfig(config, cert, key));
    orvtest::HeaderServer server(orvtest::ServerKind::Qt, &config);
    const TrustedCertificate trusted(cert);
    std::unique_ptr<orv::BasicSocket> s(
        orv::BasicSocket::connectToHost(QStringLiteral("localhost"), server.port(), true, 5000));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isSSL());
    orv::HttpHeader request;
    // Host and path are given as one text; the server sees only the part from the slash on, as the
    // last check shows.
    request.setGetResource(QStringLiteral("localhost/secure?x=1"));
    ASSERT_TRUE(s->sendHttpHeader(&request));
    // Until it is flushed the request may still sit in the socket's write buffer, and the reply
    // would never come.
    ASSERT_TRUE(s->flushWrite(5000));
    orv::HttpHeader reply;
    ASSERT_TRUE(reply.fromSocket(s.get(), false));
    EXPECT_EQ(reply.getCode(), 200u);
    const auto outcomes = server.waitFor(1);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].accepted);
    EXPECT_TRUE(outcomes[0].tls);
    EXPECT_EQ(outcomes[0].header.getResource(), "/secure?x=1");
}
