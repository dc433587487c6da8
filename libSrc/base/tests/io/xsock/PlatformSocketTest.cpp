/*
 * Drives the blocking sockets over real loopback connections, with client and server in one
 * thread. Pair opens a listener on a port picked by the system, connects to it and accepts, so a
 * test has to see open() succeed before it touches client or peer. What one side sends waits in
 * the socket buffers until the other side reads it, so no second thread is needed. Failures are
 * told apart by return values, marks and log lines, and clean-up is checked by counting open
 * descriptors.
 */
#include <orv/ReadStream.h>
#include <orv/Socket.h>
#include <orv/WinSocket.h>
#include <orv/XMem.h>

#include "HeaderServer.h"
#include "LogRecorder.h"
#include "QtPrinters.h"

#include <QElapsedTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

#include <arpa/inet.h>
#include <unistd.h>

namespace {

unsigned short boundPort(orv::ServerSocket &server)
{
    // The port is kept in network byte order and swapped to host order here. The callers bind to
    // port 0 first and connect to this value, so bind() must have stored the port that was really
    // assigned.
    return ntohs(static_cast<orv::WinServerSocket &>(server).address.sin_port);
}

// A listening server, a client connected to it and the server's side of that connection.
struct Pair
{
    std::unique_ptr<orv::ServerSocket> server {orv::Socket::createServerSocket()};
    std::unique_ptr<orv::Socket> client;
    std::unique_ptr<orv::Socket> peer;

    bool open()
    {
        if (!server->bind(0, QString()) || !server->listen(8))
            return false;
        // The system completes the connection from the listen backlog, so this returns before
        // accept() has run in the same thread.
        client.reset(orv::Socket::createSocket(QStringLiteral("127.0.0.1"), boundPort(*server)));
        if (client)
            peer.reset(server->accept(nullptr));
        return client && peer;
    }

    void send(const QByteArray &bytes) { client->send(bytes.constData(), bytes.size(), 0); }
};

} // namespace

TEST(PlatformSocketTest, ConnectFailures)
{
    orvtest::LogCapture log;
    unsigned short closedPort;
    {
        // The server ends with this block and frees its port, so nothing listens there when the
        // connect below tries it.
        std::unique_ptr<orv::ServerSocket> s(orv::Socket::createServerSocket());
        ASSERT_TRUE(s->bind(0, QStringLiteral("127.0.0.1")));
        closedPort = boundPort(*s);
    }
    QElapsedTimer clock;
    clock.start();
    // A refused connection is writable too: only its error tells it apart.
    EXPECT_EQ(orv::Socket::createSocket(QStringLiteral("127.0.0.1"), closedPort), nullptr);
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_EQ(orv::Socket::createSocket(QString(), 80), nullptr);
    // 70000 lies above the highest port, 65535; cut to 16 bits it would turn into 4464, a
    // different and valid port.
    EXPECT_EQ(orv::Socket::createSocket(QStringLiteral("127.0.0.1"), 70000), nullptr);
    // The URL names no port. QUrl reports that as -1, the value found in the log line checked
    // below.
    EXPECT_EQ(orv::Socket::createSocket(QUrl(QStringLiteral("ftp://127.0.0.1/x"))), nullptr);
    EXPECT_EQ(orv::Socket::createSocket(QUrl(QStringLiteral("http://[::1"))), nullptr);
    const auto lines = log.stop();
    EXPECT_TRUE(orvtest::anyLineContains(lines, "FD_ISSET failed"));
    EXPECT_TRUE(orvtest::anyLineContains(lines, "Socket::createSocket, host_info == NULL"));
    EXPECT_TRUE(orvtest::anyLineContains(lines, "BasicSocket::connectToHost, port '-1'"));
    EXPECT_TRUE(orvtest::anyLineContains(lines, "Socket::createSocket, url is not valid !"));
}

