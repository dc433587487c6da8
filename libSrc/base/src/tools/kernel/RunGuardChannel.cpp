#include "RunGuardChannel_p.h"

#include <orv/Logger.h>

#include <QLocalSocket>
#include <QTimer>

#include <algorithm>

namespace orv::detail {

const char *RunGuardChannel::callLine()
{
    return "raise\n";
}

const char *RunGuardChannel::answerLine()
{
    return "ok\n";
}

RunGuardChannel::RunGuardChannel(std::function<void()> onCall)
    : onCall(std::move(onCall))
{
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server, &QLocalServer::newConnection, &server, [this] {
        while (QLocalSocket *peer = server.nextPendingConnection())
            take(peer);
    });
}

RunGuardChannel::~RunGuardChannel()
{
    // The peers go with the server; none may call back into a channel half destroyed.
    for (QLocalSocket *peer : peers)
        QObject::disconnect(peer, nullptr, nullptr, nullptr);
    QObject::disconnect(&server, nullptr, nullptr, nullptr);
}

bool RunGuardChannel::listen(const QString &name)
{
    // A channel left by a holder that crashed would refuse the name.
    QLocalServer::removeServer(name);
    return server.listen(name);
}

void RunGuardChannel::take(QLocalSocket *peer)
{
    // The oldest peer gives way, so a crowd of silent ones cannot keep a caller out.
    if (int(peers.size()) >= maxPeers)
        drop(peers.front(), TooMany);
    peers.push_back(peer);
    // The socket reads no further than one line ahead; the sender waits for the rest.
    peer->setReadBufferSize(maxLine);
    QObject::connect(peer, &QLocalSocket::disconnected, peer, [this, peer] {
        forget(peer);
        peer->deleteLater();
    });
    QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] { read(peer); });
    // The timer goes with its peer; a flood leaves no timers behind.
    auto *timer = new QTimer(peer);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, peer, [this, peer] { drop(peer, TooSlow); });
    timer->start(peerTimeMs);
    if (peer->bytesAvailable() > 0)
        read(peer);
}

void RunGuardChannel::read(QLocalSocket *peer)
{
    if (std::find(peers.begin(), peers.end(), peer) == peers.end())
        return;
    if (!peer->canReadLine()) {
        if (peer->bytesAvailable() >= maxLine)
            drop(peer, LineTooLong);
        return;
    }
    if (peer->readLine(maxLine + 1) != callLine()) {
        drop(peer, NotTheCall);
        return;
    }
    // One call per connection: the answer goes out, then the channel closes its end.
    forget(peer);
    peer->write(answerLine());
    peer->disconnectFromServer();
    if (onCall)
        onCall();
}

bool RunGuardChannel::forget(QLocalSocket *peer)
{
    const auto it = std::find(peers.begin(), peers.end(), peer);
    if (it == peers.end())
        return false;
    peers.erase(it);
    return true;
}

void RunGuardChannel::drop(QLocalSocket *peer, Reason reason)
{
    if (!forget(peer))
        return;
    report(reason);
    peer->abort();
    peer->deleteLater();
}

// A flood must not flood the log: the first peer closed for a reason is named, then the count
// at every power of ten.
void RunGuardChannel::report(Reason reason)
{
    static_assert(maxLine == 64 && maxPeers == 8 && peerTimeMs == 5000, "the texts name them");
    static const char *const texts[ReasonCount] = {
        "its line is longer than 64 bytes", "its line is not the call", "no call within 5 seconds",
        "8 other peers are held"};
    const unsigned long long count = ++dropped[reason];
    unsigned long long power = 1;
    while (power < count && power <= count / 10)
        power *= 10;
    if (power != count)
        return;
    Logger::logFormatted<WARNING>("XRunGuard::open_channel, a peer closed: $ ($ so far)",
                                  texts[reason], count);
}

} // namespace orv::detail
