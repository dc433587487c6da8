#pragma once

#include <QLocalServer>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QLocalSocket;

namespace orv::detail {

// The channel of the instance that holds a single-instance claim. It carries one short line per
// connection, so anything else any local process sends is closed at once: a line longer than
// maxLine bytes, a line that is not the call, a peer that has not called within peerTimeMs, and
// the oldest peer when more than maxPeers are held at once. Memory and file handles stay bounded
// whatever arrives, and a later caller still gets through.
class RunGuardChannel
{
public:
    static constexpr int maxLine = 64;
    static constexpr int maxPeers = 8;
    static constexpr int peerTimeMs = 5000;

    static const char *callLine();
    static const char *answerLine();

    explicit RunGuardChannel(std::function<void()> onCall);
    ~RunGuardChannel();

    RunGuardChannel(const RunGuardChannel &) = delete;
    RunGuardChannel &operator=(const RunGuardChannel &) = delete;

    bool listen(const QString &name);

private:
    enum Reason { LineTooLong, NotTheCall, TooSlow, TooMany, ReasonCount };

    void take(QLocalSocket *peer);
    void read(QLocalSocket *peer);
    bool forget(QLocalSocket *peer);
    void drop(QLocalSocket *peer, Reason reason);
    void report(Reason reason);

    std::function<void()> onCall;
    std::vector<QLocalSocket *> peers; // oldest first
    std::array<unsigned long long, ReasonCount> dropped {};
    QLocalServer server;
};

} // namespace orv::detail
