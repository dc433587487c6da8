#include <orv/XRunGuard.h>

#include "IpcPeer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSharedMemory>
#include <QSystemSemaphore>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using orv::XRunGuard;
using orvtest::IpcPeer;
using orvtest::uniqueIpcKey;

namespace {

QString hashedName(const QString &key, const QString &suffix)
{
    return QString::fromLatin1(
               QCryptographicHash::hash((key + suffix).toUtf8(), QCryptographicHash::Sha1).toHex())
        + suffix;
}

QString claimName(const QString &key)
{
    return hashedName(key, QStringLiteral("_sharedmemKey"));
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
    EXPECT_FALSE(second.run_instance_of_program());
    EXPECT_TRUE(second.is_another_instance_running());

    // Keys that differ in letter case are different keys.
    XRunGuard otherCase(key.toUpper());
    EXPECT_FALSE(otherCase.is_another_instance_running());
    EXPECT_TRUE(otherCase.run_instance_of_program());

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
    EXPECT_FALSE(probe.attach());
    XRunGuard guard(key);
    ASSERT_TRUE(guard.run_instance_of_program());
    ASSERT_TRUE(probe.attach());
    EXPECT_EQ(probe.size(), 8);
    probe.detach();
}

TEST(XRunGuardTest, SecondProcessIsRecognised)
{
    const QString key = uniqueIpcKey("guard-peer");
    {
        IpcPeer peer({QStringLiteral("guard-hold"), key});
        ASSERT_TRUE(peer.started());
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
    EXPECT_EQ(peer.exitCode(), 3);

    {
        XRunGuard guard(key);
        EXPECT_FALSE(guard.is_another_instance_running());
        EXPECT_TRUE(guard.run_instance_of_program());
    }
    // The lock made by the crashed process outlives it too; remove it so runs leave nothing.
    QSystemSemaphore(hashedName(key, QStringLiteral("_memLockKey")), 1, QSystemSemaphore::Create);
}

TEST(XRunGuardTest, TheHolderAnswersCallsOnItsChannel)
{
    // The holder answers from an event loop.
    int argc = 1;
    char name[] = "XRunGuardTest";
    char *argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    const QString key = uniqueIpcKey("guard-channel");
    XRunGuard holder(key);
    EXPECT_FALSE(holder.open_channel([] {})) << "no channel without the claim";
    ASSERT_TRUE(holder.run_instance_of_program());
    int calls = 0;
    ASSERT_TRUE(holder.open_channel([&calls] { ++calls; }));

    // The caller waits for the answer on a thread of its own.
    std::atomic<int> answered {-1};
    std::thread caller([&] {
        XRunGuard second(key);
        answered = second.call_running_instance(5000) ? 1 : 0;
    });
    while (answered.load() < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    caller.join();
    EXPECT_EQ(answered.load(), 1);
    EXPECT_EQ(calls, 1);

    // A key whose holder has no channel (or no holder at all) is not reached.
    XRunGuard silent(uniqueIpcKey("guard-silent"));
    EXPECT_FALSE(silent.call_running_instance(200));
}
