/*
 * Plays difficult clients against both servers of HeaderServer.h and checks that headers are
 * bounded in size and time and that no line break slips in. A table holds the bytes, the client's
 * manner of sending and the verdict expected from each server; one parameterized test runs each
 * row against each server. A second test opens and drops thousands of connections and checks that
 * the server still answers and holds no more descriptors than before.
 */
#include "HeaderServer.h"

#include "QtPrinters.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <string>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using orvtest::HeaderOutcome;
using orvtest::HeaderServer;
using orvtest::ServerKind;

namespace {

// Each field passed in must end with its own line break, as the last "\r\n" here is the blank line
// that ends the header. With no fields the request is 28 bytes long.
QByteArray request(const QByteArray &fields)
{
    return "GET /a HTTP/1.1\r\nHost: h\r\n" + fields + "\r\n";
}

QByteArray manyLines(int count) // the first line included
{
    QByteArray fields;
    // The request line and Host already make two lines, so count - 2 fields are added. For 29 the
    // loop runs from 1 to 27, and 27 + 2 = 29; the blank line is not counted.
    for (int i = 1; i < count - 1; ++i)
        fields += "X-" + QByteArray::number(i) + ": v\r\n";
    return request(fields);
}

// SendsAndStalls sends just as SendsAndWaits does. It marks headers without an end, for which the
// test also checks how long the server waited.
enum class Peer { SendsAndWaits, SendsAndCloses, SendsAndStalls, OneByteEvery50ms };

struct HostileCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique. The test body also compares some of these names.
    const char *name;
    QByteArray bytes;
    Peer peer;
    bool acceptedByQt; // fromSocket: 29 lines of 1024 bytes
    bool acceptedByPlatform; // readHttpHeader: 49 lines of 4000 bytes
};

// Rows come in pairs around each limit, such as 29 and 30 lines for Qt, 49 and 50 for the platform
// server. The slow rows send a byte every 50 ms: 28 bytes take about 1.4 s, while 287 bytes would
// take over 14 s and pass the deadline. The NUL row gives its length of 8 explicitly, since the
// text would otherwise end at the NUL.
const HostileCase kCases[] = {
    {"ordinary", request("Accept: */*\r\n"), Peer::SendsAndWaits, true, true},
    {"line2000", request("X-Long: " + QByteArray(2000, 'a') + "\r\n"), Peer::SendsAndWaits, false,
     true},
    {"header20KiB",
     [] {
         // Gives 22 lines of at most 1013 bytes, within the line limits of both servers, so the
         // refusal expected here is for the total of about 20 KB.
         QByteArray f;
         for (int i = 0; i < 20; ++i)
             f += "X-Fill-" + QByteArray::number(i) + ": " + QByteArray(1000, 'b') + "\r\n";
         return request(f);
     }(),
     Peer::SendsAndWaits, false, false},
    {"lines29", manyLines(29), Peer::SendsAndWaits, true, true},
    {"lines30", manyLines(30), Peer::SendsAndWaits, false, true},
    {"lines49", manyLines(49), Peer::SendsAndWaits, false, true},
    {"lines50", manyLines(50), Peer::SendsAndWaits, false, false},
    {"noBlankLinePeerCloses", "GET /a HTTP/1.1\r\nHost: h\r\n", Peer::SendsAndCloses, false, false},
    {"noBlankLinePeerStalls", "GET /a HTTP/1.1\r\nHost: h\r\n", Peer::SendsAndStalls, false, false},
    {"crInValue", request("X: a\rInjected: 1\r\n"), Peer::SendsAndWaits, false, false},
    {"nulInValue", request(QByteArray("X: a\0b\r\n", 8)), Peer::SendsAndWaits, false, false},
    {"crInFirstLine", "GET /a\rX: 1 HTTP/1.1\r\n\r\n", Peer::SendsAndWaits, false, false},
    {"lfInFirstLine", "GET /a\nX: HTTP/1.1\r\n\r\n", Peer::SendsAndWaits, false, false},
    {"escapedBreakInUrl",
     [] {
         // The escaped break must stay escaped in the request line. If it were decoded on the way,
         // X-Injected would turn up as a field of its own.
         orv::HttpHeader h;
         h.setGetResource("host/a%0D%0AX-Injected:%201");
         return h.toStringCRLF().toLatin1();
     }(),
     Peer::SendsAndWaits, true, true},
    {"slowButInTime", request(""), Peer::OneByteEvery50ms, true, true},
    {"slowPastTheDeadline", request("X-Pad: " + QByteArray(250, 'p') + "\r\n"),
     Peer::OneByteEvery50ms, false, false},
};

