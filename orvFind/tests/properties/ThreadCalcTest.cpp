// The checksum workers of the properties window: a computation on the pool that reports on the
// GUI thread, a cancel while running and a cancel while still queued.
#include "EventLoopWait.h"
#include "TestDir.h"

#include "gui/properties/ThreadCalc.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

using orv::CheckSum;
using orvFinder::ThreadCalc;

namespace {

struct Worker
{
    Worker(const QString &path, CheckSum::ALGO algo)
    {
        calc.checkSum.set_algo(algo);
        calc.checkSum.set_file(QFileInfo(path));
        calc.prepareListener(true);
        calc.enableListener(true);
        // The callback captures this, so a Worker has to stay where it was constructed and must
        // outlive the computation; the tests wait for finished to reach 1 before they leave the
        // scope.
        calc.finishedListeners = [this]() {
            ++finished;
        };
    }
    // The state is prepared before the pool gets the object, because the worker may begin at once.
    // With flagRun still false the computation would end as cancelled, which is what the second
    // test uses for its queued worker.
    void start()
    {
        calc.checkSum.reset();
        calc.flagRun = true;
        calc.percent = 0;
        orv::XThreadPool::start_global(&calc, false);
    }
    ThreadCalc calc;
    // A plain int will do, since the callback comes on the GUI thread, the same one that polls it.
    int finished = 0;
};

} // namespace

TEST(ThreadCalc, ComputesTheDigestAndReportsOnTheGuiThread)
{
    orvtest::TestDir dir;
    const QByteArray data(300000, 'q');
    const QString path = dir.createFile(QStringLiteral("f.bin"), data);
    struct Case
    {
        CheckSum::ALGO algo;
        QCryptographicHash::Algorithm qt;
    };
    for (const Case &c : {Case {CheckSum::MD5, QCryptographicHash::Md5},
                          Case {CheckSum::SHA1, QCryptographicHash::Sha1},
                          Case {CheckSum::SHA256, QCryptographicHash::Sha256}}) {
        SCOPED_TRACE(int(c.algo));
        // Each algorithm gets a new Worker, so finished starts at 0 and waiting for exactly 1
        // means this computation.
        Worker w(path, c.algo);
        w.start();
        ASSERT_TRUE(orvtest::waitFor([&] { return w.finished == 1; }));
        EXPECT_TRUE(w.calc.checkSum.isValid());
        // The expected text is made upper case because toHex gives lower-case digits while the
        // checksum prints capitals.
        EXPECT_EQ(w.calc.checkSum.toString(false),
                  QString::fromLatin1(QCryptographicHash::hash(data, c.qt).toHex().toUpper()));
        EXPECT_EQ(w.calc.percent.load(), 100);
        EXPECT_FALSE(w.calc.flagRun.load()) << "the computation clears it when it ends";
    }
}

TEST(ThreadCalc, CancelWhileRunningOrQueuedEndsCancelled)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile(QStringLiteral("big.bin"));
    {
        // The inner block closes the file before a worker opens it by its path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The cast comes before the shift because 1 << 31 does not fit a 32-bit int; the result is
        // 2147483648 bytes.
        ASSERT_TRUE(f.resize(qint64(1) << 31)); // sparse: reading it still takes a while
    }
    Worker running(path, CheckSum::SHA256);
    running.start();
    // start() sets percent to 0, so a value above 0 proves that the worker is already reading when
    // flagRun is cleared.
    ASSERT_TRUE(orvtest::waitFor([&] { return running.calc.percent.load() > 0; }));
    running.calc.flagRun = false;
    ASSERT_TRUE(orvtest::waitFor([&] { return running.finished == 1; }, 10000));
    EXPECT_TRUE(running.calc.checkSum.is_cancelled());

    // Cleared before the pool runs it: the worker must not set it again itself.
    Worker queued(path, CheckSum::MD5);
    // Does by hand what start() does, but leaves flagRun false. Going through start() would set it
    // to true and the computation would run in full.
    queued.calc.checkSum.reset();
    queued.calc.flagRun = false;
    orv::XThreadPool::start_global(&queued.calc, false);
    ASSERT_TRUE(orvtest::waitFor([&] { return queued.finished == 1; }, 10000));
    EXPECT_TRUE(queued.calc.checkSum.is_cancelled());
    EXPECT_EQ(queued.calc.percent.load(), -1) << "a cancelled computation ends at -1";
}
