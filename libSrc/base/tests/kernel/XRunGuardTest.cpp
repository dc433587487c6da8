/*
 * Checks that XRunGuard gives a key to one holder at a time, within a process and between
 * processes, and that a claim ends with its holder, even a crashed one. The claim is a shared
 * memory segment named by the hash of the key: run_instance_of_program takes it,
 * is_another_instance_running just asks. A holder can also open a channel on which other instances
 * call it. It answers from its event loop, so callers run on a second thread while the test thread
 * handles events. Each test makes its own key, so claims of different tests do not meet.
 */
#include <orv/XRunGuard.h>

#include "ChannelPeer.h"
#include "IpcPeer.h"
#include "LogRecorder.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSharedMemory>
#include <QSystemSemaphore>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using orv::XRunGuard;
using orvtest::ChannelPeer;
using orvtest::hashedName;
using orvtest::IpcPeer;
using orvtest::uniqueIpcKey;

namespace {

// The suffix has to be the one the guard uses, or the probe would look for a different segment.
QString claimName(const QString &key)
{
    return hashedName(key, QStringLiteral("_sharedmemKey"));
}

// The holder answers from an event loop; the application lives for the test.
std::unique_ptr<QCoreApplication> eventLoop()
{
    // QCoreApplication keeps references to argc and argv for as long as it lives, so they must
    // outlast this function.
    static int argc = 1;
    static char name[] = "XRunGuardTest";
    static char *argv[] = {name, nullptr};
    // A process may have one application object. If there is one already, the empty pointer says
    // that the test owns nothing and uses that one.
    if (QCoreApplication::instance())
        return nullptr;
    return std::make_unique<QCoreApplication>(argc, argv);
}

// Runs a caller on a thread of its own while this thread's loop lets the holder answer.
void whileHolderAnswers(const std::function<void()> &caller)
{
    std::atomic<bool> done {false};
    std::thread thread([&] {
        caller();
        done = true;
    });
    // The 20 limits one round of event handling to about 20 ms; with nothing pending the call
    // returns at once.
    while (!done.load())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Callers write to the test's local variables by reference. The join makes sure they are
    // finished and that their values can be read without a lock.
    thread.join();
}

} // namespace

TEST(XRunGuardTest, OneClaimPerKeyWithinAProcess)
{
    const QString key = uniqueIpcKey("guard");
    auto first = std::make_unique<XRunGuard>(key);
    EXPECT_FALSE(first->is_another_instance_running());
    ASSERT_TRUE(first->run_instance_of_program());
    // The holder does not count itself, and asking again keeps its claim.
    EXPECT_FALSE(first->is_another_instance_running());
    EXPECT_TRUE(first->run_instance_of_program());

    XRunGuard second(key);
    EXPECT_TRUE(second.is_another_instance_running());
    // A refused claim must leave nothing behind: the same object gets the key below, once the
    // first is gone.
    EXPECT_FALSE(second.run_instance_of_program());
    EXPECT_TRUE(second.is_another_instance_running());

    // Keys that differ in letter case are different keys.
    XRunGuard otherCase(key.toUpper());
    EXPECT_FALSE(otherCase.is_another_instance_running());
    EXPECT_TRUE(otherCase.run_instance_of_program());

    // Destroying the holder is what frees the key; there is no separate release call.
    first.reset();
    EXPECT_FALSE(second.is_another_instance_running());
    EXPECT_TRUE(second.run_instance_of_program());
}

TEST(XRunGuardTest, ClaimIsNamedByTheHashOfTheKey)
{
    const QString key = uniqueIpcKey("guard-name");
    const QString name = claimName(key);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{40}_sharedmemKey$")).match(name).hasMatch());

    QSharedMemory probe(name);
    // Attaching must fail before the claim and work after it, so the segment can only come from
    // the guard.
    EXPECT_FALSE(probe.attach());
    XRunGuard guard(key);
    ASSERT_TRUE(guard.run_instance_of_program());
    ASSERT_TRUE(probe.attach());
    EXPECT_EQ(probe.size(), 8);
    // The guard is declared after the probe and destroyed before it, so a probe still attached
    // would outlast the guard's claim.
    probe.detach();
}

TEST(XRunGuardTest, SecondProcessIsRecognised)
{
    const QString key = uniqueIpcKey("guard-peer");
    {
        IpcPeer peer({QStringLiteral("guard-hold"), key});
        ASSERT_TRUE(peer.started());
        // Waiting for this line puts the two processes in order: the guard is not asked before the
        // other one holds the claim.
        ASSERT_EQ(peer.nextLine(), "claimed");

        XRunGuard guard(key);
        EXPECT_TRUE(guard.is_another_instance_running());
        EXPECT_FALSE(guard.run_instance_of_program());
        EXPECT_EQ(peer.finish(), 0);

        EXPECT_FALSE(guard.is_another_instance_running());
        ASSERT_TRUE(guard.run_instance_of_program());

        // Now the other process is the second instance.
        IpcPeer late({QStringLiteral("guard-hold"), key});
        ASSERT_TRUE(late.started());
        EXPECT_EQ(late.nextLine(), "refused");
        EXPECT_EQ(late.finish(), 0);
    }
}

TEST(XRunGuardTest, ClaimOfACrashedInstanceIsCleared)
{
    const QString key = uniqueIpcKey("guard-crash");
    IpcPeer peer({QStringLiteral("guard-crash"), key});
    ASSERT_TRUE(peer.started());
    ASSERT_EQ(peer.nextLine(), "claimed");
    // The peer ends with code 3 while it still holds the claim, without the orderly finish used in
    // the test above.
    EXPECT_EQ(peer.exitCode(), 3);

    {
        // The inner block ends this guard before the lock is removed.
        XRunGuard guard(key);
        EXPECT_FALSE(guard.is_another_instance_running());
        EXPECT_TRUE(guard.run_instance_of_program());
    }
    // The lock made by the crashed process outlives it too; remove it so runs leave nothing.
    QSystemSemaphore(hashedName(key, QStringLiteral("_memLockKey")), 1, QSystemSemaphore::Create);
}