struct Param
{
    ServerKind kind;
    // Points into kCases, which lives for the whole run.
    const HostileCase *c;
};

// Gives names such as Qt_line2000 or Platform_lines50.
std::string nameOf(const Param &p)
{
    return std::string(p.kind == ServerKind::Qt ? "Qt_" : "Platform_") + p.c->name;
}

std::string paramName(const testing::TestParamInfo<Param> &info)
{
    return nameOf(info.param);
}

} // namespace

namespace orvtest {

// Readable parameters in the test list.
void PrintTo(ServerKind k, std::ostream *os)
{
    *os << (k == ServerKind::Qt ? "Qt" : "Platform");
}

} // namespace orvtest

namespace {

// Stands in the same namespace as Param, where GoogleTest finds it by argument lookup.
void PrintTo(const Param &p, std::ostream *os)
{
    *os << nameOf(p);
}

std::vector<Param> allParams()
{
    std::vector<Param> out;
    for (ServerKind k : {ServerKind::Qt, ServerKind::Platform}) {
        // Has to be a reference: the address is stored, and a copy would be gone after each round.
        for (const HostileCase &c : kCases)
            out.push_back({k, &c});
    }
    return out;
}

// Without an event loop the data only moves while the socket is waited on. False means that
// nothing could be written for 2 s or that the peer has closed.
bool writeAll(QTcpSocket &s, const QByteArray &bytes)
{
    s.write(bytes);
    while (s.bytesToWrite() > 0) {
        if (!s.waitForBytesWritten(2000))
            return false;
    }
    return true;
}

class HostileHeaderTest : public testing::TestWithParam<Param>
{
};

} // namespace

// The client sends in the manner of its row, then the test waits for the server's single outcome
// and checks the verdict, the time taken and the parsed fields.
TEST_P(HostileHeaderTest, PeerIsBoundedAndChecked)
{
    const Param p = GetParam();
    HeaderServer server(p.kind);
    ASSERT_NE(server.port(), 0);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(client.waitForConnected(2000));
    QElapsedTimer clock;
    clock.start();
    switch (p.c->peer) {
    case Peer::SendsAndWaits:
    case Peer::SendsAndStalls:
        ASSERT_TRUE(writeAll(client, p.c->bytes));
        break;
    case Peer::SendsAndCloses:
        ASSERT_TRUE(writeAll(client, p.c->bytes));
        client.disconnectFromHost();
        break;
    case Peer::OneByteEvery50ms:
        for (const char c : p.c->bytes) {
            if (server.done() > 0)
                break; // refused already
            // A failed write is no error here: the server may close while the client is still
            // sending.
            if (!writeAll(client, QByteArray(1, c)))
                break;
            QThread::msleep(50);
        }
        break;
    }
    // Longer than the 12 s a refusal may take, so a late one shows up in the time check and not as
    // a missing outcome.
    const std::vector<HeaderOutcome> outcomes = server.waitFor(1, 15000);
    ASSERT_EQ(outcomes.size(), 1u);
    const HeaderOutcome &o = outcomes.front();
    const bool expected = p.kind == ServerKind::Qt ? p.c->acceptedByQt : p.c->acceptedByPlatform;
    EXPECT_EQ(o.accepted, expected);
    // A stalled or slow peer is cut off at the header's deadline, not later.
    if (p.c->peer == Peer::SendsAndStalls || !expected) {
        EXPECT_LT(o.elapsedMs, 12000);
    }
    if (p.c->peer == Peer::SendsAndStalls || std::string(p.c->name) == "slowPastTheDeadline") {
        // The lower bound shows that the server really waited for the peer and did not refuse
        // early for some other reason.
        EXPECT_GE(o.elapsedMs, 9500);
    }
    if (o.accepted) {
        EXPECT_FALSE(o.header.hasKey("X-Injected"));
        EXPECT_FALSE(o.header.hasKey("Injected"));
        // Comparing with a std::string compares the text and not the pointers. Only the escaped
        // row builds its request with the host "host".
        EXPECT_EQ(o.header.getHost(), p.c->name == std::string("escapedBreakInUrl") ? "host" : "h");
        // The answer comes back too.
        if (client.state() == QAbstractSocket::ConnectedState) {
            QByteArray reply;
            // The answer may come in pieces, so reading goes on to the blank line or until nothing
            // more arrives.
            while (!reply.contains("\r\n\r\n") && client.waitForReadyRead(2000))
                reply += client.readAll();
            EXPECT_TRUE(reply.startsWith("HTTP/1.1 200 OK\r\n")) << reply.constData();
        }
    }
}

