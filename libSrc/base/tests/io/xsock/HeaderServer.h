/*
 * Gives the socket tests a real server to talk to and lets them see what it made of each header.
 * The constructor starts the thread and returns once the server has published its port. The thread
 * then takes one connection at a time, and each finished one is added to a list that the test
 * waits on. One mutex and one condition variable serve both the start and the list, and the
 * destructor stops and joins the thread.
 */
#pragma once

// A server on its own thread that reads one header from every connection, answers it (200 for
// a header it accepted, 400 otherwise), closes the connection and records what it read. It
// listens on 127.0.0.1 at a port the system picks, through the Qt server or the platform one.

#include <orv/BasicSocket.h>
#include <orv/HttpHeader.h>
#include <orv/Socket.h>
#include <orv/WinSocket.h>
#include <orv/XServer.h>
#include <orv/XSocket.h>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <arpa/inet.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace orvtest {

enum class ServerKind { Qt, Platform };

struct HeaderOutcome
{
    // True only if the header was read whole and parsed.
    bool accepted = false;
    // Set by the Qt loop; the platform loop leaves it false.
    bool tls = false;
    orv::HttpHeader header;
    qint64 elapsedMs = 0; // from the accept to the end of the read
};

class HeaderServer
{
public:
    // The TLS configuration is kept as a plain pointer and not owned, so it has to outlive the
    // server. Only the Qt server uses it.
    explicit HeaderServer(ServerKind kind, QSslConfiguration *tls = nullptr)
        : kind(kind)
        , tls(tls)
    {
        // Started in the constructor's body, when the mutex, the condition and the list it uses
        // already exist.
        thread.reset(QThread::create([this] { run(); }));
        thread->start();
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate also covers a thread that has published before this wait begins.
        changed.wait(lock, [this] { return started; });
    }

    ~HeaderServer()
    {
        // The thread looks at stop between connections, so the join may take one polling interval
        // or the rest of the current read. It must end here, before the members it uses are
        // destroyed.
        stop = true;
        thread->wait();
    }

    // 0 if the platform server could not bind or listen, so tests check it first. It needs no
    // lock, as it is set once before the constructor returns.
    unsigned short port() const { return boundPort; }

    // Waits until count connections are done (within ms); the outcomes so far.
    std::vector<HeaderOutcome> waitFor(size_t count, int ms = 15000)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // When the time runs out, the list is returned with fewer entries than asked for, so
        // callers have to check its size.
        changed.wait_for(lock, std::chrono::milliseconds(ms),
                         [&] { return outcomes.size() >= count; });
        return outcomes;
    }

    // Looks without waiting, for a client that wants to know in the middle of sending whether it
    // was already refused.
    size_t done()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return outcomes.size();
    }

private:
    void record(HeaderOutcome o)
    {
        std::lock_guard<std::mutex> lock(mutex);
        outcomes.push_back(std::move(o));
        changed.notify_all();
    }

    void publish(unsigned short p)
    {
        std::lock_guard<std::mutex> lock(mutex);
        boundPort = p;
        started = true;
        changed.notify_all();
    }

    static orv::HttpHeader answer(bool accepted)
    {
        orv::HttpHeader h(accepted ? 200 : 400, accepted ? "OK" : "Bad Request", 1);
        // A length of 0 tells the client that the answer ends with its blank line.
        h.setContenLen(0);
        return h;
    }

    void run()
    {
        if (kind == ServerKind::Qt)
            runQt();
        else
            runPlatform();
    }

    void runQt()
    {
        // Made on the server thread, because Qt sockets belong to the thread that creates them.
        orv::XServer server;
        server.sslConfiguration = tls;
        server.listen();
        publish(server.serverPort());
        while (!stop) {
            // Returns null when no peer came in time, which gives the loop a chance to see stop.
            std::unique_ptr<orv::BasicSocket> s(server.pollForNextSocket(50));
            if (!s)
                continue;
            QElapsedTimer clock;
            clock.start();
            HeaderOutcome o;
            o.tls = s->isSSL();
            o.accepted = o.header.fromSocket(s.get(), false);
            o.elapsedMs = clock.elapsed();
            const orv::HttpHeader reply = answer(o.accepted);
            s->sendHttpHeader(&reply);
            // The answer has to leave the write buffer before the socket is closed.
            s->flushWrite(2000);
            s->close(0);
            record(std::move(o));
        }
    }

    void runPlatform()
    {
        std::unique_ptr<orv::ServerSocket> server(orv::Socket::createServerSocket());
        // The bound port is only found in the platform class, so this relies on
        // createServerSocket() making a WinServerSocket.
        auto *win = static_cast<orv::WinServerSocket *>(server.get());
        const bool ok = server->bind(0, QStringLiteral("127.0.0.1")) && server->listen(512);
        // accept() has to come back without a peer now and then, or the loop would never see stop.
        server->setTimeoutOption(0, 50, true);
        // Binding to port 0 lets the system choose; the chosen port stands in the address in
        // network byte order.
        publish(ok ? ntohs(win->address.sin_port) : 0);
        while (!stop) {
            std::unique_ptr<orv::Socket> s(server->accept(nullptr));
            if (!s)
                continue;
            QElapsedTimer clock;
            clock.start();
            HeaderOutcome o;
            const QString text = s->readHttpHeader();
            // An empty text means the header was not read to its end within the limits.
            o.accepted = !text.isEmpty() && o.header.fromString(text);
            o.elapsedMs = clock.elapsed();
            s->sendString(answer(o.accepted).toStringCRLF());
            s->close();
            record(std::move(o));
        }
    }

    ServerKind kind;
    QSslConfiguration *tls;
    std::unique_ptr<QThread> thread;
    // Atomic because the loops read it without taking the mutex.
    std::atomic<bool> stop {false};
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    unsigned short boundPort = 0;
    std::vector<HeaderOutcome> outcomes;
};

// The number of open descriptors of this process.
inline int countOpenDescriptors()
{
    // QDir::System is needed because entries for sockets and pipes look like broken links, which
    // Qt leaves out otherwise. The listing may hold a descriptor of its own, so only the
    // difference between two counts means something.
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
                   .size());
}

} // namespace orvtest
