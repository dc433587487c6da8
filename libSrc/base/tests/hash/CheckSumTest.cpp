/*
 * Tests CheckSum as a job that is prepared with a file and an algorithm and then run by calc. Two
 * shared atomics connect the job to its caller: clearing the run flag cancels it, and calc clears
 * the flag itself when it ends; the other one carries the progress in percent. The tests compare
 * digests with Qt's, walk through the error states and cancel a job before and during its run.
 */
#include <orv/CheckSum.h>

#include "TestDir.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <thread>

using orv::CheckSum;
using orv::XAtomic;

namespace {

// Runs a job to its end on the calling thread and returns it with its digest. percentOut, if
// given, receives the final progress.
CheckSum calculated(const QString &path, CheckSum::ALGO algo, int *percentOut = nullptr)
{
    CheckSum job(QFileInfo(path), algo);
    // Must be true before calc, which takes a cleared flag as a cancellation.
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);
    job.calc(run, percent);
    EXPECT_FALSE(run.load());
    if (percentOut)
        *percentOut = percent.load();
    return job;
}

} // namespace

TEST(CheckSum, DigestsThroughTheJob)
{
    orvtest::TestDir dir;
    // One byte more than 64 KiB, so the length is no round multiple of a power of two.
    QByteArray big(65537, Qt::Uninitialized);
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 31);
    const QString empty = dir.createFile("empty");
    const QString bigFile = dir.createFile("big", big);

    int percent = 0;
    const CheckSum md5 = calculated(empty, CheckSum::MD5, &percent);
    EXPECT_EQ(md5.toString(false), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    // Progress reaches 100 even for an empty file, where there are no bytes to measure it by.
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(md5.get_error(), CheckSum::NO_ERROR);
    EXPECT_TRUE(md5.isValid());
    EXPECT_TRUE(md5.toStringFull(true).startsWith(
        QStringLiteral("MD5 [16] = {D4 1D 8C D9 8F 00 B2 04 E9 80 09 98 EC F8 42 7E} in ")));

    struct Case
    {
        CheckSum::ALGO algo;
        QCryptographicHash::Algorithm qt;
        int bytes;
    };
    for (const Case &c : {Case {CheckSum::MD5, QCryptographicHash::Md5, 16},
                          Case {CheckSum::SHA1, QCryptographicHash::Sha1, 20},
                          Case {CheckSum::SHA256, QCryptographicHash::Sha256, 32}}) {
        SCOPED_TRACE(CheckSum::algo_to_string(c.algo).toStdString());
        const CheckSum job = calculated(bigFile, c.algo, &percent);
        // Qt's own implementation serves as an independent reference.
        EXPECT_EQ(job.get_checksum(), QCryptographicHash::hash(big, c.qt));
        EXPECT_EQ(job.get_checksum().size(), c.bytes);
        EXPECT_EQ(percent, 100);
        const CheckSum once = CheckSum::get_checksum(bigFile, c.algo);
        EXPECT_EQ(once.get_checksum(), job.get_checksum());
    }
    const CheckSum sha = calculated(bigFile, CheckSum::SHA256);
    // 32 bytes make 64 hex digits, and 31 separators between them give 95.
    EXPECT_EQ(sha.toString(true).size(), 95);
    EXPECT_EQ(sha.toString(false).size(), 64);
}

TEST(CheckSum, StatesAndErrors)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile("f", "abc");
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);

    CheckSum fresh;
    fresh.calc(run, percent);
    EXPECT_EQ(fresh.get_error(), CheckSum::ALGO_NO_DEFINED);
    EXPECT_EQ(fresh.toString(false), QStringLiteral("err:ALGO_NO_DEFINED"));
    // The flag is cleared on failure as well, so whoever waits on it does not wait forever.
    EXPECT_FALSE(run.load());

    // Preparing twice without a calculation leaves no hash; a third preparation works again.
    CheckSum twice;
    twice.set_algo(CheckSum::SHA1);
    twice.set_file(QFileInfo(file));
    twice.set_file(QFileInfo(file));
    // The previous calc cleared the flag, so it is set again before each further run.
    run = true;
    twice.calc(run, percent);
    EXPECT_EQ(twice.get_error(), CheckSum::ALGO_NO_DEFINED);
    twice.set_file(QFileInfo(file));
    // The state between preparation and calculation.
    EXPECT_EQ(twice.get_error(), CheckSum::STILL_CALCULATING);
    run = true;
    twice.calc(run, percent);
    EXPECT_EQ(twice.get_error(), CheckSum::NO_ERROR);

    // A file that cannot be read ends in an error, never in "still calculating".
    CheckSum vanished(QFileInfo(dir.file("gone")), CheckSum::MD5);
    run = true;
    vanished.calc(run, percent);
    // A job finds out about a missing file only when calc opens it; the static get_checksum below
    // reports FILE_NOT_EXIST instead.
    EXPECT_EQ(vanished.get_error(), CheckSum::FILE_OPEN);
    EXPECT_FALSE(run.load());

    const CheckSum missing = CheckSum::get_checksum(dir.file("gone"), CheckSum::MD5);
    EXPECT_EQ(missing.get_error(), CheckSum::FILE_NOT_EXIST);
    EXPECT_EQ(missing.errText, QStringLiteral("file-not-exists"));
    EXPECT_EQ(missing.toString(false), QStringLiteral("err:FILE_NOT_EXIST"));
    const CheckSum unsupported = CheckSum::get_checksum(file, CheckSum::ALGO(9));
    EXPECT_EQ(unsupported.errText, QStringLiteral("ALGO-NOT-SUPPORTED"));

    EXPECT_EQ(CheckSum::algo_to_string(CheckSum::ALGO(9)), QStringLiteral("unknown-algo"));
    EXPECT_EQ(CheckSum::err_to_string(CheckSum::ERR(9)), QStringLiteral("unknown-err"));

    CheckSum copy(twice);
    // A copy takes over the digest but holds no hash object, so the two do not share one.
    EXPECT_EQ(copy.pHash, nullptr);
    EXPECT_EQ(copy.get_checksum(), twice.get_checksum());
}

TEST(CheckSum, CancelIsNeverLost)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile("f", QByteArray(1 << 20, 'x'));

    // Cleared before the calculation starts: the job does not run.
    CheckSum early(QFileInfo(file), CheckSum::SHA256);
    XAtomic<bool> run(false);
    XAtomic<int> percent(0);
    early.calc(run, percent);
    EXPECT_TRUE(early.is_cancelled());
    // -1 marks a cancelled job, in contrast to the 0 to 100 of a running one.
    EXPECT_EQ(percent.load(), -1);
    EXPECT_TRUE(early.get_checksum().isEmpty());

    // Cleared while it runs: cancelled within a block.
    CheckSum job(QFileInfo(file), CheckSum::SHA256);
    run = true;
    // A static switch, so it is turned off again below for the tests that follow.
    CheckSum::setDebug(true); // slows each tenth of the work down
    // The thread uses job, run and percent by reference; it is joined before the results are read
    // and before they go out of scope.
    std::thread worker([&] { job.calc(run, percent); });
    // Waits until the job is really under way. The check of run ends the loop if the job finishes
    // early, since calc clears the flag then.
    while (percent.load() < 10 && run.load())
        std::this_thread::yield();
    run = false;
    worker.join();
    CheckSum::setDebug(false);
    EXPECT_TRUE(job.is_cancelled());
    EXPECT_EQ(percent.load(), -1);
}
