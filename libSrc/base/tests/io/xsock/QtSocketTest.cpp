/*
 * Checks the Qt-based sockets over loopback, with client and server in the test thread and no
 * event loop running. Bytes move only inside the blocking calls, so what is sent has to be
 * flushed, and the receiver has to wait for it before its buffer is examined; QtPair::send() does
 * both. Other tests cover failed connects, told apart by their log lines, URLs with and without a
 * port, and the text form of addresses.
 */
#include <orv/BasicSocket.h>
#include <orv/HttpHeader.h>
#include <orv/XServer.h>
#include <orv/XSocket.h>

#include "LogRecorder.h"
#include "QtPrinters.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Client and server side of one loopback connection, both in this thread: the blocking calls
// move the bytes.
struct QtPair
{
    // Declared first and so destroyed last: both ends of the connection are gone before the
    // server.
    orv::XServer server;
    std::unique_ptr<orv::BasicSocket> client;
    std::unique_ptr<orv::BasicSocket> peer;

    bool open()
    {
        if (!server.listen())
            return false;
        client.reset(orv::BasicSocket::connectToHost(QStringLiteral("127.0.0.1"),
                                                     server.serverPort(), false, 2000));
        // The connect has already succeeded by now, as the system accepts into the listen queue;
        // this only picks the connection up.
        if (client)
            peer.reset(server.pollForNextSocket(2000));
        return client && peer;
    }

    // Sends and waits until the peer holds all the bytes.
    bool send(const QByteArray &bytes)
    {
        // Bytes still unread from an earlier send are counted first, so that they do not pass for
        // new ones.
        const qint64 had = peer->getSocket()->bytesAvailable();
        // Passing the size keeps NUL bytes in the text. The tests send plain ASCII, so one
        // character stands for one byte in the count below.
        if (!client->sendString(QString::fromLatin1(bytes.constData(), bytes.size()))
            || !client->flushWrite(2000))
            return false;
        // TCP may deliver the data in several pieces, so one wait is not enough. The 2000 ms limit
        // applies to each wait, not to the whole loop.
        while (peer->getSocket()->bytesAvailable() < had + bytes.size()) {
            if (!peer->canRead(2000))
                return false;
        }
        return true;
    }
};

} // namespace

TEST(QtSocketTest, ConnectFailures)
{
    orvtest::LogCapture log;
    unsigned short closedPort;
    {
        // Closed at the end of this block, which leaves a port number that nobody listens on.
        orv::XServer s;
        ASSERT_TRUE(s.listen());
        closedPort = s.serverPort();
    }
    EXPECT_EQ(orv::BasicSocket::connectToHost(QString(), 80, false, 1000), nullptr);
    EXPECT_EQ(orv::BasicSocket::connectToHost(QStringLiteral("127.0.0.1"), closedPort, false, 2000),
              nullptr);
    EXPECT_EQ(orv::BasicSocket::connectToHost(QUrl(QStringLiteral("ftp://127.0.0.1/x")), 1000),
              nullptr);
    EXPECT_EQ(orv::BasicSocket::connectToHost(QUrl(QStringLiteral("http://[::1")), 1000), nullptr);
    const auto lines = log.stop();
    EXPECT_TRUE(orvtest::anyLineContains(lines, "BasicSocket::connectToHost, cannot resolve ''"));
    EXPECT_TRUE(orvtest::anyLineContains(lines, "BasicSocket::connectToHost, CONNECTION REFUSED"));
    EXPECT_TRUE(orvtest::anyLineContains(lines, "BasicSocket::connectToHost, port '-1'"));
    EXPECT_TRUE(orvtest::anyLineContains(lines, "BasicSocket::connectToHost, url is not valid !"));
}

TEST(QtSocketTest, LinesAndStrings)
{
    QtPair p;
    ASSERT_TRUE(p.open());
    EXPECT_FALSE(p.client->isSSL());
    EXPECT_FALSE(p.peer->isSSL());
    EXPECT_EQ(p.peer->ipPeer(), "127.0.0.1");
    // A Qt socket may be used only from the thread it belongs to, so the accepted one has to live
    // in the thread that reads from it.
    EXPECT_EQ(dynamic_cast<QObject *>(p.peer.get())->thread(), QThread::currentThread());

    // The length 13 is given because the constructor would otherwise stop at the NUL inside the
    // third line.
    ASSERT_TRUE(p.send(QByteArray("AB\r\nAB\nA\0B\nAB", 13)));
    EXPECT_EQ(p.peer->receiveString(100), "AB");
    EXPECT_EQ(p.peer->receiveString(100), "AB");
    // The line is used up as far as its line end: the B behind the NUL is dropped and does not
    // begin the next result.
    EXPECT_EQ(p.peer->receiveString(100), "A"); // a NUL ends the text
    EXPECT_EQ(p.peer->receiveString(100), "AB"); // no line end, nothing waited for
    EXPECT_EQ(p.peer->receiveString(100), "");

    // A null string still sends the line end. The raw readAll() below also empties the buffer, so
    // the request that follows is read from its first byte.
    p.client->sendStringCRLF(QString());
    ASSERT_TRUE(p.client->flushWrite(2000));
    ASSERT_TRUE(p.peer->canRead(2000));
    EXPECT_EQ(p.peer->getSocket()->readAll(), "\r\n");
    EXPECT_TRUE(p.client->flushWrite(100)); // nothing pending is no failure

    // One more line after the header is read and dropped on request.
    ASSERT_TRUE(p.send("GET / HTTP/1.1\r\nHost: a\r\n\r\nextra\r\nrest\r\n"));
    orv::HttpHeader h;
    EXPECT_TRUE(h.fromSocket(p.peer.get(), true));
    EXPECT_EQ(p.peer->receiveString(100), "rest");
}

TEST(QtSocketTest, ServerAndUrls)
{
    orv::XServer server;
    ASSERT_TRUE(server.listen());
    EXPECT_EQ(server.serverAddress(), QHostAddress(QHostAddress::LocalHost));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(server.pollForNextSocket(100), nullptr);
    // The 20 ms of slack allow for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 80);
    EXPECT_LT(clock.elapsed(), 2000);

    // An explicit port goes with any scheme, without TLS unless https.
    const QString url = QStringLiteral("ftp://127.0.0.1:%1/").arg(server.serverPort());
    // The ftp URL in ConnectFailures is refused with port -1; here the port in the URL is enough.
    std::unique_ptr<orv::BasicSocket> ftp(orv::BasicSocket::connectToHost(QUrl(url), 2000));
    ASSERT_TRUE(ftp);
    EXPECT_FALSE(ftp->isSSL());
    std::unique_ptr<orv::BasicSocket> taken(server.pollForNextSocket(2000));
    EXPECT_TRUE(orv::BasicSocket::valid(taken.get()));
    ftp->close(500);
    // The pointer is not null, so this result comes from the closed connection.
    EXPECT_FALSE(orv::BasicSocket::valid(ftp.get()));
}

TEST(QtSocketTest, AddressTexts)
{
    const struct
    {
        const char *address;
        const char *text;
    } rows[] = {
        {"::ffff:192.168.1.5", "192.168.1.5"},
        {"192.168.1.5", "192.168.1.5"},
        {"::1", "::1"}, // a plain IPv6 address stays whole
        {"fe80::1:2", "fe80::1:2"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.address);
        EXPECT_EQ(orv::getIPFromHost(QHostAddress(QString::fromLatin1(row.address))),
                  QLatin1String(row.text));
    }
}