TEST(XRunGuardTest, TheHolderAnswersCallsOnItsChannel)
{
    const auto app = eventLoop();
    const QString key = uniqueIpcKey("guard-channel");
    XRunGuard holder(key);
    EXPECT_FALSE(holder.open_channel([] {})) << "no channel without the claim";
    ASSERT_TRUE(holder.run_instance_of_program());
    int calls = 0;
    ASSERT_TRUE(holder.open_channel([&calls] { ++calls; }));

    bool answered = false;
    // The caller is a second guard on the same key that never tries to claim it; calling needs no
    // claim.
    whileHolderAnswers([&] { answered = XRunGuard(key).call_running_instance(5000); });
    EXPECT_TRUE(answered);
    EXPECT_EQ(calls, 1);

    // A key whose holder has no channel (or no holder at all) is not reached.
    XRunGuard silent(uniqueIpcKey("guard-silent"));
    // This call can come from the test thread itself, since there is no holder here whose events
    // need handling. It gives up after 200 ms.
    EXPECT_FALSE(silent.call_running_instance(200));
}

TEST(XRunGuardTest, TheChannelTakesOneShortCallPerConnection)
{
    struct Case
    {
        const char *name;
        QByteArray sent;
        QByteArray answer;
        int calls;
        // Null means that the guard logs nothing; otherwise it logs exactly one line containing
        // this text.
        const char *logged;
    };
    // A refused connection gets no answer and does not count as a call. The 1000 bytes do have a
    // line end, but far beyond byte 64, so they fail by length, while "hello" is short enough and
    // fails by content.
    const Case cases[] = {
        {"the call", "raise\n", "ok\n", 1, nullptr},
        // What follows the call on its connection is not read.
        {"the call twice", "raise\nraise\n", "ok\n", 1, nullptr},
        {"another line", "hello\n", "", 0, "its line is not the call"},
        // The holder reads no more than a line: the sender is stopped, not buffered.
        {"1 MiB without a line end", QByteArray(1 << 20, 'x'), "", 0,
         "its line is longer than 64 bytes"},
        {"a long line that ends", QByteArray(1000, 'x') + "\n", "", 0,
         "its line is longer than 64 bytes"},
        {"the call without its line end, then silence", "raise", "", 0, "no call within 5 seconds"},
    };
    const auto app = eventLoop();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = uniqueIpcKey("guard-line");
        XRunGuard holder(key);
        ASSERT_TRUE(holder.run_instance_of_program());
        int calls = 0;
        ASSERT_TRUE(holder.open_channel([&calls] { ++calls; }));
        // Capturing starts after the channel is open, so the line count below covers the
        // connection and not the setup.
        orvtest::LogCapture log;

        qint64 sent = 0;
        QByteArray answer;
        bool closed = false;
        whileHolderAnswers([&] {
            ChannelPeer peer(orvtest::channelPath(key), 5000);
            // Without a connection closed stays false, and the check after the thread reports it.
            if (!peer.connected())
                return;
            // Thirty seconds are well above the holder's limit of five, so the silent row ends by
            // the holder's close and not by the peer's own timeout.
            sent = peer.send(c.sent, 30000);
            // The holder closes every connection, at the latest when its time is up.
            answer = peer.receive(30000);
            closed = peer.closed();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(calls, c.calls);
        // This matters for the 1 MiB row: the peer could not get rid of all 1048576 bytes before
        // it was cut off.
        EXPECT_LT(sent, 1 << 20);
        const std::vector<std::string> lines = log.stop(QStringLiteral("XRunGuard"));
        if (c.logged) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        } else {
            // The text after << is evaluated when the check fails, and then there is a first line
            // to show.
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
    }
}

TEST(XRunGuardTest, ACrowdOfHeldConnectionsKeepsNoCallerOut)
{
    const auto app = eventLoop();
    const QString key = uniqueIpcKey("guard-crowd");
    XRunGuard holder(key);
    ASSERT_TRUE(holder.run_instance_of_program());
    int calls = 0;
    ASSERT_TRUE(holder.open_channel([&calls] { ++calls; }));

    const int crowd = 200;
    int connected = 0;
    int closedByHolder = 0;
    bool answered = false;
    whileHolderAnswers([&] {
        // The vector keeps the connections open and silent until the real caller, who comes last,
        // has its answer.
        std::vector<std::unique_ptr<ChannelPeer>> peers;
        for (int i = 0; i < crowd; ++i) {
            peers.push_back(std::make_unique<ChannelPeer>(orvtest::channelPath(key), 5000));
            connected += peers.back()->connected() ? 1 : 0;
        }
        answered = XRunGuard(key).call_running_instance(5000);
        // The holder keeps the newest few; it had closed the others before it took the call.
        for (const auto &peer : peers) {
            // A wait of 0 just picks up a close that has already arrived.
            peer->receive(0);
            closedByHolder += peer->closed() ? 1 : 0;
        }
    });
    EXPECT_EQ(connected, crowd);
    EXPECT_TRUE(answered);
    EXPECT_EQ(calls, 1);
    // Of 200 connections at least 192 must be closed, so the holder may keep up to eight of the
    // crowd.
    EXPECT_GE(closedByHolder, crowd - 8);
}
