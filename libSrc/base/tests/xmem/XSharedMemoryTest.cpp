/*
 * Tests copying memory blocks through a shared segment, between objects in one process and towards
 * a second process. A writer creates the segment under a key, readers attach by the same key, and
 * copies in both directions run under the segment's lock. Copies that do not fit, have no source
 * bytes or cannot get the lock must fail and leave the target as it was. Each test takes its key
 * from uniqueIpcKey(), so that segments do not collide.
 */
#include <orv/XByteArray.h>
#include <orv/XFileMapper.h>
#include <orv/XMem.h>
#include <orv/XSharedMemory.h>

#include "IpcPeer.h"
#include "TestDir.h"

#include <gtest/gtest.h>

using orv::XByteArray;
using orv::XLockerSharedMem;
using orv::XMem;
using orv::XSharedMemory;
using orvtest::uniqueIpcKey;

namespace {

QByteArray bytesOf(const orv::AbstractMemory &m)
{
    return QByteArray(m.mem(), int(m.length()));
}

// Runs through a to z repeatedly, so a shifted or shortened copy differs from the expected bytes;
// index 27, for example, holds 'b'.
QByteArray pattern(int n)
{
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

} // namespace

TEST(XSharedMemoryTest, CreatesCopiesAndReadsBack)
{
    const QString key = uniqueIpcKey("shm");
    const XMem source(pattern(100));
    XSharedMemory writer(key);
    ASSERT_TRUE(writer.writeCreateMem(source));
    // The system may round a segment up, for example to whole pages, so the length can exceed the
    // 100 bytes asked for and just the first 100 are compared.
    ASSERT_GE(writer.length(), 100u);
    EXPECT_EQ(bytesOf(writer).left(100), pattern(100));
    EXPECT_EQ(writer.toString(),
              QStringLiteral("attached, size:") + QString::number(writer.size()));

    // The key is taken now.
    XSharedMemory second(key);
    EXPECT_FALSE(second.writeCreateMem(source));
    EXPECT_EQ(second.error(), QSharedMemory::AlreadyExists);
    EXPECT_TRUE(second.toString().startsWith(QStringLiteral("not attached, ")));

    XSharedMemory reader(key);
    ASSERT_TRUE(reader.attach());
    XMem block;
    ASSERT_TRUE(reader.readMem(block));
    // The segment does not record how much was written: a reader gets its full length, including
    // any rounding.
    EXPECT_EQ(block.length(), reader.length());
    EXPECT_TRUE(block.hasSameContents(reader));
    EXPECT_EQ(QByteArray(reader.createByteArray()), bytesOf(reader));
}

TEST(XSharedMemoryTest, WriteMemCopiesOnlyWhatFits)
{
    const QString key = uniqueIpcKey("shm-write");
    XSharedMemory shared(key);
    ASSERT_TRUE(shared.createMem(64, QSharedMemory::ReadWrite));
    ASSERT_EQ(shared.length(), 64u);
    // A known background makes stray writes visible in the comparisons below.
    shared.fill('.');

    // One byte too many is refused as a whole, without copying the 64 that would fit.
    EXPECT_FALSE(shared.writeMem(XMem(QByteArray(65, 'x'))));
    EXPECT_EQ(bytesOf(shared), QByteArray(64, '.'));

    ASSERT_TRUE(shared.writeMem(XMem(QByteArray("head"))));
    // A shorter write replaces the beginning and leaves the other 60 bytes alone, so old data
    // stays behind the new.
    EXPECT_EQ(bytesOf(shared), QByteArray("head") + QByteArray(60, '.'));
    EXPECT_TRUE(shared.writeMem(XMem(QByteArray(64, 'y'))));
    EXPECT_EQ(bytesOf(shared), QByteArray(64, 'y'));

    // A mapper that was never opened knows its file's length but has no bytes to give.
    orvtest::TestDir dir;
    const orv::XFileMapper closed(dir.createFile("f", QByteArray(8, 'z')), nullptr);
    ASSERT_EQ(closed.length(), 8u);
    EXPECT_FALSE(shared.writeMem(closed));
    EXPECT_EQ(bytesOf(shared), QByteArray(64, 'y'));
}

TEST(XSharedMemoryTest, ReadIntoAShorterFixedMemoryFails)
{
    const QString key = uniqueIpcKey("shm-short");
    XSharedMemory shared(key);
    ASSERT_TRUE(shared.writeCreateMem(XMem(pattern(32))));

    // A byte array copies only into its own length: the copy cannot be made and says so.
    XByteArray shortArray(8, '-');
    EXPECT_FALSE(shared.readMem(shortArray));
    EXPECT_EQ(QByteArray(shortArray), QByteArray(8, '-'));

    XByteArray wideArray(32, '-');
    EXPECT_TRUE(shared.readMem(wideArray));
    EXPECT_EQ(QByteArray(wideArray), pattern(32));
}

TEST(XSharedMemoryTest, NotAttachedRefusesEverything)
{
    XSharedMemory unkeyed;
    XSharedMemory keyed(uniqueIpcKey("shm-none"));
    // One object has no key at all, the other has a key but no segment. Both have to refuse in the
    // same way, and the failed read must not empty its target.
    for (XSharedMemory *shared : {&unkeyed, &keyed}) {
        SCOPED_TRACE(shared->key().toStdString());
        EXPECT_EQ(shared->toString(), QStringLiteral("not attached"));
        EXPECT_EQ(shared->length(), 0u);
        EXPECT_EQ(shared->mem(), nullptr);
        EXPECT_TRUE(shared->createByteArray().isEmpty());
        XMem target(QByteArray("keep"));
        EXPECT_FALSE(shared->readMem(target));
        EXPECT_EQ(bytesOf(target), QByteArray("keep"));
        EXPECT_FALSE(shared->writeMem(target));
        EXPECT_FALSE(shared->writeCreateMem(XMem()));
    }
    // Nothing to create from an empty source, also with a key.
    EXPECT_FALSE(keyed.isAttached());
}

TEST(XSharedMemoryTest, FailedLockIsAFailure)
{
    // A segment reached through its native key has no lock: every copy must refuse.
    const QString key = uniqueIpcKey("shm-lock");
    XSharedMemory owner(key);
    ASSERT_TRUE(owner.writeCreateMem(XMem(pattern(16))));

    XSharedMemory native;
    native.setNativeKey(owner.nativeKey());
    ASSERT_TRUE(native.attach());
    {
        XLockerSharedMem locker(native);
        // The locker does not throw when locking fails, so callers have to ask isLocked() before
        // touching the memory.
        EXPECT_FALSE(locker.isLocked());
    }
    XMem target(QByteArray("keep"));
    EXPECT_FALSE(native.readMem(target));
    EXPECT_EQ(bytesOf(target), QByteArray("keep"));
    EXPECT_TRUE(native.createByteArray().isEmpty());
    EXPECT_FALSE(native.writeMem(XMem(QByteArray("new"))));
    // Checked through the owner: the refused write must not have reached the shared bytes.
    EXPECT_EQ(bytesOf(owner), pattern(16));

    // The same segment can be locked through the object that created it by key, so the refusals
    // above come from the way of attaching and not from the segment.
    XLockerSharedMem ownerLock(owner);
    EXPECT_TRUE(ownerLock.isLocked());
}

TEST(XSharedMemoryTest, ReaderInAnotherProcessSeesWholeWritesOnly)
{
    // 1 MiB per copy takes long enough for a read in the other process to overlap a write if the
    // lock did not hold them apart.
    const int size = 1 << 20;
    const QString key = uniqueIpcKey("shm-peer");
    XSharedMemory shared(key);
    ASSERT_TRUE(shared.writeCreateMem(XMem(QByteArray(size, 'A'))));

    orvtest::IpcPeer peer({QStringLiteral("shm-read"), key});
    ASSERT_TRUE(peer.started());
    // Waiting for this line makes sure the peer is attached before the writes start; otherwise
    // they could be over before its first read.
    ASSERT_EQ(peer.nextLine(), "attached");
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(shared.writeMem(XMem(QByteArray(size, char('A' + i % 25)))));
    ASSERT_TRUE(shared.writeMem(XMem(QByteArray(size, 'Z'))));

    const QByteArray report = peer.nextLine();
    EXPECT_TRUE(report.startsWith("reads:")) << report.constData();
    EXPECT_TRUE(report.endsWith(" torn:0")) << report.constData();
    EXPECT_EQ(peer.exitCode(), 0);
}
