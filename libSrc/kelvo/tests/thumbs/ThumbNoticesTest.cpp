// The loaded notices of thumbnails: a burst from the workers reaches the GUI thread in bounded
// batches, one per turn of the event loop, in order and each once; a thumbnail gone before its
// notice runs is left alone.
#include "GuiTestSupport.h"
#include "PictureFiles.h"
#include "TestDir.h"

#include <orv/XThumb.h>
#include <orv/XThumbNotices.h>

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using orv::XThumbNotices;

TEST(XThumbNotices, BurstRunsInBoundedBatchesPerTurn)
{
    ASSERT_TRUE(orvtest::processUntil([] { return XThumbNotices::waiting() == 0; }));
    constexpr int burst = 5 * XThumbNotices::maxPerTurn + 3;
    std::vector<int> ran;
    std::thread worker([&ran] {
        for (int i = 0; i < burst; ++i)
            XThumbNotices::post([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    EXPECT_EQ(XThumbNotices::waiting(), size_t(burst)) << "nothing runs on the worker";

    int turns = 0;
    while (ran.size() < size_t(burst) && turns < 10 * burst) {
        const size_t before = ran.size();
        // One turn: the queued calls there were when it began.
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        ++turns;
        const size_t now = ran.size();
        EXPECT_LE(now - before, size_t(XThumbNotices::maxPerTurn)) << "turn " << turns;
        EXPECT_GT(now, before) << "each turn gets on, turn " << turns;
        EXPECT_EQ(XThumbNotices::lastTurnCount(), int(now - before));
    }
    ASSERT_EQ(ran.size(), size_t(burst));
    EXPECT_GE(turns, burst / XThumbNotices::maxPerTurn + 1) << "the burst was spread";
    for (int i = 0; i < burst; ++i)
        EXPECT_EQ(ran[size_t(i)], i) << "in the order posted";
    EXPECT_EQ(XThumbNotices::waiting(), 0u);
}

TEST(XThumbNotices, ThumbnailGoneBeforeItsNoticeIsLeftAlone)
{
    orvtest::TestDir pictures;
    const QString png = orvtest::writePicture(pictures, "n.png", 40, 40, Qt::red, "png");
    int loaded = 0;
    auto gone = std::make_unique<orv::XThumb>();
    orv::XThumb kept;
    for (orv::XThumb *thumb : {gone.get(), &kept}) {
        thumb->set_file(png, 64u);
        thumb->listenerLoaded = [&loaded] {
            ++loaded;
        };
        std::thread worker([thumb] { thumb->work(); });
        worker.join();
    }
    EXPECT_EQ(loaded, 0) << "the notices wait for the GUI thread's turn";
    gone.reset();
    ASSERT_TRUE(orvtest::processUntil([] { return XThumbNotices::waiting() == 0; }));
    orvtest::processFor(20);
    EXPECT_EQ(loaded, 1) << "only the thumbnail still there is told";
    EXPECT_TRUE(kept.is_ready());
}