// One test for each server and row, 2 times 16, with names ending in nameOf()'s text.
INSTANTIATE_TEST_SUITE_P(BothServers, HostileHeaderTest, testing::ValuesIn(allParams()), paramName);

class DroppedConnectionsTest : public testing::TestWithParam<ServerKind>
{
};

// Many peers that connect and go without a byte cost the server nothing it keeps.
TEST_P(DroppedConnectionsTest, ServerStillAnswersAndKeepsNoDescriptor)
{
    HeaderServer server(GetParam());
    ASSERT_NE(server.port(), 0);
    // One full request and its answer; empty if the connection or the sending failed. The client
    // is closed on return, so it does not show in the descriptor count.
    const auto ask = [&] {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.port());
        if (!client.waitForConnected(2000) || !writeAll(client, request("")))
            return QByteArray();
        QByteArray reply;
        while (!reply.contains("\r\n\r\n") && client.waitForReadyRead(5000))
            reply += client.readAll();
        return reply;
    };
    // A first exchange before counting, so that whatever is opened once on first use is already
    // part of the baseline.
    ASSERT_TRUE(ask().startsWith("HTTP/1.1 200 OK"));
    server.waitFor(1);
    const int before = orvtest::countOpenDescriptors();

    constexpr int total = 10000;
    constexpr int batch = 40; // below the Qt server's listen backlog of 50
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(server.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int done = 0; done < total; done += batch) {
        for (int i = 0; i < batch; ++i) {
            // Closing with a linger time of 0 resets the connection. No port is left in TIME_WAIT,
            // so 10000 connections do not use up the local ports.
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to), 0);
            // Dropped at once, without a lingering close on this side.
            const linger hard {1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            ::close(fd);
        }
        // Waits until the whole batch is handled, so the backlog never has to hold more than 40.
        // The 1 stands for the first exchange: after the first batch 1 + 0 + 40 = 41 outcomes are
        // due.
        ASSERT_EQ(server.waitFor(size_t(1 + done + batch), 30000).size(), size_t(1 + done + batch));
    }
    const QByteArray reply = ask();
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 200 OK")) << reply.constData();
    // The 10000 dropped connections and the exchanges before and after them.
    ASSERT_EQ(server.waitFor(total + 2).size(), size_t(total + 2));
    EXPECT_EQ(orvtest::countOpenDescriptors(), before);
}

INSTANTIATE_TEST_SUITE_P(BothServers, DroppedConnectionsTest,
                         testing::Values(ServerKind::Qt, ServerKind::Platform),
                         [](const testing::TestParamInfo<ServerKind> &info) {
                             // Names the two runs after the server, so a failure shows which one
                             // it concerns.
                             return std::string(info.param == ServerKind::Qt ? "Qt" : "Platform");
                         });