TEST(PlatformSocketTest, ServerSide)
{
    // Counted before the first socket exists; the inner block destroys them all before the second
    // count.
    const int before = orvtest::countOpenDescriptors();
    {
        Pair p;
        ASSERT_TRUE(p.open());
        EXPECT_EQ(p.peer->getIP(), "127.0.0.1");
        EXPECT_EQ(p.client->receiveTimeout(), 10000);
        EXPECT_EQ(p.peer->receiveTimeout(), 10000);
        EXPECT_TRUE(p.client->isValid());
        EXPECT_TRUE(p.server->setNonblocking());
        EXPECT_TRUE(p.client->setNonblocking());

        // The port is taken: a second bind says so.
        std::unique_ptr<orv::ServerSocket> second(orv::Socket::createServerSocket());
        EXPECT_FALSE(second->bind(boundPort(*p.server), QStringLiteral("127.0.0.1")));

        bool timedOut = false;
        // The listening socket was made non-blocking above, yet accept() still has to wait out the
        // 300 ms rather than return at once. The lower bound of 250 leaves some room for clock
        // granularity.
        p.server->setTimeoutOption(0, 300, true);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(p.server->accept(&timedOut), nullptr);
        EXPECT_TRUE(timedOut);
        EXPECT_GE(clock.elapsed(), 250);
        EXPECT_LT(clock.elapsed(), 3000); // without the time-out it waits for ever
        // The time-out flag is optional: with a null pointer the call still gives up and returns
        // null.
        EXPECT_EQ(p.server->accept(nullptr), nullptr);

        EXPECT_EQ(p.client->close(), 0);
        // The first close gave up the handle, so a second one has nothing to close and reports -1.
        EXPECT_EQ(p.client->close(), -1);
        EXPECT_FALSE(p.client->isValid());
    }
    // The destructors close every handle, the listening one too.
    EXPECT_EQ(orvtest::countOpenDescriptors(), before);
}

TEST(PlatformSocketTest, Lines)
{
    // Each row gets a connection of its own, is sent in one go and read back line by line. The
    // high bytes stand in a separate literal because a hex escape takes in all hex digits that
    // follow, the letter A included.
    const struct
    {
        const char *name;
        QByteArray sent;
        std::vector<QString> lines;
    } rows[] = {
        {"crlf", "AB\r\n", {"AB"}},
        {"cr inside", "A\rB\n", {"AB"}},
        {"high bytes kept",
         "\xC3\xA9"
         "A\n",
         {QStringLiteral("éA")}},
        {"3999", QByteArray(3999, 'x') + "\nnext\n", {QString(3999, 'x'), "next"}},
        // Cut at 4000: the line end right after is taken with it.
        {"4000", QByteArray(4000, 'x') + "\nnext\n", {QString(4000, 'x'), "next"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Pair p;
        ASSERT_TRUE(p.open());
        p.send(row.sent);
        // A line end left behind after a cut at 4000 would show up here as an empty line in place
        // of "next".
        for (const QString &expected : row.lines) {
            QString line;
            // Starts as true, so the false expected below must have been written by the call.
            bool timedOut = true;
            EXPECT_EQ(p.peer->receiveString(line, timedOut, 0, true), expected.length());
            EXPECT_EQ(line, expected);
            EXPECT_FALSE(timedOut);
        }
    }
}

TEST(PlatformSocketTest, EndOfDataIsNoTimeOut)
{
    Pair p;
    ASSERT_TRUE(p.open());
    p.peer->setTimeoutMilliSeconds(100, true);
    // Nothing was sent and the connection is still open, so the read has to end as a time-out, not
    // as end of data.
    orv::SockString quiet = p.peer->readSockString();
    EXPECT_TRUE(quiet.isOrvTimeout());

    p.send(QByteArray(4100, 'y'));
    orv::SockString cut = p.peer->readSockString();
    EXPECT_TRUE(cut.isOrvTruncate());
    // The 4100 bytes hold no line end: 4095 are returned and 5 stay queued.
    EXPECT_EQ(cut.len(), 4095);

    p.client->close();
    p.peer->readSockString(); // the rest of the long line
    // The end of the connection shows only once the queued bytes are used up, hence the extra read
    // before this one.
    orv::SockString closed = p.peer->readSockString();
    EXPECT_TRUE(closed.isOrvEOF());
    QString line;
    bool timedOut = true;
    // The -1 alone does not say why no line came; the flag and lastReceiveEnd() tell a closed
    // connection from a silent one.
    EXPECT_EQ(p.peer->receiveString(line, timedOut, 0, true), -1);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(p.peer->lastReceiveEnd(), orv::ReceiveEnd::Closed);
}

TEST(PlatformSocketTest, BytesBlocksAndStreams)
{
    Pair p;
    ASSERT_TRUE(p.open());
    // Only the low eight bits travel: 0x1FF is 511, and 511 - 256 = 255. The reader has to return
    // it as 255, since -1 means that no byte came.
    EXPECT_TRUE(p.client->sendByte(0x1FF));
    EXPECT_EQ(p.peer->readByte(1000), 255);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(p.peer->readByte(100), -1);
    EXPECT_LT(clock.elapsed(), 1000);

    orv::XMem out(QByteArray("0123456789"));
    EXPECT_TRUE(p.client->sendMemBlock(out, 0));
    orv::XMem in(64, 0);
    EXPECT_TRUE(p.peer->receiveMemBlock(in, 1000));
    EXPECT_TRUE(in.isOK());
    EXPECT_EQ(in.size(), 10u); // the block tells how many bytes came
    EXPECT_EQ(QByteArray(in.mem(), int(in.size())), "0123456789");

    // A stream reads the socket line by line until the peer closes.
    p.send("L1\r\nL2\n");
    // Closing first does not lose the queued bytes: both lines are still delivered before the
    // stream reports its end.
    p.client->close();
    orv::ReadStream stream(p.peer.get(), 16);
    bool eof = true;
    EXPECT_EQ(stream.readString(eof), "L1");
    EXPECT_EQ(stream.readString(eof), "L2");
    // Reading the last line does not raise the flag; it takes one more read that finds nothing.
    EXPECT_FALSE(eof);
    EXPECT_EQ(stream.readString(eof), "");
    EXPECT_TRUE(eof);

    orv::XMem after(8, 0);
    // A connection closed by the other side is no failed call: the result is true and the block
    // carries the mark for an empty buffer. Once the reading socket itself is closed, the call
    // returns false with another mark.
    EXPECT_TRUE(p.peer->receiveMemBlock(after, 1000));
    EXPECT_TRUE(after.isOrvError(orv::ORV_ERROR_BUFFER_EMPTY));
    orv::XMem none(8, 0);
    p.peer->close();
    EXPECT_FALSE(p.peer->receiveMemBlock(none, 10));
    EXPECT_TRUE(none.isOrvError(orv::ORV_ERROR_NOT_INITIALIZED));
}

// Without standard input the first socket gets descriptor 0, which is a socket like any other.
TEST(PlatformSocketTest, DescriptorZeroIsASocket)
{
    // A new descriptor takes the lowest free number, so closing 0 hands that number to the next
    // socket. If 0 was closed from the start, saved is -1 and nothing is restored.
    const int saved = ::dup(0);
    ::close(0);
    {
        Pair p;
        ASSERT_TRUE(p.open());
        // The listening socket is created by Pair's member initializer, ahead of the other two,
        // and so receives the 0.
        EXPECT_EQ(static_cast<orv::WinServerSocket &>(*p.server).listenSock, 0);
        p.send("x\n");
        QString line;
        bool timedOut = false;
        EXPECT_EQ(p.peer->receiveString(line, timedOut, 0, true), 1);
    }
    // Done after the inner block, when the sockets are gone; dup2() would otherwise replace the
    // listening socket that sits on 0.
    if (saved >= 0) {
        ::dup2(saved, 0);
        ::close(saved);
    }
}
